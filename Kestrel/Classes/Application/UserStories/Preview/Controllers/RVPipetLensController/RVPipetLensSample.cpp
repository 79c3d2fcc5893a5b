#include "RVPipetLensSample.h"

#include <QPainter>

#include <cmath>

namespace RVPipetLensSample {

QRectF roiCenteredAt(QPointF c, QSizeF size)
{
    return {std::floor(c.x() - (size.width() - 1) / 2), std::floor(c.y() - (size.height() - 1) / 2), size.width(),
            size.height()};
}

QImage compose(const QImage& rendered, const QRectF& region, const QRectF& inner, QSize size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    if (rendered.isNull() || region.isEmpty())
        return out;
    // One offset whether or not the render was clipped at the image's edge: the region's origin
    // from the inner one's, turned to top-down rows.
    const double dx = region.x() - inner.x();
    const double dy = size.height() - (region.y() - inner.y()) - region.height();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPointF(std::round(dx), std::round(dy)), rendered);
    return out;
}

QColor centreColor(const QImage& sample)
{
    if (sample.isNull())
        return {};
    return sample.pixelColor(sample.width() / 2, sample.height() / 2);
}

} // namespace RVPipetLensSample
