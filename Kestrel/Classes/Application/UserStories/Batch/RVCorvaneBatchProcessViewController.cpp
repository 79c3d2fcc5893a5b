/*
 * Runs one batch and shows its progress. startProcessing resets the per-run state and hands the
 * processing controller three callbacks: an item's start, an item's end and the run's end. The
 * start callback records the current source and output paths, which the thumbnail and item-end
 * callbacks then rely on. The end of the run goes through runEnded, which works out the
 * unprocessed inputs, shows the completion window, then either reports completion or turns the
 * stack to the failed list. A processing controller must be set first, or startProcessing does
 * nothing.
 */
#include "RVCorvaneBatchProcessViewController.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "RVBatchCompletionWindowController.h"
#include "RVCore/RVImageUtils.h"
#include "RVCorvaneBatchProcessingController.h"
#include "RVCorvaneBatchProgressIndicator.h"
#include "RVBatchUIColours.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString tr_(const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); }
constexpr QSize kPreviewBox(480, 320);
} // namespace

RVCorvaneBatchProcessViewController::RVCorvaneBatchProcessViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("batchProgressPage"));
    auto* outer = new QVBoxLayout(this);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);

    auto* processing = new QWidget(m_stack);
    auto* layout = new QVBoxLayout(processing);
    auto* title = new QLabel(tr_("Processing"), processing);
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: bold;"));
    layout->addWidget(title);
    RVBatchUIColours::fill(this, RVBatchUIColours::kBackground);
    RVBatchUIColours::header(title);
    m_preview = new QLabel(processing);
    m_preview->setObjectName(QStringLiteral("batchPreview"));
    m_preview->setFixedSize(kPreviewBox);
    m_preview->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_preview, 0, Qt::AlignHCenter);
    // Shown over the preview, fading in and out, while the item in work has no picture.
    m_notAvailable = new QLabel(tr_("Preview not available"), m_preview);
    m_notAvailable->setObjectName(QStringLiteral("batchPreviewNotAvailable"));
    m_notAvailable->setAlignment(Qt::AlignCenter);
    // The label is a child of the preview outside any layout, so its geometry is set by hand to
    // the preview's fixed size.
    m_notAvailable->setGeometry(QRect(QPoint(0, 0), kPreviewBox));
    m_notAvailable->setStyleSheet(QStringLiteral("color: #919191; font-size: 15px;"));
    // windowOpacity works only on top-level windows, so the fade animates this effect instead.
    m_notAvailableOpacity = new QGraphicsOpacityEffect(m_notAvailable);
    m_notAvailable->setGraphicsEffect(m_notAvailableOpacity);
    m_notAvailable->hide();
    m_progress = new RVCorvaneBatchProgressIndicator(processing);
    m_progress->setObjectName(QStringLiteral("batchProgress"));
    layout->addWidget(m_progress);
    m_outputLabel = new QLabel(processing);
    m_outputLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_outputLabel);
    auto* row = new QHBoxLayout;
    m_statusLabel = new QLabel(processing);
    m_cancelButton = new QPushButton(tr_("Cancel"), processing);
    row->addWidget(m_statusLabel, 1);
    row->addWidget(m_cancelButton);
    layout->addLayout(row);
    m_stack->addWidget(processing);

    auto* failed = new QWidget(m_stack);
    auto* failedLayout = new QVBoxLayout(failed);
    failedLayout->addWidget(new QLabel(tr_("These images were not processed:"), failed));
    m_failedList = new QListWidget(failed);
    m_failedList->setObjectName(QStringLiteral("batchNotProcessedList"));
    m_failedList->setSelectionMode(QAbstractItemView::NoSelection);
    failedLayout->addWidget(m_failedList, 1);
    auto* ok = new QPushButton(tr_("OK"), failed);
    ok->setDefault(true);
    failedLayout->addWidget(ok, 0, Qt::AlignRight);
    m_stack->addWidget(failed);

    connect(m_cancelButton, &QPushButton::clicked, this, &RVCorvaneBatchProcessViewController::cancelButtonPressed);
    // OK on the failed list passes false to the completion handler; a full success and
    // closeButtonPressed pass true.
    connect(ok, &QPushButton::clicked, this, [this] { if (m_completion) m_completion(false); });
}

QSizeF RVCorvaneBatchProcessViewController::aspectFitForImageSize(const QSizeF& image, const QSizeF& view)
{
    // An unreadable image has an empty size; returning early avoids dividing by a zero height, and
    // the caller takes the empty result as nothing to show.
    if (image.isEmpty())
        return {};
    const double r = image.width() / image.height();
    // The image's orientation alone picks the side that is matched. In a 480 x 320 view, 6000 x
    // 4000 gives 480 x 320, and 2000 x 3000 gives about 213 x 320.
    return r >= 1 ? QSizeF(view.width(), view.width() / r) : QSizeF(r * view.height(), view.height());
}

QStringList RVCorvaneBatchProcessViewController::failedPaths() const
{
    QStringList out;
    for (const QUrl& url : m_failedToProcessUrls)
        out << url.toLocalFile();
    return out;
}

void RVCorvaneBatchProcessViewController::updateStatusLabel()
{
    const int total = int(m_progress->maxValue());
    m_statusLabel->setText(tr_("%1 of %2").arg(m_done).arg(total));
}

void RVCorvaneBatchProcessViewController::updateMainImage(const QImage& image)
{
    // No start value is set on the animation, so it starts from the opacity the effect has at that
    // moment.
    auto* fade = new QPropertyAnimation(m_notAvailableOpacity, "opacity", m_notAvailable);
    fade->setDuration(1000);
    if (image.isNull() || image.size().isEmpty()) {
        m_preview->setPixmap({});
        // Starting from 0 makes the message fade in even if an earlier fade left the effect
        // opaque.
        m_notAvailableOpacity->setOpacity(0);
        m_notAvailable->show();
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        RV_LOG_INFO(QStringLiteral("batch: preview not available"));
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(image).scaled(m_preview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (!m_notAvailable->isVisible()) {
        // With no message showing there is nothing to fade out. An animation that is not started
        // does not delete itself and would stay with its parent label, so it is deleted here.
        delete fade;
        return;
    }
    fade->setEndValue(0.0);
    QObject::connect(fade, &QPropertyAnimation::finished, m_notAvailable, &QWidget::hide);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void RVCorvaneBatchProcessViewController::startProcessing()
{
    auto controller = m_processingController;
    if (!controller)
        return;
    m_destinationPaths.clear();
    m_writtenOutputPaths.clear();
    m_succesfullyProcessedUrls.clear();
    m_done = 0;
    // Arms runEnded again, which ignores further calls once a run has been closed off.
    m_ended = false;
    m_stack->setCurrentIndex(0);
    m_progress->setMinValue(0);
    m_progress->setMaxValue(double(controller->itemCount()));
    m_progress->setCurrentValue(0);
    m_preview->clear();
    updateStatusLabel();
    // The controller may call back after the page is gone, so the callbacks hold it through a
    // QPointer and test it first.
    QPointer<RVCorvaneBatchProcessViewController> self(this);
    // The controller stores these callbacks, so capturing it strongly would make it own itself and
    // keep it from being freed.
    std::weak_ptr<RVCorvaneBatchProcessingController> weak = controller;
    controller->processImages(
        [self, weak](const QString& source, const QString& output) {
            if (!self)
                return;
            RV_LOG_INFO(QStringLiteral("batch: processing %1").arg(QFileInfo(source).fileName()));
            self->m_currentImagePath = source;
            self->m_currentOutputPath = output;
            self->m_outputLabel->setText(output);
            const QSizeF size = aspectFitForImageSize(RVImageUtils::sizeForImageWithPath(source), QSizeF(kPreviewBox));
            auto controller = weak.lock();
            // Without a readable size no thumbnail is asked for, and the preview keeps what it
            // showed before.
            if (!controller || size.isEmpty())
                return;
            auto show = [self, source](const QImage& image) {
                // A thumbnail can arrive after the run has moved on; it is shown only if its
                // source is still the current one.
                if (self && self->m_currentImagePath == source)
                    self->updateMainImage(image);
            };
            controller->getThumbnailWithSize(size, show, show);
        },
        [self](const QList<QUrl>& urls, std::int64_t index, bool success, const RVBatchError& error, bool* stop) {
            if (!self)
                return;
            if (success) {
                // An item can stand for several bracketed files, so its whole URL list is
                // recorded; runEnded compares input by input.
                self->m_succesfullyProcessedUrls += urls;
                // Only written files lead to their folder.
                self->m_writtenOutputPaths << self->m_currentOutputPath;
            } else {
                // value(0) yields an empty URL for an empty list, where indexing would be out of
                // range.
                const QString message = error.localizedDescription + QStringLiteral("\n\n") + urls.value(0).toLocalFile();
                RV_LOG_INFO(QStringLiteral("batch: item %1 failed: %2").arg(index).arg(error.localizedDescription));
                if (self->m_failure) {
                    *stop = self->m_failure(message);
                } else {
                    QMessageBox box(QMessageBox::Warning, tr_("Batch Processing"), message, QMessageBox::NoButton, self);
                    box.addButton(tr_("Continue"), QMessageBox::AcceptRole);
                    auto* stopButton = box.addButton(tr_("Stop"), QMessageBox::RejectRole);
                    // exec() runs a nested event loop, in which renders can end and the page can
                    // be destroyed.
                    box.exec();
                    *stop = box.clickedButton() == stopButton;
                }
                // The failure handler or the alert may have outlived the page, so it is tested
                // again before its members are used.
                if (!self)
                    return;
            }
            // The index counts from 0 and failed items count too: after index 2 the label reads 3,
            // whatever the outcome.
            self->m_done = int(index + 1);
            self->m_progress->setCurrentValue(double(index + 1));
            self->updateStatusLabel();
            const QRect g(self->m_progress->mapToGlobal(QPoint(0, 0)), self->m_progress->size());
            RV_LOG_INFO(QStringLiteral("batch: progress %1 of %2, boxes: batchProgress [%3,%4 %5x%6]")
                            .arg(index + 1).arg(self->m_progress->maxValue()).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        },
        [self](bool finished) {
            if (self)
                self->runEnded(finished);
        });
}

void RVCorvaneBatchProcessViewController::runEnded(bool finished)
{
    // Only the first end of a run is handled, so a repeated call cannot open a second completion
    // window.
    if (m_ended || !m_processingController)
        return;
    m_ended = true;
    if (m_closing)
        return;   // the window is going away: no completion window
    m_failedToProcessUrls.clear();
    QList<QUrl> inputs = m_processingController->imageUrls();
    // Whatever did not succeed is listed, including inputs the run did not reach: 10 single images
    // canceled after 4 successes leave 6.
    for (const QUrl& url : inputs)
        if (!m_succesfullyProcessedUrls.contains(url))
            m_failedToProcessUrls << url;
    if (finished) {
        // The paths are handed over only for a finished run; after a stop or cancel the completion
        // window gets an empty list, even if some files were written.
        m_destinationPaths = m_writtenOutputPaths;
        RVGenericAction::batchProcessingProcessed().fire();
    } else {
        RVGenericAction::batchProcessingCanceled().fire();
    }
    QStringList written;
    for (const QString& path : m_destinationPaths)
        written << path;
    RVBatchCompletionWindowController completion(finished ? RVBatchCompletionWindowController::Completed : RVBatchCompletionWindowController::Canceled,
                                                 written, int(m_failedToProcessUrls.size()), int(inputs.size()), window());
    // The timer fires inside exec()'s event loop. Having the window as its context drops the call
    // if the window is closed within 300 ms, so the captured reference is not used after its end.
    QTimer::singleShot(300, &completion, [&completion] {
        const QRect g(completion.mapToGlobal(QPoint(0, 0)), completion.size());
        RV_LOG_INFO(QStringLiteral("batch: completion window box [%1,%2 %3x%4]").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
    });
    completion.exec();
    // A finished run closes the page only when every image was written; failed ones are listed.
    if (finished && m_failedToProcessUrls.isEmpty()) {
        QPointer<RVCorvaneBatchProcessViewController> self(this);
        // Posted, not called, so that runEnded has returned before the handler runs; the page is
        // tested again because it may be gone by then.
        RVScheduler::main().async([self] {
            if (self && self->m_completion)
                self->m_completion(true);
        });
        return;
    }
    m_failedList->clear();
    // Only the shown text loses its leading slash: "/Pictures/a.jpg" is listed as
    // "Pictures/a.jpg".
    for (const QString& path : failedPaths())
        m_failedList->addItem(path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
    window()->raise();
    window()->activateWindow();
    m_stack->setCurrentIndex(1);
    QStringList rows;
    for (int i = 0; i < m_failedList->count(); ++i)
        rows << m_failedList->item(i)->text();
    const QRect g(m_failedList->mapToGlobal(QPoint(0, 0)), m_failedList->size());
    RV_LOG_INFO(QStringLiteral("batch: not processed list [%1,%2 %3x%4]: %5").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()).arg(rows.join(QStringLiteral(", "))));
}

void RVCorvaneBatchProcessViewController::cancelButtonPressed()
{
    RVGenericAction::batchProcessingCanceled().fire();
    // The page does not change here; it waits for the controller to report the run's end, which
    // leads to runEnded.
    if (m_processingController)
        m_processingController->cancelProcessing();
}

void RVCorvaneBatchProcessViewController::closeButtonPressed()
{
    // Must be set before canceling, because the cancel leads to runEnded, which would otherwise
    // open the completion window. Since runEnded then returns early, the completion handler is
    // called from here.
    m_closing = true;
    cancelButtonPressed();
    if (m_completion)
        m_completion(true);
}
