#pragma once
// The document's side of the command layer: the folder, filter-reset, mask, pen and key commands,
// each carried out on the document's processor, settings and application state. They are rows of
// the command table (RVCommandTable), and the layers below it run them here directly.
// The object is what the mark acts on: a layer (RVLayerPtr) or the sender (QObject*); a command
// without the object it needs does nothing.
#include "RVCommand.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QList>
#include <QVariant>

#include <cstdint>
#include <memory>

class RVDocument;
class RVMainModelProtocol;

namespace RVDocumentReactions {

inline constexpr RVUIMark kPresetsFolder = RVUIIdPresetsFolder;
inline constexpr RVUIMark kWorkspacesFolder = RVUIIdWorkspacesFolder;
inline constexpr RVUIMark kAllFiltersReset = RVUIIdAllFiltersReset;
inline constexpr RVUIMark kFilterReset = RVUIIdFilterReset;
inline constexpr RVUIMark kMaskEnable = RVUIIdMaskEnable;
inline constexpr RVUIMark kMaskShow = RVUIIdMaskShow;
inline constexpr RVUIMark kMaskCreateLuminosity = RVUIIdMaskCreateLuminosity;
inline constexpr RVUIMark kMaskClear = RVUIIdMaskClear;
inline constexpr RVUIMark kMaskInvert = RVUIIdMaskInvert;
inline constexpr RVUIMark kMaskFill = RVUIIdMaskFill;
inline constexpr RVUIMark kMaskCopy = RVUIIdMaskCopy;
inline constexpr RVUIMark kMaskPaste = RVUIIdMaskPaste;
inline constexpr RVUIMark kMaskDelete = RVUIIdMaskDelete;
inline constexpr RVUIMark kPenAdjustRadius = RVUIIdPenAdjustRadius;
inline constexpr RVUIMark kPenAdjustOpacity = RVUIIdPenAdjustOpacity;
inline constexpr RVUIMark kEnter = RVUIIdEnterReaction;
inline constexpr RVUIMark kEsc = RVUIIdEscReaction;
inline constexpr RVUIMark kBackspace = RVUIIdBackspaceReaction;
inline constexpr RVUIMark kDone = RVUIIdDoneReaction;
inline constexpr RVUIMark kReset = RVUIIdResetReaction;

// The RAW develop filter: resetting it develops the RAW again.
inline const QString kDevelopLayerIdentifier = QStringLiteral("DevelopAdjustmentLayer");
// A dodge-and-burn layer: no mask commands and none of the commands that take a layer.
inline const QString kDodgeBurnLayerIdentifier = QStringLiteral("DodgeBurnAdjustmentLayer");
bool isDodgeBurnLayer(const RVLayerPtr& layer);

// The document's rows of the command table.
const QList<RVCommand>& commands();
// The row of `mark`, or null.
const RVCommand* command(std::int64_t mark);

// Carries out `mark` without validation; false for a mark this table does not hold (menus, panels
// and the rest).
bool perform(RVDocument& document, std::int64_t mark, const QVariant& object = {});
// As above for a window's main model; false for a model that is no document. The rows take the
// concrete document (RVCommandContext), so this is where a controller's mark reaches it.
bool perform(const std::shared_ptr<RVMainModelProtocol>& model, std::int64_t mark, const QVariant& object = {});

// A layer as the object of a mark.
inline QVariant layerObject(const RVLayerPtr& layer) { return QVariant::fromValue(layer); }

// The pen-pressure item state: on in the brush and clone-and-stamp modes while the setting is set.
bool penAdjustRadiusState(RVDocument& document);
bool penAdjustOpacityState(RVDocument& document);

// Opens a folder in the desktop's file manager, made first when missing.
bool showFolder(const QString& path);

} // namespace RVDocumentReactions
