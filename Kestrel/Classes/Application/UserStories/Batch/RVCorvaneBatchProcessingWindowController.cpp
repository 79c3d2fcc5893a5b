/*
 * Shows the batch dialog and leads the user through its three stacked pages: picking the images,
 * choosing the options, and watching the run. One pipeline object is shared by the steps: picking
 * fills in its images, the options page its settings, and the progress page then runs it.
 * Cancelling the options goes back to picking, while the end of the run closes the dialog. A
 * shared entry object opens the dialog, allows one at a time, and calls the close and completion
 * handlers once it has finished.
 */
#include "RVCorvaneBatchProcessingWindowController.h"

#include "RVBatchPreviewController.h"
#include "RVBatchPreviewModel.h"
#include "RVBatchUIColours.h"
#include "RVCore/RVImageUtils.h"
#include "RVCorvaneBatchOptionsViewController.h"
#include "RVCorvaneBatchProcessViewController.h"
#include "RVCorvaneBatchProcessingController.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

RVCorvaneBatchProcessingWindowController::RVCorvaneBatchProcessingWindowController(QWidget* parent)
    : QDialog(parent), m_pipeline(std::make_shared<RVCorvaneBatchProcessingController>())
{
    setObjectName(QStringLiteral("batchWindow"));
    setWindowTitle(RVSLocalization::localizedStringForKey(QStringLiteral("Batch Processing")));
    setWindowModality(Qt::WindowModal);
    resize(980, 700);
    auto* layout = new QVBoxLayout(this);
    m_windowTitleLabel = new QLabel(RVSLocalization::localizedStringForKey(QStringLiteral("Batch Processing")), this);
    m_windowTitleLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    layout->addWidget(m_windowTitleLabel);
    RVBatchUIColours::fill(this, RVBatchUIColours::kBackground);
    RVBatchUIColours::header(m_windowTitleLabel);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack, 1);

    // The page handlers hold this guarded pointer, which turns null when the dialog is destroyed,
    // so a late call does nothing.
    QPointer<RVCorvaneBatchProcessingWindowController> self(this);
    m_picking = new RVBatchPreviewController(m_stack);
    m_picking->setCloseHandler([self] { if (self) self->closeButtonPressed(); });
    m_picking->setCompletionHandler([self](RVBatchPreviewModel* model) {
        if (!self)
            return;
        auto& pipeline = *self->m_pipeline;
        // Must come before the lists change: a pending preview is matched by generation and item
        // index, and the same index could name another picture in the new list.
        pipeline.cancelAllThumbnailsGeneration();
        pipeline.setImageUrls(model->URLs());
        pipeline.setBrackets(model->brackets());
        pipeline.setUseBrackets(model->useBrackets());
        pipeline.setToneMappingOn(model->isToneMappingOn());
        // value(0) gives an empty URL for an empty list instead of failing. Only the first picture
        // sets the default size and sample name; completeBaseName cuts just the last suffix, so
        // "a.b.jpg" gives "a.b".
        const QString first = model->URLs().value(0).toLocalFile();
        self->m_options->setDefaultImageSize(RVImageUtils::sizeForImageWithPath(first));
        self->m_options->setUseBrackets(model->useBrackets());
        self->m_options->setOriginalFileName(QFileInfo(first).completeBaseName());
        self->present(self->m_options, "options");
    });
    m_options = new RVCorvaneBatchOptionsViewController(m_stack);
    m_options->setCancelHandler([self] {
        if (!self)
            return;
        self->present(self->m_picking, "picking");
        self->m_picking->reloadData();
    });
    m_options->setStartHandler([self](const RVBatchOptions& options) {
        if (!self)
            return;
        self->m_pipeline->setBatchOptions(options);
        self->m_progress->setProcessingController(self->m_pipeline);
        self->present(self->m_progress, "progress");
        // Set before startProcessing, so that a close request arriving during that call already
        // goes to the progress page.
        self->m_processingStarted = true;
        self->m_windowTitleLabel->hide();
        self->m_progress->startProcessing();
    });
    m_progress = new RVCorvaneBatchProcessViewController(m_stack);
    // The result flag is ignored: the dialog closes whether or not the run finished.
    m_progress->setCompletionHandler([self](bool) {
        if (!self)
            return;
        self->present(self->m_picking, "picking");
        self->cancelAndCloseWindow();
    });
    for (QWidget* page : std::initializer_list<QWidget*>{m_picking, m_options, m_progress})
        m_stack->addWidget(page);
    present(m_picking, "picking");
}

RVCorvaneBatchProcessingWindowController::~RVCorvaneBatchProcessingWindowController()
{
    // The progress page shares ownership of the pipeline, so destroying the dialog's own reference
    // would not be enough to end a run.
    m_pipeline->cancelProcessing();
}

void RVCorvaneBatchProcessingWindowController::setAppliedPresetId(const QString& uuid) { m_options->setAppliedPresetId(uuid); }
void RVCorvaneBatchProcessingWindowController::setCancelProcessBlock(std::function<void()> block) { m_pipeline->setCancelProcessBlock(std::move(block)); }
void RVCorvaneBatchProcessingWindowController::setUnsupportedRawHandler(std::function<void(const QList<QUrl>&)> handler) { m_picking->setUnsupportedRawHandler(std::move(handler)); }
void RVCorvaneBatchProcessingWindowController::setNeedsColorSpace(bool needs) { m_options->setNeedsColorSpace(needs); }

void RVCorvaneBatchProcessingWindowController::present(QWidget* page, const char* name)
{
    m_stack->setCurrentWidget(page);
    RV_LOG_INFO(QStringLiteral("batch: page %1").arg(QLatin1String(name)));
}

void RVCorvaneBatchProcessingWindowController::closeButtonPressed()
{
    // Once a run has started, the progress page decides what a close request does. Before that,
    // the dialog closes directly.
    if (m_processingStarted && !m_closing)
        m_progress->closeButtonPressed();
    else
        cancelAndCloseWindow();
}

void RVCorvaneBatchProcessingWindowController::cancelAndCloseWindow()
{
    if (m_closing)
        return;
    // Set first, so that a repeated close request returns above and the dialog is rejected only
    // once.
    m_closing = true;
    m_picking->cancelGeneratingThumbs();
    m_pipeline->cancelAllThumbnailsGeneration();
    // The base version is called by name because the override below leads back here: with
    // m_closing already set, that round trip would return early and the dialog would stay open.
    QDialog::reject();
}

void RVCorvaneBatchProcessingWindowController::reject()
{
    // QDialog sends both Escape and the window's close button through reject(), so they follow the
    // same path as the picking page's close button.
    closeButtonPressed();
}

// Entry ------------------------------------------------------------------------------------------

RVCorvaneBatchProcessing& RVCorvaneBatchProcessing::sharedBatchProcessing()
{
    static RVCorvaneBatchProcessing instance;
    return instance;
}

void RVCorvaneBatchProcessing::showBatchProcessingIfNeededWithCompletionHandler(std::function<void()> completion)
{
    sharedBatchProcessing().showBatchWindowControllerWithCompletionHandler(std::move(completion));
}

void RVCorvaneBatchProcessing::showBatchWindowControllerWithCompletionHandler(std::function<void()> completion)
{
    // While a dialog is open, a further request is dropped and its completion is not called.
    if (m_batchProcessingShown)
        return;
    QWidget* mainWindow = QApplication::activeWindow() ? QApplication::activeWindow()->window() : nullptr;
    auto* window = new RVCorvaneBatchProcessingWindowController(mainWindow);
    // The dialog deletes itself after closing, so no pointer to it is kept and each showing builds
    // a new one.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAppliedPresetId(m_appliedPresetId);
    window->setCancelProcessBlock(m_batchProcessCancelHandler);
    if (m_unsupportedRawHandler)
        window->setUnsupportedRawHandler(m_unsupportedRawHandler);
    window->setNeedsColorSpace(m_needsColorSpace);
    m_batchProcessingShown = true;
    // Copied now, so replacing the handler later does not affect the dialog already open.
    auto close = m_batchProcessCloseHandler;
    QObject::connect(window, &QDialog::finished, window, [close, completion] {
        auto& entry = sharedBatchProcessing();
        // Cleared before the handlers run, so either of them can open a new batch dialog.
        entry.m_batchProcessingShown = false;
        if (close)
            close();
        if (completion)
            completion();
    });
    RV_LOG_INFO(QStringLiteral("batch: window shown"));
    // open() returns at once, so the end of the dialog is reported only through the finished
    // signal connected above.
    window->open();
}
