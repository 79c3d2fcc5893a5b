// The commands of the reaction that take more than one call: brush steps, dodge and burn, the
// crop, effect parameters and tabs, bracket image layers, the full-screen preview and the filter
// catalogue.
#include "RVUIReaction.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Helpers/GXCommonLayers.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVBrushStepsProtocol.h"
#include "Service/Protocols/RVImageLayerCreationProtocol.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVCropRules.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// Angles are in radians: a full turn, and the 45° a crop may lean to either side.
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kRotationLimit = std::numbers::pi / 4;
} // namespace

// Filter catalogue

void RVUIReaction::reactionRVUIIdChangeFilterCatalogVisibility(const QVariant& object)
{
    const auto state = appState();
    if (!state)
        return;
    // A valid object states the wish as a bool; without one the command toggles.
    const bool wanted = object.isValid() ? object.toBool() : !state->isFilterCatalogVisible();
    // Showing needs hand, gradient or radial mode and visible adjusters. A wish that fails this is
    // stored as hidden, so a toggle in brush mode sets false even when the catalogue was hidden
    // already.
    const bool shown = wanted && state->isCurrentMode(modeArray({RVModeHand, RVModeGradient, RVModeRadial})) &&
                       state->isAdjustersVisible();
    state->setFilterCatalogVisible(shown);
}

void RVUIReaction::reactionRVUIIdHideFilterCatalog()
{
    if (const auto state = appState())
        state->setFilterCatalogVisible(false);
}

// Brushes: each tool's settings take the step as that tool counts it.

void RVUIReaction::reactionChangeBrushSize(std::uint64_t mode, double step)
{
    const auto state = appState();
    // The settings come from the mode passed in, not from the current one. A missing state or a
    // null answer for the mode makes the step a no-op.
    if (RVBrushStepsProtocol* settings = state ? state->brushStepsForMode(mode) : nullptr)
        settings->stepBrushSize(step);
}

void RVUIReaction::reactionChangeBrushSoftnes(std::uint64_t mode, double step)
{
    const auto state = appState();
    if (RVBrushStepsProtocol* settings = state ? state->brushStepsForMode(mode) : nullptr)
        settings->stepBrushSoftness(step);
}

void RVUIReaction::reactionRVUIIdChangeBrushOpacityWithStep(double step)
{
    // Takes no mode: the step goes to the brush settings in whatever mode the command runs.
    if (const auto state = appState())
        state->brushSettings().changeOpacityWithStep(step);
}

void RVUIReaction::reactionRVUIIdBrushReset(std::uint64_t mode)
{
    const auto state = appState();
    if (!state)
        return;
    // Brush, clone and erase have a reset here; another mode, such as dodge and burn, keeps its
    // settings.
    switch (mode) {
    case RVModeBrush: state->brushSettings().resetSettings(); break;
    case RVModeClone: state->cloneAndStampSettings().resetSettings(); break;
    case RVModeErase: state->eraseSettings().resetSettings(); break;
    default: break;
    }
}

void RVUIReaction::reactionRVUIIdDodgeBurnLightenDarken()
{
    const auto state = appState();
    const auto settings = state ? state->dodgeBurnSettings() : nullptr;
    if (!settings)
        return;
    // Swaps 1 and 2 and leaves any other state as it is. The else matters: as two separate ifs, 1
    // would become 2 and then 1 again.
    if (settings->state() == 1)
        settings->setState(2);
    else if (settings->state() == 2)
        settings->setState(1);
}

// Crop

void RVUIReaction::cropDescriptionDidChange()
{
    // Call this after the new description is stored, because observers are given the settings
    // object itself and would otherwise read the old crop.
    if (const auto state = appState())
        RVNotificationCenter::defaultCenter().post(RVUIReactionNotification::kCropDescParamDidChange,
                                                   &state->cropModeSettings());
}

void RVUIReaction::reactionCropRectChange(const QRectF& change)
{
    const auto document = this->document();
    const auto state = appState();
    if (!document || !state)
        return;
    RVCropModeSettings& settings = state->cropModeSettings();
    // The description is optional, so a first change starts from a default one. It is edited as a
    // copy and stored whole, and observers are told once, after the store.
    RVTCropDescription description = settings.cropDescription().value_or(RVTCropDescription());
    const RVImageProcessorPtr processor = document->imageProcessor();
    const QSizeF canvas = processor ? processor->canvasSize() : QSizeF();
    description.setCropRect(RVCropRules::nudgedCrop(description.cropRect(), change, canvas));
    settings.setCropDescription(description);
    cropDescriptionDidChange();
}

void RVUIReaction::reactionCropRotateChange(double change)
{
    const auto state = appState();
    if (!state)
        return;
    const auto& description = state->cropModeSettings().cropDescription();
    // Angles between π/4 and π come down to π/4, those between π and 7π/4 up to 7π/4; a turn below
    // zero and exactly π pass as they are.
    double a = (description ? description->rotation() : 0) + change;
    // From 0.5, a change of 0.4 gives 0.9, which is below π and comes down to about 0.785. The
    // result is no longer near π, so the next test leaves it alone.
    if (a < std::numbers::pi)
        a = std::min(a, kRotationLimit);
    // From 5.6, a change of -0.3 gives 5.3, which rises to about 5.498, the same as 45° the other
    // way.
    if (a > std::numbers::pi)
        a = std::max(a, kTurn - kRotationLimit);
    reactionSetCropRotationAngle(a);
}

// Stores the angle as given; reactionCropRotateChange applies its limits before it calls this.
void RVUIReaction::reactionSetCropRotationAngle(double angle)
{
    const auto state = appState();
    if (!state)
        return;
    RVCropModeSettings& settings = state->cropModeSettings();
    RVTCropDescription description = settings.cropDescription().value_or(RVTCropDescription());
    description.setRotation(angle);
    settings.setCropDescription(description);
    cropDescriptionDidChange();
}

void RVUIReaction::reactionCropAspectRatio(const QSizeF& ratio)
{
    const auto state = appState();
    if (!state)
        return;
    RVCropModeSettings& settings = state->cropModeSettings();
    RVTCropDescription description = settings.cropDescription().value_or(RVTCropDescription());
    description.setAspectRatio(ratio);
    settings.setCropDescription(description);
    cropDescriptionDidChange();
}

void RVUIReaction::reactionResetCropSize()
{
    const auto document = this->document();
    const auto state = appState();
    if (!document || !state)
        return;
    RVCropModeSettings& settings = state->cropModeSettings();
    RVTCropDescription description = settings.cropDescription().value_or(RVTCropDescription());
    const RVImageProcessorPtr processor = document->imageProcessor();
    // Must come before the crop rectangle, which reads its new size back from imageSize(). The
    // crop keeps its top left corner.
    description.setImageSize(processor ? processor->canvasSize() : QSizeF());
    description.setCropRect(QRectF(description.cropRect().topLeft(), description.imageSize()));
    settings.setCropDescription(description);
    cropDescriptionDidChange();
}

// Effect parameters

static RVEffectParameterPtr activeLayerParameter(const RVImageProcessorPtr& processor, const QString& parameterID,
                                                 const QString& effectID)
{
    if (!processor)
        return nullptr;
    return GXCommonLayers::effectParameterWithIdentifier(parameterID, effectID, processor->activeLayer());
}

bool RVUIReaction::reactionEffectIdentifier(const QString& effectID, const QString& parameterID, double delta)
{
    const auto document = this->document();
    const RVEffectParameterPtr parameter =
        activeLayerParameter(document ? document->imageProcessor() : nullptr, parameterID, effectID);
    if (!parameter)
        return false;
    // The sum is held to the parameter's range: 95 + 10 with a maximum of 100 gives 100.
    double v = parameter->value() + delta;
    if (v > parameter->maxValue())
        v = parameter->maxValue();
    if (v < parameter->minValue())
        v = parameter->minValue();
    // The flag encloses just this one set, so the value arrives marked as a continuous change and
    // the parameter is not left in that state afterwards.
    parameter->setInContinuousChange(true);
    parameter->setValue(v);
    parameter->setInContinuousChange(false);
    return true;
}

bool RVUIReaction::reactionResetParameter(const QString& parameterID, const QString& effectID)
{
    const auto document = this->document();
    const RVEffectParameterPtr parameter =
        activeLayerParameter(document ? document->imageProcessor() : nullptr, parameterID, effectID);
    if (!parameter)
        return false;
    parameter->reset();
    return true;
}

void RVUIReaction::reactionChangeTabParameter(const QString& tabName, const QString& effectID)
{
    const auto document = this->document();
    if (!document || tabName.isNull() || effectID.isNull())
        return;
    const RVImageProcessorPtr processor = document->imageProcessor();
    // The effect may be null, and both notifications are posted all the same. The local pointer
    // keeps a found effect alive while it serves as sender.
    const RVImageEffectPtr effect =
        processor ? GXCommonLayers::effectWithEffectIdentifier(effectID, processor->activeLayer()) : nullptr;
    auto& center = RVNotificationCenter::defaultCenter();
    // The tab change goes out before the scroll. Its sender is the effect, while the scroll is
    // sent for the document and names the effect by id.
    center.post(RVUIReactionNotification::kChangeEffectTabGroup, effect.get(), {{QStringLiteral("tabName"), tabName}});
    center.post(RVUIReactionNotification::kScrollToEffect, document->notificationSender(),
                {{QStringLiteral("effectID"), effectID}});
}

// Bracket image layer

void RVUIReaction::reactionRVUIIdAddBracketItemImageLayer(const QVariant& object)
{
    const auto document = this->document();
    const auto state = appState();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    if (!processor || !state)
        return;
    // The place right after the active layer: with that at 2, the new one goes to 3. If it is not
    // in the list, indexOf gives -1 and the new layer goes to 0.
    const std::int64_t index = processor->layers().indexOf(processor->activeLayer()) + 1;
    // An object that is not a map converts to an empty one; the url is then empty and the request
    // ends through the failure path below.
    const QVariantMap item = object.toMap();
    const QString name = item.value(QStringLiteral("name")).toString();
    const QUrl url = item.value(QStringLiteral("url")).toUrl();
    // QPointer turns null if the window is destroyed while the image loads.
    QPointer<QWidget> window = state->currentWindow();
    // From here on each path has to reach finish, or the sheet would stay up; the check that
    // returns without it comes earlier.
    RVProgress::beginProgressForWindow(window, RVSLocalization::localizedStringForKey(QStringLiteral("Loading...")));
    // Weak, so that a pending load does not keep the processor alive through this callback.
    std::weak_ptr<RVImageProcessorProtocol> weakProcessor = processor;
    // The sheet ends on every answer, a failed one included, on the main thread.
    auto finish = [weakProcessor, window](RVLayerPtr layer) {
        RVScheduler::main().performOnMain([weakProcessor, window, layer] {
            // With a layer and a live processor the layer becomes active; without a layer the
            // failure is logged; a layer that arrives after the processor is gone is dropped
            // without a message.
            if (const auto processor = weakProcessor.lock(); processor && layer)
                processor->setActiveLayer(layer);
            else if (!layer)
                RV_LOG_ERROR(QStringLiteral("the bracket image could not be added as a layer"));
            RVProgress::endProgressForWindow(window);
        });
    };
    // Layer creation is a separate protocol that a processor need not implement, so the cast may
    // give null.
    auto* maker = dynamic_cast<RVImageLayerCreationProtocol*>(processor.get());
    if (!maker || url.isEmpty()) {
        finish(nullptr);
        return;
    }
    maker->createBracketImageLayerAtIndex(index, name, url, finish);
}

// Full-screen preview

void RVUIReaction::reactionRVUIIdToggleFullScreenPreview()
{
    const auto state = appState();
    if (!state || RVSApplication::launchMode() == RVLaunchModePhotosExtension)
        return;
    if (QApplication::activeModalWidget() || RVProgress::isProgressActive(state->currentWindow()))
        return;
    if (!state->isCurrentMode(modeArray({RVModeHand, RVModeBrush})))
        return;
    // Brush mode is left for hand mode first. The release follows only a transition that did
    // start, and the full-screen flag flips either way.
    if (state->transitStart(RVModeHand))
        state->transitRelease(RV_TRANSIT_TAG);
    state->setImageFullScreen(!state->isImageFullScreen());
}
