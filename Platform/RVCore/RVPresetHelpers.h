#pragma once
// Putting looks on images and making looks from layers.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class RVImageProcessorProtocol;

namespace RVPresetHelpers {

// The save-DCP choice of the name sheet: 0 not offered, 1 offered and set, 2 offered and not set.
enum RVSaveDCPOption : uint64_t { RVSaveDCPOptionNone = 0, RVSaveDCPOptionSet = 1, RVSaveDCPOptionNotSet = 2 };
inline const QString kRVPresetShouldSaveDCPFlagKey = QStringLiteral("RVPresetShouldSaveDCPFlagKey");

// The option the sheet starts with for a layer: offered only for a RAW layer whose camera profile
// is not the product's default, set as the user last chose.
uint64_t saveDCPOptionForLayer(const RVLayerProtocol* layer);
// The serialization options for a confirmed option (none for 0); also remembers the choice.
QVariantMap serializationOptionsForSaveDCPOption(uint64_t option);

// "Name", or "Name 2", "Name 3" ... the first form the store reports free.
QString nameWithIndexIfNeeded(const QString& name);

// The look dictionary of a layer: an image layer's filters (without the image's develop filter), or
// the filter itself.
QVariantMap lookDictionaryFromLayer(const RVLayerProtocol& layer, const QVariantMap& options);

// A look from the layer's filters in the store (in `folder` when given). With `addIndex` a taken
// name gets the first free index. The layer shows the new look unless the options leave one of its
// filters out. False when the store refused.
bool createPresetWithName(const QString& name, const QString& group, const RVLayerPtr& layer, const QVariantMap& options,
                          bool addIndexToNameIfNeeded, const QString& folder);
bool createPresetWithName(const QString& name, const RVLayerPtr& layer);
bool createPresetWithName(const QString& name, const RVLayerPtr& layer, const QVariantMap& options);

// The look's layers are built in the background and applied on the processor's active layer (the
// one active when they are back) as one undo step "Preset <name>: Activated", unless another
// install was asked for on the same processor meanwhile: only its latest request is applied.
void installLayersCreatedWithPreset(const RVPresetModelPtr& preset, const RVImageProcessorPtr& processor);
void installLayersCreatedWithPreset(const RVPresetModelPtr& preset, const RVLayerPtr& layer, const RVImageProcessorPtr& processor);
// At once, as one undo step, for callers holding the processor by a plain pointer (the document
// re-applying its look after a load); it overtakes pending asynchronous installs on the processor.
void installLayersCreatedWithPreset(const RVPresetModelPtr& preset, RVImageProcessorProtocol* processor);
// At once on the calling thread, no undo step, outside the latest-request rule (batch work).
void installBatchLayersCreatedWithPreset(const RVPresetModelPtr& preset, const RVLayerPtr& layer, RVImageProcessorProtocol* processor);

// How the asynchronous install runs its two halves; tests replace it to order the halves.
using RVBackgroundRunner = std::function<void(std::function<void()> background, std::function<void()> mainThreadCompletion)>;
void setBackgroundRunner(RVBackgroundRunner runner);   // empty: the services framework's background queue

} // namespace RVPresetHelpers
