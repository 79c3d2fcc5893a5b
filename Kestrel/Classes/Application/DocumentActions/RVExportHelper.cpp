/*
 * Works out the pixel size of an exported image, prepares its output properties and colour space
 * code, and hands the rendered image to the file writer. The functions keep no state between
 * calls. Sizes are computed as doubles and cut to whole pixels in the last step, and a failed
 * write comes back as a text that showSaveFailure can display.
 */
#include "RVExportHelper.h"

#include "RVCore/RVImageFileWriter.h"
#include "RVCore/RVImageUtils.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSystemErrorText.h"
#include "RVFoundation/RVLog.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

double boundedSide(double side)
{
    return std::clamp(side, RVExportHelper::kMinimumSide, RVExportHelper::kMaximumSide);
}

} // namespace

QSizeF RVExportHelper::imageSizeFromOriginalSize(const QSizeF& originalSize, const QSizeF& constrainedToSize,
                                                 std::uint64_t resizeType, bool doNotEnlarge)
{
    const double w = originalSize.width(), h = originalSize.height();
    // An original without area goes back unscaled, which also keeps the divisions by w and h below
    // from dividing by zero.
    if (resizeType < RVExportResizeLongSide || resizeType > RVExportResizeFitInBox || w <= 0 || h <= 0)
        return QSizeF(std::floor(w), std::floor(h));
    const double length = boundedSide(constrainedToSize.height());
    const bool landscape = w > h;
    double width = 0, height = 0;
    if (resizeType == RVExportResizeLongSide) {
        // With a length of 1000, a 6000 x 4000 original gives 1000 x 666.67, floored to 1000 x 666
        // at the end.
        width = landscape ? length : length * w / h;
        height = landscape ? length * h / w : length;
    } else if (resizeType == RVExportResizeShortSide) {
        if (landscape) {
            width = length * w / h;
            height = length;
            // The derived side can pass the maximum: 6000 x 1000 with a short side of 5000 gives
            // 30000 x 5000, so the width becomes 15000 and the height follows as 2500.
            if (width > kMaximumSide) {
                width = kMaximumSide;
                height = h * kMaximumSide / w;
            }
        } else {
            width = length;
            height = length * h / w;
            if (height > kMaximumSide) {
                width = w * kMaximumSide / h;
                height = kMaximumSide;
            }
        }
    } else {
        // The box is turned to the image's orientation.
        const double boxWidth = boundedSide(constrainedToSize.width());
        const double small = std::min(boxWidth, length), big = std::max(boxWidth, length);
        const double longer = std::max(w, h), shorter = std::min(w, h);
        // For a 4000 x 6000 original and a 1200 x 900 box the short side starts at 900 and the
        // long one at 1350; that is over 1200, so the result is 800 x 1200.
        double shortSide = small, longSide = small * longer / shorter;
        if (longSide > big) {
            longSide = big;
            shortSide = big * shorter / longer;
        }
        width = landscape ? longSide : shortSide;
        height = landscape ? shortSide : longSide;
    }
    if (doNotEnlarge && width > w) {
        // The height goes first because the ratio needs the computed width. Testing the width is
        // enough, as both sides carry the same scale.
        height *= w / width;
        width = w;
    }
    return QSizeF(std::floor(width), std::floor(height));
}

std::int64_t RVExportHelper::colorSpaceForOptionsViewIndex(std::int64_t index)
{
    return index >= 0 && index <= 2 ? index + 1 : 0;
}

QString RVExportHelper::engineColorSpace(std::int64_t code)
{
    return RVImageUtils::colorSpaceNameForCode(code);
}

QVariantMap RVExportHelper::mutableImagePropertiesForProperties(const QVariantMap& properties)
{
    QVariantMap out = properties;
    out.insert(QStringLiteral("{TIFF}"), properties.value(QStringLiteral("{TIFF}")).toMap());
    // Replaces a quality the given properties may bring along.
    out.insert(QStringLiteral("kCGImageDestinationLossyCompressionQuality"), 0.85);
    return out;
}

void RVExportHelper::saveImage(const RVImagePtr& image, const RVExportFileRequest& request,
                               std::function<void(const QString& error)> done)
{
    // Without an image, `done` runs before this function returns.
    if (!image) {
        if (done)
            done(RVSLocalization::localizedStringForKey(QStringLiteral("There is no image to export.")));
        return;
    }
    // A refused write is told in our words ("The disk is full."), the engine's text goes to the log.
    RVImageFileWriter::write(image, request, [done = std::move(done)](const QString& error, int systemError) {
        if (!done)
            return;
        // An empty error means success; an error without a system code is passed on in the
        // engine's own text.
        if (error.isEmpty() || !systemError) {
            done(error);
            return;
        }
        RV_LOG_ERROR(QStringLiteral("the image could not be written: %1").arg(error));
        done(RVSystemErrorText::describe(systemError));
    });
}

void RVExportHelper::showSaveFailure(QWidget* parent, const QString& reason)
{
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Warning);
    alert.setWindowModality(Qt::ApplicationModal);
    alert.setText(RVSLocalization::localizedStringForKey(QStringLiteral("Image cannot be saved")));
    alert.setInformativeText(reason);
    RV_LOG_INFO(QStringLiteral("image save alert: \"%1\" %2").arg(alert.text(), reason));
    alert.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK")), QMessageBox::AcceptRole);
    alert.exec();
}
