/*
 * Picks a mouse cursor for each part of a crop frame and can attach a tag with the crop's size.
 * Edges and corners get a system resize arrow turned with the frame, the area outside them a drawn
 * curved arrow, and the interior a hand. To add the tag, the cursor becomes an image, is set in
 * the middle of a larger canvas and keeps its hot spot on the same point of the drawing. Angles
 * are radians, counter-clockwise with y up, except where arrow heads are drawn.
 */
#include "RVCropCursors.h"

#include "Views/RVControlCursors/RVControlCursors.h"

#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVSLocalization.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;

// The rear corners lie 5 units from the tip, 2.6 radians either side of `towards`, which is
// measured with y down. For 0 they sit near (-4.3, 2.6) and (-4.3, -2.6), so the head points
// right.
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
    // fmod keeps the sign of its input: -π/4 becomes 3π/4 and picks the falling diagonal.
    if (a < 0)
        a += kPi;
    // Angles just under π round up to step 4, and the modulo folds them back to horizontal: 0.95π
    // gives 3.8, then 4, then 0.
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
    // Positive rotation is clockwise on screen: direction π/2 (top) gives 0 degrees, direction 0
    // (right) gives 90.
    p.rotate((kPi / 2 - direction) * 180 / kPi);
    const QRectF circle(-9, -5, 18, 18);   // an arc bulging upwards over the centre
    QPainterPath arc;
    arc.arcMoveTo(circle, 35);
    // Qt measures arcs in degrees counter-clockwise from three o'clock, so this runs from 35 to
    // 145, evenly about the top. It starts at the right end, which is why percent 0 is `right`.
    arc.arcTo(circle, 35, 110);
    const QPointF right = arc.pointAtPercent(0), left = arc.pointAtPercent(1);
    // The wide white pass goes first and the narrow black one over it, leaving a white rim that
    // shows on dark pictures.
    for (const auto& [colour, width] : {std::pair{QColor(255, 255, 255), 4.0}, std::pair{QColor(0, 0, 0), 1.6}}) {
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setBrush(colour);
        p.setPen(QPen(colour, width - 1.5));
        drawArrowHead(p, right, 35 * kPi / 180 + kPi / 2 + 0.3);
        // Subtracting from π mirrors the right head across the vertical axis.
        drawArrowHead(p, left, kPi - (35 * kPi / 180 + kPi / 2 + 0.3));
    }
    p.end();
    return QCursor(pixmap, kSize / 2, kSize / 2);
}

QCursor RVCropCursors::cursorForSide(RVCropSideType s, bool dragging, double phi)
{
    // An exact match, meaning outside with no edge bit; outside combined with edges is handled
    // below.
    if (s == RVCropSideOutside)
        return QCursor(Qt::ArrowCursor);
    const bool left = s & RVCropSideLeft, right = s & RVCropSideRight;
    const bool top = s & RVCropSideTop, bottom = s & RVCropSideBottom;
    // Corners are tested before single edges, because a corner carries both bits and would
    // otherwise match just one of them. `phi` plays no part in this branch.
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
    // With phi 0 these two corners get π/4, the rising diagonal; the other two get -π/4, the
    // falling one.
    if ((left && bottom) || (top && right))
        return leftRightCursor(phi + kPi / 4);
    if ((right && bottom) || (left && top))
        return leftRightCursor(phi - kPi / 4);
    // Corners have returned by now, so one edge remains. At phi π/2 a left edge gets the vertical
    // arrow.
    if (left || right)
        return leftRightCursor(phi);
    if (top || bottom)
        return leftRightCursor(phi + kPi / 2);
    return QCursor(Qt::ArrowCursor);
}

// The size popup

namespace {
QFont popupFont()
{
    QFont font(QStringLiteral("SF UI Text"));
    // Qt would silently substitute a missing family, so the installed list decides on the
    // fallback.
    if (!QFontDatabase::families().contains(font.family()))
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    return font;
}

// No edge: nothing to size.
bool carriesPopup(RVCropSideType side)
{
    // These are exact matches: outside combined with an edge still carries the popup.
    return side != RVCropSideNone && side != RVCropSideOutside && side != RVCropSideInside;
}
} // namespace

QImage RVCropCursors::popupWithSize(QSizeF size)
{
    const QFont font = popupFont();
    const QFontMetricsF metrics(font);
    const QString w = RVSLocalization::localizedStringForKey(QStringLiteral("W:"), QString());
    const QString h = RVSLocalization::localizedStringForKey(QStringLiteral("H:"), QString());
    const QString width = QString::asprintf(" %.0f", size.width());
    const QString height = QString::asprintf(" %.0f", size.height());
    // The bundle's tag when it has one; else a dark rounded tag whose halves fit the two values.
    QImage popup = properImageNamed(QStringLiteral("cropSizePopup"));
    if (popup.isNull()) {
        // Each half holds a 16 pixel margin, the wider text and 4 pixels of slack. A 40 pixel text
        // gives half 60 and a tag 120 wide, with the columns starting at 16 and 68.
        const double half = 16 + std::max(metrics.horizontalAdvance(w + width), metrics.horizontalAdvance(h + height)) + 4;
        popup = QImage(int(std::ceil(2 * half)), 22, QImage::Format_ARGB32_Premultiplied);
        popup.fill(Qt::transparent);
        QPainter tag(&popup);
        tag.setRenderHint(QPainter::Antialiasing);
        tag.setPen(QPen(QColor(255, 255, 255, 60), 1));
        tag.setBrush(QColor(38, 38, 38, 235));
        // The half-pixel inset puts the one-pixel outline on pixel centres, inside the image.
        tag.drawRoundedRect(QRectF(popup.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    } else {
        // The loaded picture may be in a format QPainter cannot draw on, such as an indexed one.
        popup = popup.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QPainter p(&popup);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    const double rowHeight = popup.height();
    auto text = [&](double x, const QString& label, const QString& value) {
        const QRectF line(x, 0, popup.width(), rowHeight);
        p.setPen(QColor(0x9f, 0x9f, 0x9f));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, label);
        p.setPen(QColor(0xff, 0xff, 0xff));
        p.drawText(line.translated(metrics.horizontalAdvance(label), 0), Qt::AlignLeft | Qt::AlignVCenter, value);
    };
    text(16, w, width);
    text(std::floor(popup.width() / 2.0 + 8), h, height);
    return popup;
}

RVCropCursors::Image RVCropCursors::imageByAddingSizePopup(const Image& cursor, QSizeF size, RVCropSideType side)
{
    if (!carriesPopup(side))
        return cursor;
    const QImage popup = popupWithSize(size);
    const int pw = popup.width(), ph = popup.height();
    const int cw = cursor.image.width(), ch = cursor.image.height();
    // A popup's width and height are left free on every side, so the cursor sits at (pw, ph)
    // wherever the popup goes. A 120 by 22 popup and a 24 by 24 cursor need 264 by 68.
    QImage image(2 * pw + cw, 2 * ph + ch, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Rows run downwards here: beside a right edge the popup goes left, below a top edge.
    const int x = (side & RVCropSideRight) ? 0 : (side & RVCropSideLeft) ? pw + cw : (pw + cw) / 2;
    // A corner moves the popup on both axes; an axis without an edge centres it. With those sizes,
    // top right gives (0, 46) and left alone gives (144, 23).
    const int y = (side & RVCropSideTop) ? ph + ch : (side & RVCropSideBottom) ? 0 : (ph + ch) / 2;
    QPainter p(&image);
    p.drawImage(x, y, popup);
    p.drawImage(pw, ph, cursor.image);
    p.end();
    // Shifted exactly as the cursor image was, so the pointer's active point does not move.
    return {image, cursor.hotSpot + QPoint(pw, ph)};
}

RVCropCursors::Image RVCropCursors::imageOfCursor(const QCursor& cursor)
{
    // A system shape has no pixmap to copy, so those are redrawn below from their angle.
    if (!cursor.pixmap().isNull())
        return {cursor.pixmap().toImage(), cursor.hotSpot()};
    double angle = 0;
    switch (cursor.shape()) {
    case Qt::SizeVerCursor: angle = kPi / 2; break;
    case Qt::SizeBDiagCursor: angle = kPi / 4; break;
    case Qt::SizeFDiagCursor: angle = -kPi / 4; break;
    default: break;
    }
    // The named image is vertical at angle 0, hence the quarter turn taken off. Shapes not listed
    // above come out as the horizontal arrow.
    const RVControlCursors::Image drawn = RVControlCursors::imageWithName(QStringLiteral("cursor-resize-n"), angle - kPi / 2);
    return {drawn.image, drawn.hotSpot};
}

QCursor RVCropCursors::cursorByAddingSizePopup(const QCursor& cursor, QSizeF size, RVCropSideType side)
{
    // Returns the cursor itself, so a system shape is not turned into a picture needlessly.
    if (!carriesPopup(side))
        return cursor;
    const Image image = imageByAddingSizePopup(imageOfCursor(cursor), size, side);
    return QCursor(QPixmap::fromImage(image.image), image.hotSpot.x(), image.hotSpot.y());
}
