#include "RVCropLayer.h"

#include "RVOriginalImageLayer.h"

#include "RVClasses/RVTCropDescription.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {
bool isSpecialRatio(const QSizeF& r)
{
    return r == RVAspectRatioOriginal || r == RVAspectRatioTransposed || r == RVAspectRatioFreeform || r.isEmpty();
}

void strokeTwice(QPainter& p, const QLineF& line)
{
    // A light line over a dark copy one point off, readable on any picture.
    p.setPen(QPen(QColor(0, 0, 0, 110), 1));
    p.drawLine(line.translated(1, -1));
    p.setPen(QPen(QColor(255, 255, 255, 190), 1));
    p.drawLine(line);
}
} // namespace

PSAspectRatio RVCropLayer::psAspectRatio(const QSizeF& ratio)
{
    if (ratio == RVAspectRatioOriginal)
        return PSAspectRatioOriginal;
    if (ratio == RVAspectRatioTransposed)
        return PSAspectRatioTransposed;
    if (ratio.width() > 0 && ratio.height() > 0)
        return ratio.width() / ratio.height();
    return PSAspectRatioFreeform;
}

void RVCropLayer::setGuidesType(uint64_t type)
{
    if (type == m_guidesType)
        return;
    m_guidesType = type;
    setNeedsDisplay();
}

void RVCropLayer::setIsAdjustingRotation(bool adjusting)
{
    if (adjusting == m_isAdjustingRotation)
        return;
    m_isAdjustingRotation = adjusting;
    setNeedsDisplay();
}

void RVCropLayer::updateSessionRect(const PSRect& rect, const QSizeF& imageSize, const QSizeF& maxSize)
{
    QRectF r;
    double rotation = 0;
    rect.getCGRect(&r, &rotation);
    if (maxSize.width() > 0 && maxSize.height() > 0) {
        r.setWidth(std::min(r.width(), maxSize.width()));
        r.setHeight(std::min(r.height(), maxSize.height()));
    }
    m_rotation = rotation;
    if (imageSize.width() > 0 && imageSize.height() > 0)
        m_relativeRect = QRectF(r.x() / imageSize.width(), r.y() / imageSize.height(), r.width() / imageSize.width(),
                                r.height() / imageSize.height());
    // A fixed ratio follows the rectangle's; the special ones stay what the user chose.
    const double ratio = rect.aspectRatio();
    if (!isSpecialRatio(m_aspectRatio) && ratio > 0 && std::abs(psAspectRatio(m_aspectRatio) - ratio) > 1e-9)
        m_aspectRatio = QSizeF(ratio, 1);
    setNeedsDisplay();
}

void RVCropLayer::saveRotationAndRelativeRect()
{
    m_savedRotation = m_rotation;
    m_savedRelativeRect = m_relativeRect;
}

QRectF RVCropLayer::boundsInOriginalImageLayer(const RVOriginalImageLayer& original) const
{
    const QSizeF o = original.oBounds().size();
    const double s = original.fitScale();
    const QSizeF size(m_relativeRect.width() * o.width() * s, m_relativeRect.height() * o.height() * s);
    const QRectF container = original.rotatingLayer() ? original.rotatingLayer()->bounds() : bounds();
    const QPointF origin(std::round(container.center().x() - size.width() / 2),
                         std::round(container.center().y() - size.height() / 2));
    return QRectF(origin, size);
}

void RVCropLayer::drawGrid(QPainter& p, const RVOriginalImageLayer& original) const
{
    const QRectF frame = boundsInOriginalImageLayer(original);
    if (frame.isEmpty())
        return;
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(bounds());
    outside.addRect(frame);
    p.fillPath(outside, QColor(0, 0, 0, 150));

    const int lines = m_isAdjustingRotation ? 8 : 2;
    for (int i = 1; i <= lines; ++i) {
        double f = double(i) / (lines + 1);
        if (!m_isAdjustingRotation && m_guidesType == 1)
            f = i == 1 ? 0.382 : 0.618;
        const double x = frame.left() + frame.width() * f;
        const double y = frame.top() + frame.height() * f;
        strokeTwice(p, QLineF(x, frame.top(), x, frame.bottom()));
        strokeTwice(p, QLineF(frame.left(), y, frame.right(), y));
    }
    p.setPen(QPen(QColor(255, 255, 255, 230), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
}
