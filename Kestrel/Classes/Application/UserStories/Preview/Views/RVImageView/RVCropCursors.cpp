#include "RVCropCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

void drawArrowHead(QPainter& p, QPointF tip, double towards)
{
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip + QPointF(std::cos(towards + 2.6) * 5, std::sin(towards + 2.6) * 5));
    head.lineTo(tip + QPointF(std::cos(towards - 2.6) * 5, std::sin(towards - 2.6) * 5));
    head.closeSubpath();
    p.drawPath(head);
}
} // namespace

QCursor RVCropCursors::leftRightCursor(double angle)
{
    // The arrow is symmetric: only the angle modulo π matters, in steps of π/4.
    double a = std::fmod(angle, kPi);
    if (a < 0)
        a += kPi;
    switch (int(std::lround(a / (kPi / 4))) % 4) {
    case 0: return QCursor(Qt::SizeHorCursor);
    case 1: return QCursor(Qt::SizeBDiagCursor);   // lower left to upper right
    case 2: return QCursor(Qt::SizeVerCursor);
    default: return QCursor(Qt::SizeFDiagCursor);
    }
}

QCursor RVCropCursors::rotationCursor(double direction)
{
    constexpr int kSize = 24, kScale = 2;
    QPixmap pixmap(kSize * kScale, kSize * kScale);
    pixmap.setDevicePixelRatio(kScale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn for the top side (y down here), then turned clockwise on screen to `direction`.
    p.translate(kSize / 2.0, kSize / 2.0);
    p.rotate((kPi / 2 - direction) * 180 / kPi);
    const QRectF circle(-9, -5, 18, 18);   // an arc bulging upwards over the centre
    QPainterPath arc;
    arc.arcMoveTo(circle, 35);
    arc.arcTo(circle, 35, 110);
    const QPointF right = arc.pointAtPercent(0), left = arc.pointAtPercent(1);
    for (const auto& [colour, width] : {std::pair{QColor(255, 255, 255), 4.0}, std::pair{QColor(0, 0, 0), 1.6}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setBrush(colour);
        p.setPen(QPen(colour, width - 1.5));
        drawArrowHead(p, right, 35 * kPi / 180 + kPi / 2 + 0.3);
        drawArrowHead(p, left, kPi - (35 * kPi / 180 + kPi / 2 + 0.3));
    }
    p.end();
    return QCursor(pixmap, kSize / 2, kSize / 2);
}

QCursor RVCropCursors::cursorForSide(RVCropSideType s, bool dragging, double phi)
{
    if (s == RVCropSideOutside)
        return QCursor(Qt::ArrowCursor);
    const bool left = s & RVCropSideLeft, right = s & RVCropSideRight;
    const bool top = s & RVCropSideTop, bottom = s & RVCropSideBottom;
    if (s & RVCropSideOutside) {
        double direction;
        if (top && right)
            direction = kPi / 4;
        else if (left && top)
            direction = 3 * kPi / 4;
        else if (bottom && left)
            direction = 5 * kPi / 4;
        else if (right && bottom)
            direction = 7 * kPi / 4;
        else if (top)
            direction = kPi / 2;
        else if (left)
            direction = kPi;
        else if (right)
            direction = 0;
        else if (bottom)
            direction = 3 * kPi / 2;
        else
            return QCursor(Qt::ArrowCursor);
        return rotationCursor(direction);
    }
    if (s == RVCropSideInside)
        return QCursor(dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    if ((left && bottom) || (top && right))
        return leftRightCursor(phi + kPi / 4);
    if ((right && bottom) || (left && top))
        return leftRightCursor(phi - kPi / 4);
    if (left || right)
        return leftRightCursor(phi);
    if (top || bottom)
        return leftRightCursor(phi + kPi / 2);
    return QCursor(Qt::ArrowCursor);
}
