#pragma once
// The mask commands of a document's layers (enable, invert, clear, fill, delete) and the index
// path of a layer in the processor's tree. Commands without the layer they need do nothing.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace RVDocumentMaskCommands {

inline const QString kRadialGradientMaskClearNotification = QStringLiteral("kRVRadialGradientMaskClearNotification");

// The given layer, else the edited one, else the active one.
RVLayerPtr targetLayer(const RVImageProcessorPtr& processor, const RVLayerPtr& layer);

void toggleEnabled(const RVImageProcessorPtr& processor, const RVLayerPtr& layer);
// Not on the base image layer.
void invert(const RVImageProcessorPtr& processor, const RVLayerPtr& layer);
void fill(const RVLayerPtr& layer);
// `editedMaskCleared` runs when the cleared mask is the edited layer's (its gradient shapes go).
void clear(const RVImageProcessorPtr& processor, const RVLayerPtr& layer, const std::function<void()>& editedMaskCleared);
// Clears the mask and applies the layer with no mask at all.
void remove(const RVImageProcessorPtr& processor, const RVLayerPtr& layer, const std::function<void()>& editedMaskCleared);

// The mask clipboard, shared by all documents: copy keeps the layer's mask (none: "everywhere"),
// paste gives it to another layer of the same image size. False when there was nothing to do.
bool copy(const RVLayerPtr& layer);
bool paste(const RVLayerPtr& layer);
bool canPaste(const RVLayerPtr& layer);

// The leaf's index among its parent's sublayers first, the top-level index last; none when the
// layer is not in the tree.
std::optional<QList<int>> indexPathForLayer(const RVImageProcessorPtr& processor, const RVLayerPtr& layer);

} // namespace RVDocumentMaskCommands
