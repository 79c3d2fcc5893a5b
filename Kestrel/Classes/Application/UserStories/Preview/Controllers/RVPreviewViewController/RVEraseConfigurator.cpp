/*
 * Takes erase mode from a request to a rasterized working copy with a marking layer. configure()
 * opens a Run and goes to start() at once, or after the load notification when the image is not
 * loaded yet. start() turns the cold and hot pixel display off, starts the time-out and asks the
 * engine for the copy. Its answer, the time-out and an early failure all end in the local finish,
 * which acts on the first call only. The completion is always given null; the copy itself travels
 * through the application state.
 */
#include "RVEraseConfigurator.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEraseWorkingCopy.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QMessageBox>
#include <QPointer>

// One preparation: answered once, whichever of the engine and the time-out comes first.
struct RVEraseConfigurator::Run {
    std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion;
    RVTaskToken timeout = 0;
    bool answered = false;
    bool showColdPixels = false;
    bool showHotPixels = false;
};

namespace {
// open() returns at once, so the alert lives on the heap and deletes itself when closed.
void showPreparationError(const std::shared_ptr<RVAppStateProtocol>& state)
{
    QWidget* window = state ? state->currentWindow() : nullptr;
    auto* alert = new QMessageBox(window);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(RVSLocalization::localizedStringForKey(QStringLiteral("The image could not be prepared for erasing.")));
    alert->setInformativeText(RVSLocalization::localizedStringForKey(QStringLiteral("Please try again.")));
    alert->addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK")), QMessageBox::AcceptRole);
    alert->open();
}
} // namespace

RVEraseConfigurator::RVEraseConfigurator(std::weak_ptr<RVDocumentProtocol> document, std::function<void(RVLayerPtr)> prepareBrush)
    : m_document(std::move(document)), m_prepareBrush(std::move(prepareBrush))
{
}

RVEraseConfigurator::~RVEraseConfigurator()
{
    // A preparation still under way ends now: its holder lets go, and a late copy is dropped.
    if (!m_run || m_run->answered)
        return;
    // Set before the completion runs: a finish called later by the engine finds the flag and
    // returns at once.
    m_run->answered = true;
    RVScheduler::main().cancel(m_run->timeout);
    if (m_run->completion)
        m_run->completion(nullptr);
}

void RVEraseConfigurator::configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion)
{
    m_run = std::make_shared<Run>();
    m_run->completion = std::move(completion);
    const auto document = m_document.lock();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    // An image still loading cannot be rasterized yet; start() checks isLoaded() again when the
    // notification arrives.
    if (processor && !processor->isLoaded()) {
        m_loadObserver = RVNotificationCenter::defaultCenter().observe(kRVImageProcessorImageDidLoad, processor.get(),
                                                                       [this](const RVNotification&) {
                                                                           m_loadObserver.reset();
                                                                           start();
                                                                       });
        return;
    }
    start();
}

void RVEraseConfigurator::start()
{
    // The callbacks below capture this pointer, the weak document and a copy of the brush function
    // instead of the configurator, so they can run after it is gone.
    const std::shared_ptr<Run> run = m_run;
    const auto document = m_document.lock();
    const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr;
    const std::weak_ptr<RVDocumentProtocol> weakDocument = m_document;
    const auto prepareBrush = m_prepareBrush;
    // Ends the preparation once; a failed one says so and leaves the mode.
    auto finish = [run, weakDocument](RVImageProcessorPtr copy) {
        if (run->answered)
            return;
        // Marked before anything is called, so a completion that leads back here cannot end the
        // run twice.
        run->answered = true;
        RVScheduler::main().cancel(run->timeout);
        const auto document = weakDocument.lock();
        const auto state = document ? document->appState() : nullptr;
        // Puts back the display flags saved before the request, before the completion hands
        // control on.
        if (const RVImageProcessorPtr processor = document ? document->imageProcessor() : nullptr) {
            processor->setShowColdPixels(run->showColdPixels);
            processor->setShowHotPixels(run->showHotPixels);
        }
        if (run->completion)
            run->completion(nullptr);
        if (!copy) {
            showPreparationError(state);
            std::weak_ptr<RVAppStateProtocol> weakState = state;
            // Leaving the mode is put off to a later turn of the main thread, after the completion
            // has returned. The mode may have changed by then, so it is checked again and only
            // erase mode is cancelled.
            RVScheduler::main().async([weakState] {
                if (const auto state = weakState.lock(); state && state->currentMode() == RVModeErase)
                    state->onSubbarApplyOrCancel(false);
            });
        }
    };
    if (!processor || !processor->isLoaded()) {
        finish(nullptr);
        return;
    }
    // Saved in the run before both are switched off for the rasterizing; finish restores them from
    // there.
    run->showColdPixels = processor->showColdPixels();
    run->showHotPixels = processor->showHotPixels();
    processor->setShowColdPixels(false);
    processor->setShowHotPixels(false);
    // Counts from the request to the engine; the wait for the image to load is not part of it.
    run->timeout = RVScheduler::main().after(kTimeoutSeconds, [finish] {
        RV_LOG_ERROR(QStringLiteral("!obtainProcessorWithRasterizedImage: no answer in time"));
        finish(nullptr);
    });
    processor->obtainProcessorWithRasterizedImage([run, weakDocument, prepareBrush, finish](RVImageProcessorPtr copy) {
        const auto document = weakDocument.lock();
        const auto state = document ? document->appState() : nullptr;
        // For a run already answered, finish does nothing and the late copy is dropped here. A
        // missing copy or a closed document counts as a failure.
        if (run->answered || !copy || !state) {
            finish(nullptr);
            return;
        }
        state->setWorkingProcessor(copy);
        const RVHistoryManagerPtr history = document->newHistoryManager();
        if (history) {
            history->setShowProgressByDefault(false);
            history->setFirstHistoryStepName(RVSLocalization::localizedStringForKey(QStringLiteral("Erase mode entered")));
            document->setAlternateHistoryManager(history);
        }
        // The marking layer is made before the copy is given the new history manager.
        const RVLayerPtr marking = RVEraseWorkingCopy::makeNewEraseLayer(copy);
        if (history)
            copy->setHistoryManager(history);
        if (prepareBrush)
            prepareBrush(marking);
        // Comes last, so the working processor, the history and the brush are all set when the
        // completion runs.
        finish(copy);
    });
}
