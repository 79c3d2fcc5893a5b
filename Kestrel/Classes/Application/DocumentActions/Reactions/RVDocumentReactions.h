#pragma once
// The document's side of the command layer: the UI marks of the folder, filter-reset, mask, pen and
// key commands, each carried out on the document's processor, settings and application state.
// The object is what the mark acts on: a layer (RVLayerPtr) or the sender (QObject*); a command
// without the object it needs does nothing.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QVariant>

#include <cstdint>

class RVDocument;

namespace RVDocumentReactions {

inline constexpr std::int64_t kPresetsFolder = 112;          // "RVUIIdPresetsFolder"
inline constexpr std::int64_t kWorkspacesFolder = 113;       // "RVUIIdWorkspacesFolder"
inline constexpr std::int64_t kAllFiltersReset = 144;        // "RVUIIdAllFiltersReset"
inline constexpr std::int64_t kFilterReset = 150;            // "RVUIIdFilterReset"
inline constexpr std::int64_t kMaskEnable = 164;             // "RVUIIdMaskEnable"
inline constexpr std::int64_t kMaskShow = 165;               // "RVUIIdMaskShow"
inline constexpr std::int64_t kMaskCreateLuminosity = 166;   // "RVUIIdMaskCreateLuminosity"
inline constexpr std::int64_t kMaskClear = 167;              // "RVUIIdMaskClear"
inline constexpr std::int64_t kMaskInvert = 168;             // "RVUIIdMaskInvert"
inline constexpr std::int64_t kMaskFill = 169;               // "RVUIIdMaskFill"
inline constexpr std::int64_t kMaskCopy = 170;               // "RVUIIdMaskCopy"
inline constexpr std::int64_t kMaskPaste = 171;              // "RVUIIdMaskPaste"
inline constexpr std::int64_t kMaskDelete = 172;             // "RVUIIdMaskDelete"
inline constexpr std::int64_t kPenAdjustRadius = 190;        // "RVUIIdPenAdjustRadius"
inline constexpr std::int64_t kPenAdjustOpacity = 191;       // "RVUIIdPenAdjustOpacity"
inline constexpr std::int64_t kEnter = 192;                  // "RVUIIdEnterReaction"
inline constexpr std::int64_t kEsc = 193;                    // "RVUIIdEscReaction"
inline constexpr std::int64_t kBackspace = 194;              // "RVUIIdBackspaceReaction"
inline constexpr std::int64_t kDone = 196;                   // "RVUIIdDoneReaction"
inline constexpr std::int64_t kReset = 197;                  // "RVUIIdResetReaction"

// The RAW develop filter: resetting it develops the RAW again.
inline const QString kDevelopLayerIdentifier = QStringLiteral("DevelopAdjustmentLayer");

// Carries out `mark`; false for a mark this table does not hold (menus, panels and the rest).
bool perform(RVDocument& document, std::int64_t mark, const QVariant& object = {});

// A layer as the object of a mark.
inline QVariant layerObject(const RVLayerPtr& layer) { return QVariant::fromValue(layer); }

// The pen-pressure item state: on in the brush and clone-and-stamp modes while the setting is set.
bool penAdjustRadiusState(RVDocument& document);
bool penAdjustOpacityState(RVDocument& document);

// Opens a folder in the desktop's file manager, made first when missing.
bool showFolder(const QString& path);

} // namespace RVDocumentReactions
