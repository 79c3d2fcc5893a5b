#include "RVPreviewCanvasArea.h"

#include "RVImageView.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include <QWidget>

std::optional<RVCanvasControlPlacement> RVCanvasAreaOnImage(const RVImageView* canvas, const QRectF& area,
                                                            const RVImageProcessorPtr& working)
{
    if (!canvas || !working || area.width() <= 0 || area.height() <= 0)
        return std::nullopt;
    const QSizeF image = working->imageSize();
    if (image.isEmpty())
        return std::nullopt;
    const RVTCropDescription crop = working->cropDescription();
    const bool cropped = !crop.cropRect().isEmpty();
    const QRectF frame = cropped ? crop.cropRect() : QRectF(QPointF(0, 0), image);
    const QTransform toImage = RVCroppedPictureToImage(frame, cropped ? crop.rotation() : 0);
    // The canvas knows where its cropped picture lies; the crop where that picture lies on the image.
    auto imagePoint = [&](double x, double y) {
        const QPointF relative = canvas->relativeCroppedImagePoint(QPointF(area.x() + x, area.y() + y));
        return toImage.map(QPointF(relative.x() * frame.width(), relative.y() * frame.height()));
    };
    const double w = area.width(), h = area.height();
    const QPointF o = imagePoint(0, 0), x = imagePoint(w, 0) - o, y = imagePoint(0, h) - o;
    const QTransform map(x.x() / w, x.y() / w, y.x() / h, y.y() / h, o.x(), o.y());
    if (!map.isInvertible())
        return std::nullopt;
    return RVCanvasControlPlacement{map, image};
}

std::optional<RVCanvasControlPlacement> RVCanvasWidgetOnImage(const RVImageView* canvas, const QWidget* control,
                                                              const RVImageProcessorPtr& working)
{
    if (!canvas || !control)
        return std::nullopt;
    const QRect g = control->geometry();
    return RVCanvasAreaOnImage(canvas, QRectF(g.x(), canvas->height() - g.y() - g.height(), g.width(), g.height()), working);
}
