/*
 * Prints in two stages: an asynchronous full-size render, then, back on the main thread, the print
 * dialog and the drawing of a single page. printDocument() joins them through the callback of
 * renderForPrint(), and printImage() can be used alone with any image and printer. Layout is
 * worked out in points and turned into device pixels only for the final draw. Failures come back
 * as a null image or an empty rectangle.
 */
#include "RVDocumentPrinting.h"

#include "Application/Document/Model/RVDocument.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

// For paper of 595 x 842 and an imageable area at (18, 36) of 559 x 788, the left, right and top
// borders are 18 and the bottom one is 36, so the margin is 36.
double RVDocumentPrinting::marginForPaper(QSizeF paper, QRectF imageable)
{
    const double left = imageable.left();
    const double bottom = imageable.top();   // y grows upwards from the bottom of the paper
    const double right = paper.width() - (imageable.left() + imageable.width());
    const double top = paper.height() - (imageable.top() + imageable.height());
    return std::max({left, bottom, right, top});
}

QRectF RVDocumentPrinting::printImage(const QImage& image, QPrinter& printer, QString* error)
{
    if (image.isNull()) {
        if (error)
            *error = RVSLocalization::localizedStringForKey(QStringLiteral("Print error"));
        return {};
    }
    // The unprintable borders are the printer's minimum margins.
    QPageLayout layout = printer.pageLayout();
    // Points must be set before the margins are read or written, because QPageLayout gives and
    // takes them in its current units.
    layout.setUnits(QPageLayout::Point);
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QMarginsF minimum = layout.minimumMargins();
    // The bottom margin becomes the y origin, as marginForPaper() measures upwards from the bottom
    // of the paper.
    const QRectF imageable(minimum.left(), minimum.bottom(), paper.width() - minimum.left() - minimum.right(),
                           paper.height() - minimum.top() - minimum.bottom());
    const double margin = marginForPaper(paper.size(), imageable);
    layout.setMargins(QMarginsF(margin, margin, margin, margin));
    printer.setPageLayout(layout);
    printer.setFullPage(false);

    // Fit the page, keep the proportions, centre both ways.
    const QRectF paint = printer.pageLayout().paintRect(QPageLayout::Point);
    // One image pixel counts as one point, and the picture is only ever shrunk. In a paint area of
    // 523 x 770, an image of 1046 x 770 becomes 523 x 385 and starts at (0, 192.5); one of 100 x
    // 100 keeps its size.
    QSizeF size = image.size();
    if (size.width() > paint.width() || size.height() > paint.height())
        size.scale(paint.size(), Qt::KeepAspectRatio);
    const QRectF inPaint(QPointF((paint.width() - size.width()) / 2, (paint.height() - size.height()) / 2), size);

    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = RVSLocalization::localizedStringForKey(QStringLiteral("Print error"));
        return {};
    }
    // A point is 1/72 inch, so at 720 dpi each point covers 10 device pixels.
    const double scale = printer.resolution() / 72.0;
    const QRectF device(inPaint.topLeft() * scale, inPaint.size() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(device, image);
    painter.end();
    // The drawing was relative to the paint area; adding its corner gives paper coordinates. With
    // a margin of 36, (0, 192.5) becomes (36, 228.5).
    return inPaint.translated(paint.topLeft());
}

void RVDocumentPrinting::renderForPrint(RVDocument& document, std::function<void(const QImage& image, const QString& failure)> print)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    if (!processor) {
        // Here the callback runs directly, before this function returns, whereas a render answers
        // later.
        print(QImage(), QStringLiteral("no image"));
        return;
    }
    processor->processFullSizeImage(QString(), processor->imageSize(), 16, true, true, true, false, true,
                                    [print](const RVRenderResult& result) {
                                        const QImage image = result.image ? result.image->CGImage() : QImage();
                                        // The text is filled in even when the render succeeds, so
                                        // receivers must judge success by the image and not by
                                        // this string.
                                        const QString failure = result.error.isEmpty() ? QStringLiteral("no image") : result.error;
                                        RVScheduler::main().performOnMain([print, image, failure] { print(image, failure); });
                                    });
}

namespace {

void showPrintError(const QString& reason)
{
    const QString title = RVSLocalization::localizedStringForKey(QStringLiteral("Print error"));
    RV_LOG_ERROR(QStringLiteral("%1: %2").arg(title, reason));
    // libvips repeats its lines once for each thread that met the failure: each is shown once.
    QStringList lines;
    // Lines are compared after trimming, so "a", "b" and "a " are shown as "a" and "b". The log
    // above keeps the full text.
    for (const QString& line : reason.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!lines.contains(line.trimmed()))
            lines << line.trimmed();
    QMessageBox alert(QMessageBox::Warning, title, title, QMessageBox::Ok, QApplication::activeWindow());
    alert.setInformativeText(lines.join(QLatin1Char('\n')));
    alert.exec();
}

} // namespace

void RVDocumentPrinting::printDocument(RVDocument& document)
{
    std::weak_ptr<RVDocument> weak = document.weak_from_this();
    renderForPrint(document, [weak](const QImage& image, const QString& failure) {
        // The document may have gone during the render; then neither dialog nor alert appears.
        // Testing is enough, since the rest needs only the image.
        if (weak.expired())
            return;
        if (image.isNull()) {
            showPrintError(failure);
            return;
        }
        RV_LOG_INFO(QStringLiteral("print: the picture is %1x%2").arg(image.width()).arg(image.height()));
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setOptions(dialog.options() | QAbstractPrintDialog::PrintShowPageSize);
        // Cancelling the dialog is not an error and ends the command silently.
        if (dialog.exec() != QDialog::Accepted)
            return;
        QString error;
        // The empty rectangle is the failure signal. When printing goes to a file, its name is
        // added to the reason.
        if (printImage(image, printer, &error).isEmpty()) {
            showPrintError(printer.outputFileName().isEmpty() ? error : QStringLiteral("%1 (%2)").arg(error, printer.outputFileName()));
            return;
        }
        RV_LOG_INFO(QStringLiteral("print: printed to %1").arg(printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName()));
    });
}
