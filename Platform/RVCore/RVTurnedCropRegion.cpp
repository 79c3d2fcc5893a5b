#include "RVCore/RVTurnedCropRegion.h"

#include <QColorSpace>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace RVTurnedCropRegion {
namespace {
// Image point under the frame from frame point: the inverse of the clockwise turn (rows run down).
QTransform frameToImage(const QRectF& crop, double rotation)
{
    const QPointF c = crop.center();
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    // Frame point q = R (p - c) + c with R = [[cs, -sn], [sn, cs]]; p = R^T (q - c) + c.
    return QTransform::fromTranslate(-c.x(), -c.y()) * QTransform(cs, -sn, sn, cs, 0, 0) * QTransform::fromTranslate(c.x(), c.y());
}
} // namespace

QPointF imagePointUnderFrame(QPointF framePoint, const QRectF& crop, double rotation)
{
    return frameToImage(crop, rotation).map(framePoint);
}

QRect inputRect(const QRectF& region, const QRectF& crop, double rotation, const QSizeF& imageSize)
{
    const QRectF needed = frameToImage(crop, rotation).map(QPolygonF(region)).boundingRect();
    // A pixel more on every side: bilinear sampling reads the neighbours.
    const QRect whole(0, 0, int(std::floor(imageSize.width())), int(std::floor(imageSize.height())));
    return needed.adjusted(-1, -1, 1, 1).toAlignedRect().intersected(whole);
}

QTransform inputToOutput(const QSize& inputSize, const QRect& inputRect, const QRectF& region, const QRectF& crop,
                         double rotation, double scale)
{
    const double kx = inputRect.width() > 0 ? double(inputSize.width()) / inputRect.width() : 1;
    const double ky = inputRect.height() > 0 ? double(inputSize.height()) / inputRect.height() : 1;
    // Input picture -> image -> frame (the turn) -> region picture.
    return QTransform::fromScale(1 / kx, 1 / ky) * QTransform::fromTranslate(inputRect.x(), inputRect.y())
         * frameToImage(crop, rotation).inverted() * QTransform::fromTranslate(-region.x(), -region.y())
         * QTransform::fromScale(scale, scale);
}

QImage turnedPicture(const QImage& input, const QRect& inputRect, const QRectF& region, const QRectF& crop,
                     double rotation, double scale)
{
    const QSize size(std::max(1, int(std::lround(region.width() * scale))), std::max(1, int(std::lround(region.height() * scale))));
    QImage out(size, input.isNull() ? QImage::Format_RGB888 : input.format());
    if (out.isNull())
        return {};
    out.fill(Qt::black);
    if (input.isNull() || inputRect.isEmpty())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setTransform(inputToOutput(input.size(), inputRect, region, crop, rotation, scale));
    painter.drawImage(QPointF(0, 0), input);
    painter.end();
    out.setColorSpace(input.colorSpace());
    return out;
}
} // namespace RVTurnedCropRegion
