/*
 * Asks the engine for a rasterized copy of the photo and turns it into the working processor of
 * the denoise mode. configure() shows progress, holds the transition and starts a time-out, then
 * calls its completion without waiting for the copy. When the copy comes, finish() installs it
 * with its own history and configureDenoiseLayer() adds the effect layer. The engine's answer and
 * the time-out share one flag, so the progress and the hold are ended once, by whichever comes
 * first.
 */
#include "RVDenoiseConfigurator.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Common/Helpers/RVToolFailureAlert.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

namespace {
void showPreparationFailure(const std::weak_ptr<RVAppStateProtocol>& state, const QString& cause)
{
    const auto s = state.lock();
    RVToolFailureAlert::show(s ? s->currentWindow() : nullptr,
                             RVSLocalization::localizedStringForKey(QStringLiteral("The photo could not be prepared for denoising.")),
                             RVSLocalization::localizedStringForKey(cause));
}
} // namespace

RVDenoiseConfigurator::~RVDenoiseConfigurator()
{
    RVScheduler::main().cancel(m_timeout);
}

void RVDenoiseConfigurator::configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion)
{
    const auto document = m_mainModel.lock();
    const auto state = document ? document->appState() : nullptr;
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    // Nothing has been held or shown yet, so answering the completion is all there is to undo.
    if (!state || !processor) {
        if (completion)
            completion(nullptr);
        return;
    }
    RVProgress::beginProgressForWindow(state->currentWindow(), RVSLocalization::localizedStringForKey(QStringLiteral("Preparing...")));
    // Held until the copy is there (or the engine has failed or stayed silent).
    state->transitRetain(RV_TRANSIT_TAG);
    auto waiting = std::make_shared<bool>(true);
    m_waiting = waiting;
    std::weak_ptr<RVAppStateProtocol> weakState = state;
    // Returns true for the first caller only: the exchange turns the flag from true to false, and
    // a second call finds false and leaves progress and hold alone. The failure alerts depend on
    // that result.
    auto end = [waiting, weakState] {
        if (!std::exchange(*waiting, false))
            return false;
        if (const auto s = weakState.lock()) {
            RVProgress::endProgressForWindow(s->currentWindow());
            s->transitRelease(RV_TRANSIT_TAG);
        }
        return true;
    };
    m_timeout = RVScheduler::main().after(kConfigureTimeout, [end, weakState] {
        if (end())
            showPreparationFailure(weakState, QStringLiteral("The engine did not prepare the photo in time."));
    });
    processor->obtainProcessorWithRasterizedImage([this, waiting, end, weakState](RVImageProcessorPtr copy) {
        if (!*waiting)
            return;   // timed out: the mode went on without a copy
        RVScheduler::main().cancel(m_timeout);
        if (copy)
            finish(copy);
        // Runs after finish(), so the hold lasts until the layer is in place. end() has to stand
        // first in the condition: with !copy in front, a successful copy would skip it and the
        // transition would stay held.
        if (end() && !copy)
            showPreparationFailure(weakState, QStringLiteral("The engine could not prepare the photo."));
    });
    if (completion)
        completion(nullptr);
}

void RVDenoiseConfigurator::finish(const RVImageProcessorPtr& copy)
{
    const auto document = m_mainModel.lock();
    const auto state = document ? document->appState() : nullptr;
    if (!state)
        return;
    // Has to come before configureDenoiseLayer(), which takes the working processor from the
    // state.
    state->setWorkingProcessor(copy);
    const RVHistoryManagerPtr history = document->newHistoryManager();
    if (history) {
        history->setShowProgressByDefault(false);
        history->setFirstHistoryStepName(RVSLocalization::localizedStringForKey(QStringLiteral("Denoise mode entered")));
        document->setAlternateHistoryManager(history);
        copy->setHistoryManager(history);
        // Registration is off while the mode builds its own layer and sets the zoom, and on again
        // afterwards.
        history->setDisableHistoryRegistration(true);
    }
    configureDenoiseLayer();
    state->zoomWithType(4);
    if (history)
        history->setDisableHistoryRegistration(false);
}

void RVDenoiseConfigurator::configureDenoiseLayer()
{
    const auto document = m_mainModel.lock();
    const auto state = document ? document->appState() : nullptr;
    const RVImageProcessorPtr working = state ? state->workingProcessor() : nullptr;
    if (!working)
        return;
    const RVLayerList layers = working->layers();
    // Without an active layer in the list the new one goes to the end. With three layers and the
    // active one at 1, the index is 2; with none active it is 3.
    int64_t index = layers.size();
    if (const RVLayerPtr active = working->activeLayer())
        if (const auto at = layers.indexOf(active); at >= 0)
            index = at + 1;
    const RVLayerPtr layer = working->createLayerAtIndex(index);
    if (!layer)
        return;
    const RVLayerPtr effectLayer =
        working->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("BrennicEffectAdjustmentLayer"), layer.get());
    if (effectLayer)
        layer->addLayer(effectLayer);
    working->setActiveLayer(layer);
    // The settings get the same layer objects that were put into the working copy; the effect
    // layer may be null here when the provider made none.
    RVDenoiseSettings& settings = state->denoiseSettings();
    settings.setDenoiseLayer(layer);
    settings.setDenoiseEffectLayer(effectLayer);
}
