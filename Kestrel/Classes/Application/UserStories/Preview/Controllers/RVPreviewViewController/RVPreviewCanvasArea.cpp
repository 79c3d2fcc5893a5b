/*
 * Builds affine maps from canvas coordinates to pixels of the oriented image. The crop supplies
 * the frame and the turn, the image view tells where a canvas point lies in the cropped picture,
 * and the two are chained. The widget variant flips its rectangle and hands it to the area
 * variant.
 */
#include "RVPreviewCanvasArea.h"

#include "RVImageView.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include <QWidget>

#include <cmath>

namespace {
// An empty crop rectangle stands for the whole image. The processor is dereferenced unchecked, so
// callers must test it first.
QRectF croppedFrame(const RVImageProcessorPtr& working)
{
    const RVTCropDescription crop = working->cropDescription();
    return crop.cropRect().isEmpty() ? QRectF(QPointF(0, 0), working->imageSize()) : crop.cropRect();
}
} // namespace

QPointF RVCroppedPictureOrigin(const RVImageProcessorPtr& processor)
{
    const RVTCropDescription crop = processor ? processor->cropDescription() : RVTCropDescription();
    return crop.isIdentity() || crop.cropRect().isEmpty() ? QPointF() : crop.cropRect().topLeft();
}

std::optional<QTransform> RVCroppedPictureOnImage(const RVImageProcessorPtr& working)
{
    if (!working || working->imageSize().isEmpty())
        return std::nullopt;
    const RVTCropDescription crop = working->cropDescription();
    // A turn without a crop rectangle, or one that is not finite, counts as 0.
    const double turn = crop.cropRect().isEmpty() || !std::isfinite(crop.rotation()) ? 0 : crop.rotation();
    return RVCroppedPictureToImage(croppedFrame(working), turn);
}

std::optional<RVCanvasControlPlacement> RVCanvasAreaOnImage(const RVImageView* canvas, const QRectF& area,
                                                            const RVImageProcessorPtr& working)
{
    if (!canvas || area.width() <= 0 || area.height() <= 0)
        return std::nullopt;
    const std::optional<QTransform> toImage = RVCroppedPictureOnImage(working);
    if (!toImage)
        return std::nullopt;
    const QRectF frame = croppedFrame(working);
    // The canvas knows where its cropped picture lies; the crop where that picture lies on the image.
    auto imagePoint = [&](double x, double y) {
        const QPointF relative = canvas->relativeCroppedImagePoint(QPointF(area.x() + x, area.y() + y));
        return toImage->map(QPointF(relative.x() * frame.width(), relative.y() * frame.height()));
    };
    // Three corners fix the affine map: if the right corner of an area 100 wide lands 200 image
    // pixels from the origin along x, the first coefficient is 2. The division by w and h is why
    // empty areas are refused above.
    const double w = area.width(), h = area.height();
    const QPointF o = imagePoint(0, 0), x = imagePoint(w, 0) - o, y = imagePoint(0, h) - o;
    const QTransform map(x.x() / w, x.y() / w, y.x() / h, y.y() / h, o.x(), o.y());
    if (!map.isInvertible())
        return std::nullopt;
    return RVCanvasControlPlacement{map, working->imageSize()};
}

std::optional<RVCanvasControlPlacement> RVCanvasWidgetOnImage(const RVImageView* canvas, const QWidget* control,
                                                              const RVImageProcessorPtr& working)
{
    if (!canvas || !control)
        return std::nullopt;
    const QRect g = control->geometry();
    // Widget y runs down and view y up: on a canvas 600 high, a control at y 50 that is 100 high
    // starts at 450.
    return RVCanvasAreaOnImage(canvas, QRectF(g.x(), canvas->height() - g.y() - g.height(), g.width(), g.height()), working);
}
