/*
 * Prepares free transform in two stages, split by the loading of the image. The first puts up the
 * progress sheet and holds the mode transition; the second, run at once or from the load
 * notification, stores the layer in the transform settings and opens the tool history. A single
 * flag pairs the sheet and the hold with their end on each way out, including destruction. When no
 * usable layer is found, the alert and the return to the hand take the place of the second stage.
 */
#include "RVTransformConfigurator.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Document/Model/RVInPlaceToolHistory.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QMessageBox>

#include <cmath>
#include <utility>

namespace {
QString localized(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }

// Opens the alert without blocking: open returns at once, closed runs when the dialog finishes,
// and the dialog then deletes itself.
void showNoImageLayer(QWidget* window, std::function<void()> closed)
{
    auto* alert = new QMessageBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Information);
    alert->setObjectName(QStringLiteral("freeTransformAlert"));
    alert->setText(localized("Free Transform needs an image layer."));
    alert->setInformativeText(localized("Add an image layer from a file, then choose Free Transform again."));
    alert->addButton(localized("OK"), QMessageBox::AcceptRole);
    QObject::connect(alert, &QDialog::finished, alert, [closed = std::move(closed)] { closed(); });
    alert->open();
    RV_LOG_INFO(QStringLiteral("free transform alert: \"%1\" %2").arg(alert->text(), alert->informativeText()));
}
// Null for a missing processor, for no texture layer and for a layer without pixel content, so
// callers need just one check.
RVLayerPtr imageLayerOf(const RVImageProcessorPtr& processor)
{
    const RVLayerPtr layer = processor ? processor->getLastTextureLayer() : nullptr;
    return layer && layer->hasPixelContent() ? layer : nullptr;
}

void refuseWithoutImageLayer(const std::shared_ptr<RVAppStateProtocol>& state)
{
    RV_LOG_INFO(QStringLiteral("free transform: no image layer"));
    // Back to the hand once the transition into the mode has ended, or at the latest when the
    // alert is closed (the transition may still be running on the next turn).
    std::weak_ptr<RVAppStateProtocol> weakState = state;
    // Handed out twice, to the alert and to the next turn of the main scheduler. The mode check
    // makes the later run do nothing once the mode has changed, and the weak pointer keeps neither
    // run from outliving the state.
    const auto backToHand = [weakState] {
        if (const auto s = weakState.lock(); s && s->currentMode() == RVModeTransform)
            s->transitStartWithRelease(RVModeHand);
    };
    showNoImageLayer(state->currentWindow(), backToHand);
    RVScheduler::main().async(backToHand);
}
} // namespace

bool RVTransformConfigurator::refusesWithoutImageLayer(const std::shared_ptr<RVDocumentProtocol>& document)
{
    const auto state = document ? document->appState() : nullptr;
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    // An image still loading is not refused here, since its layers are not known yet;
    // obtainImageProcessor asks again after the load.
    if (!state || !processor || !processor->isLoaded() || imageLayerOf(processor))
        return false;
    RV_LOG_INFO(QStringLiteral("free transform: no image layer"));
    showNoImageLayer(state->currentWindow(), [] {});
    return true;
}

RVTransformConfigurator::~RVTransformConfigurator()
{
    // Left before the image loaded: the sheet and the hold go with the configurator.
    finishPreparing();
}

void RVTransformConfigurator::configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)>)
{
    const auto document = m_document.lock();
    const auto state = document ? document->appState() : nullptr;
    if (!state)
        return;
    // Cleared first, so that a layer left from an earlier entry does not pass for the result of
    // this one.
    state->transformSettings().setTransformLayer(nullptr);
    const RVImageProcessorPtr processor = document->imageProcessor();
    // Without an image layer there is nothing to prepare: a sheet shown now would take the focus
    // from the alert.
    if ((!processor || processor->isLoaded()) && !imageLayerOf(processor)) {
        // A missing processor also ends here, which is why the code below uses the pointer without
        // a check.
        refuseWithoutImageLayer(state);
        return;
    }
    RVProgress::beginProgressForWindow(state->currentWindow(), localized("Preparing..."), document->progressCoordinator().get());
    // The mode's transition waits for the layer.
    state->transitRetain(RV_TRANSIT_TAG);
    // Set only after both the sheet and the hold are in place, as finishPreparing undoes the two
    // together.
    m_preparing = true;
    if (processor->isLoaded()) {
        obtainImageProcessor();
        return;
    }
    m_imageDidLoad = RVNotificationCenter::defaultCenter().observe(kRVImageProcessorImageDidLoad, processor.get(),
                                                                   [this](const RVNotification&) {
        m_imageDidLoad = {};
        obtainImageProcessor();
    });
}

void RVTransformConfigurator::finishPreparing()
{
    // The exchange lets just the first call through, so the destructor does nothing after a normal
    // finish and the hold is released once for its one retain.
    if (!std::exchange(m_preparing, false))
        return;
    m_imageDidLoad = {};
    const auto document = m_document.lock();
    // With the document or its state gone there is no window or transition left to reach; the flag
    // and the observer are cleared all the same.
    if (const auto state = document ? document->appState() : nullptr) {
        RVProgress::endProgressForWindow(state->currentWindow());
        state->transitRelease(RV_TRANSIT_TAG);
    }
}

void RVTransformConfigurator::obtainImageProcessor()
{
    const auto document = m_document.lock();
    const auto state = document ? document->appState() : nullptr;
    if (!state) {
        finishPreparing();
        return;
    }
    const RVLayerPtr layer = imageLayerOf(document->imageProcessor());
    RVTransformSettings& settings = state->transformSettings();
    if (!layer) {
        // The sheet and the hold end before the alert opens and the switch to the hand is queued;
        // otherwise the sheet would compete with the alert and the transition would still be held.
        finishPreparing();
        refuseWithoutImageLayer(state);
        return;
    }
    settings.setLocked(false);
    settings.setTransformLayer(layer);
    // The tool's steps go to a history of its own; the document's keeps one step for the whole.
    RVInPlaceToolHistory::open(*document, localized("Free Transform mode entered"),
                               RVSLocalization::localizedStringForKey(RVTransformSettings::kApplyStepName));
    // Released only now, so the layer is set and the tool history is open when the held transition
    // goes on.
    finishPreparing();
    std::weak_ptr<RVAppStateProtocol> weakState = state;
    // Posted on a later turn, by which time the mode may have been left: the post is dropped if
    // the state is gone or the layer has been cleared.
    RVScheduler::main().async([weakState] {
        if (const auto s = weakState.lock(); s && s->transformSettings().transformLayer())
            RVNotificationCenter::defaultCenter().post(RVTransformSettings::kConfigurationDidFinish, &s->transformSettings());
    });
}
