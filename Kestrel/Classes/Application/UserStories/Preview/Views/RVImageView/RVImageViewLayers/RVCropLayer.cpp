#include "RVCropLayer.h"

#include "RVOriginalImageLayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
bool isSpecialRatio(const QSizeF& r)
{
    return r == RVAspectRatioOriginal || r == RVAspectRatioTransposed || r == RVAspectRatioFreeform || r.isEmpty();
}

// A vector of the upright crop frame as a vector of the image, which lies turned by −rotation.
QPointF turnedIntoImage(QPointF v, double rotation)
{
    const double c = std::cos(rotation), s = std::sin(rotation);
    return QPointF(v.x() * c - v.y() * s, v.x() * s + v.y() * c);
}

// PSRect names its handles with y growing downwards; the crop is y up, so its top edge is the
// PSRect's bottom one.
int anchorForSide(RVCropSideType side)
{
    const bool left = side & RVCropSideLeft, right = side & RVCropSideRight;
    const bool top = side & RVCropSideTop, bottom = side & RVCropSideBottom;
    if (right && top)
        return PSRect::RightBottom;
    if (left && top)
        return PSRect::LeftBottom;
    if (left && bottom)
        return PSRect::LeftTop;
    if (right && bottom)
        return PSRect::RightTop;
    if (top)
        return PSRect::Bottom;
    if (bottom)
        return PSRect::Top;
    if (left)
        return PSRect::Left;
    return PSRect::Right;
}

// How wide and high the rectangle may grow about the anchor of `side` before it leaves `image`.
QSizeF roomForSide(const QRectF& r, const QRectF& image, RVCropSideType side)
{
    double w, h;
    if (side & RVCropSideRight)
        w = image.right() - r.left();
    else if (side & RVCropSideLeft)
        w = r.right() - image.left();
    else   // grows about its centre
        w = 2 * std::min(r.center().x() - image.left(), image.right() - r.center().x());
    if (side & RVCropSideTop)
        h = image.bottom() - r.top();   // y up: bottom() is the largest y
    else if (side & RVCropSideBottom)
        h = r.bottom() - image.top();
    else
        h = 2 * std::min(r.center().y() - image.top(), image.bottom() - r.center().y());
    return QSizeF(w, h);
}

// Half the width and height of the upright box around a rectangle turned by `angle`.
QSizeF halfExtent(const QSizeF& size, double angle)
{
    const double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
    return QSizeF((size.width() * c + size.height() * s) / 2, (size.width() * s + size.height() * c) / 2);
}

QPointF turnedCorner(const QRectF& r, double angle, double sx, double sy)
{
    return r.center() + turnedIntoImage(QPointF(sx * r.width() / 2, sy * r.height() / 2), angle);
}

// The largest t in 0…1 for which the rectangle between `from` (t = 0) and `to` (t = 1), turned by
// `angle`, keeps its corners on `image`. Corners move linearly with t. A limit that `from` already
// breaks only stops movement further past it.
double largestFittingStep(const QRectF& from, const QRectF& to, double angle, const QRectF& image)
{
    double t = 1;
    for (double sx : {-1.0, 1.0}) {
        for (double sy : {-1.0, 1.0}) {
            const QPointF p0 = turnedCorner(from, angle, sx, sy);
            const QPointF d = turnedCorner(to, angle, sx, sy) - p0;
            auto limit = [&t](double p, double delta, double lo, double hi) {
                if (delta > 0 && p + delta > hi)
                    t = std::min(t, (hi - p) / delta);
                else if (delta < 0 && p + delta < lo)
                    t = std::min(t, (lo - p) / delta);
            };
            limit(p0.x(), d.x(), image.left(), image.right());
            limit(p0.y(), d.y(), image.top(), image.bottom());
        }
    }
    return std::max(0.0, t);
}

// The centre nearest to `c` at which a box of half size `half` lies on `image`.
QPointF clampCentre(QPointF c, const QSizeF& half, const QRectF& image)
{
    const double x = 2 * half.width() <= image.width()
        ? std::clamp(c.x(), image.left() + half.width(), image.right() - half.width()) : image.center().x();
    const double y = 2 * half.height() <= image.height()
        ? std::clamp(c.y(), image.top() + half.height(), image.bottom() - half.height()) : image.center().y();
    return QPointF(x, y);
}

// Keeps a turned crop's corners on the image, which the upright constraint cannot see: a move
// slides along the image's edges, a resize stops where a corner meets an edge, and a turn shrinks
// the rectangle about its centre.
std::shared_ptr<PSRect> fitTurnedOnImage(const PSRect& proposed, const QRectF& saved, RVCropSideType side,
                                         const QRectF& image, double minSide)
{
    const double angle = proposed.rotation();
    QRectF r = proposed.cgRect();
    if (side & RVCropSideInside) {
        r.moveCenter(clampCentre(r.center(), halfExtent(r.size(), angle), image));
    } else if ((side & RVCropSideEdges) && !(side & RVCropSideOutside)) {
        const double t = largestFittingStep(saved, r, angle, image);
        r = QRectF(saved.topLeft() + (r.topLeft() - saved.topLeft()) * t,
                   saved.size() + (r.size() - saved.size()) * t);
    } else {
        const QSizeF half = halfExtent(r.size(), angle);
        const QPointF c = r.center();
        double k = 1;
        if (half.width() > 0)
            k = std::min({k, (c.x() - image.left()) / half.width(), (image.right() - c.x()) / half.width()});
        if (half.height() > 0)
            k = std::min({k, (c.y() - image.top()) / half.height(), (image.bottom() - c.y()) / half.height()});
        QSizeF size = r.size() * std::max(k, 0.0);
        const double shortest = std::min(size.width(), size.height());
        if (shortest < minSide)
            size = shortest > 0 ? size * (minSide / shortest) : QSizeF(minSide, minSide);
        r = QRectF(QPointF(), size);
        r.moveCenter(clampCentre(c, halfExtent(size, angle), image));
    }
    auto fitted = PSRect::rectWithCGRect(r, proposed.aspectRatio());
    fitted->setRotation(angle);
    fitted->setAnchorPoint(proposed.anchorPoint());
    return fitted;
}

// One straight line of the overlay, in a pen of its own.
void strokeLine(QPainter& p, const QPen& pen, QPointF from, QPointF to)
{
    p.setPen(pen);
    p.drawLine(from, to);
}

// A line and its shadow `shift` away: the light one first, the dark one over it.
void strokeWithShadow(QPainter& p, const QPen& light, const QPen& dark, QPointF from, QPointF to, QPointF shift)
{
    strokeLine(p, light, from, to);
    strokeLine(p, dark, from + shift, to + shift);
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

std::shared_ptr<PSRect> RVCropLayer::sessionRectWithBounds(const QRectF& image) const
{
    const QRectF q = m_savedRelativeRect;
    const QRectF r(image.x() + image.width() * q.x(), image.y() + image.height() * q.y(), image.width() * q.width(),
                   image.height() * q.height());
    auto rect = PSRect::rectWithCGRect(r, psAspectRatio(m_aspectRatio));
    rect->setRotation(m_savedRotation);
    return rect;
}

RVTCropDescription RVCropLayer::dragForLocation(QPointF point, const RVOriginalImageLayer& original)
{
    const QRectF image = original.oBounds();
    const double fit = original.fitScale();
    const double minSide = RVOriginalImageLayer::minCropSize().width();
    const double dx = m_startDragLocation.x() - point.x();
    const double dy = m_startDragLocation.y() - point.y();
    auto working = sessionRectWithBounds(image);
    const QRectF saved = working->cgRect();
    m_pendingSavedRotation.reset();
    const RVCropSideType side = m_activeSide;

    if (fit > 0 && (side & RVCropSideInside)) {
        // The image follows the pointer under the frame, which stays put.
        working->addTranslation(turnedIntoImage(QPointF(dx / fit, dy / fit), m_savedRotation));
        working->setAnchorPoint(PSRect::Center);
    } else if (fit > 0 && (side & RVCropSideOutside) && (side & RVCropSideEdges)) {
        // The angle follows the pointer's turn about the frame centre at half speed, step by step,
        // and stops at ±45°.
        setIsAdjustingRotation(true);
        const QPointF c = boundsInOriginalImageLayer(original).center();
        const float a0 = std::atan2(float(m_prevDragLocation.x() - c.x()), float(m_prevDragLocation.y() - c.y()));
        const float a1 = std::atan2(float(point.x() - c.x()), float(point.y() - c.y()));
        constexpr double kTurn = 2 * std::numbers::pi, kLimit = std::numbers::pi / 4;
        double g = (a1 - a0) * 0.5 + m_savedRotation;
        while (g < 0)
            g += kTurn;
        while (g > kTurn)
            g -= kTurn;
        if (g <= kLimit || g >= kTurn - kLimit) {
            m_pendingSavedRotation = g;
            working->setRotation(g);
        }
    } else if (fit > 0 && (side & RVCropSideEdges) && !(side & RVCropSideOutside)) {
        // Away from the centre is positive. The frame stays centred, so the rectangle grows by twice
        // the pointer's movement for the dragged edge to follow it.
        const double xDelta = (side & RVCropSideRight) ? -dx : (side & RVCropSideLeft) ? dx : 0;
        const double yDelta = (side & RVCropSideTop) ? -dy : (side & RVCropSideBottom) ? dy : 0;
        QPointF offset(2 * xDelta / fit, 2 * yDelta / fit);
        offset.setX(std::max(offset.x(), minSide - saved.width()));
        offset.setY(std::max(offset.y(), minSide - saved.height()));
        working->setAnchorPoint(anchorForSide(side));
        working->addOffset(offset);
        // Stop the dragged sides at the image's edges rather than pushing the rectangle across
        // (a turned rectangle is held by its corners below).
        const QSizeF room = roomForSide(saved, image, side);
        const QSizeF grown = working->cgRect().size();
        QSizeF wanted = grown.boundedTo(room);
        if (working->aspectRatio() > 0) {
            const double k = std::min({1.0, room.width() / grown.width(), room.height() / grown.height()});
            wanted = grown * k;
        }
        wanted = wanted.expandedTo(saved.size().boundedTo(QSizeF(minSide, minSide)));
        if (m_savedRotation == 0 && wanted != grown && room.width() > 0 && room.height() > 0)
            working->addOffset(QPointF(wanted.width() - grown.width(), wanted.height() - grown.height()));
        // The anchor is kept in the rectangle's own axes; keep it in the turned frame's axes.
        const QPointF shift = working->cgRect().center() - saved.center();
        working->addTranslation(turnedIntoImage(shift, m_savedRotation) - shift);
    }
    if (working->rotation() == 0)
        working->constrainByRect(image, minSide);
    else
        working = fitTurnedOnImage(*working, saved, side, image, minSide);

    QRectF r;
    double rotation = 0;
    working->getCGRect(&r, &rotation);
    const QRectF relative = image.width() > 0 && image.height() > 0
        ? QRectF((r.x() - image.x()) / image.width(), (r.y() - image.y()) / image.height(), r.width() / image.width(),
                 r.height() / image.height())
        : m_relativeRect;
    // A fixed ratio is the working rectangle's own, so the overlay's setting stands for both.
    RVTCropDescription d = cropDescriptionForRelativeRect(relative, rotation, image);
    m_workingRect = working;
    m_originalSize = image.size();
    return d;
}

void RVCropLayer::applyCurrentDescription()
{
    if (!m_workingRect)
        return;
    if (m_pendingSavedRotation)
        m_savedRotation = *m_pendingSavedRotation;
    m_pendingSavedRotation.reset();
    updateSessionRect(*m_workingRect, m_originalSize);
}

RVTCropDescription RVCropLayer::cropDescriptionForRelativeRect(const QRectF& q, double rotation, const QRectF& b) const
{
    RVTCropDescription d;
    d.setGuidesType(m_guidesType);
    d.setRotation(rotation);
    d.setAspectRatio(m_aspectRatio);
    d.setImageSize(b.size());
    const QRectF exact(b.x() + b.width() * q.x(), b.y() + b.height() * q.y(), b.width() * q.width(), b.height() * q.height());
    // Origin up, size down: the rectangle never reaches outside the image.
    d.setCropRect(QRectF(std::ceil(exact.x()), std::ceil(exact.y()), std::floor(exact.width()), std::floor(exact.height())));
    if (m_aspectRatio == RVAspectRatioOriginal || m_aspectRatio == RVAspectRatioTransposed) {
        const bool cropWide = exact.width() >= exact.height();
        const bool imageWide = b.width() >= b.height();
        d.setAspectRatio(cropWide != imageWide ? RVAspectRatioTransposed : RVAspectRatioOriginal);
    }
    return d;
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

std::vector<double> RVCropLayer::narrowGridLines(double minimum, double middle, double maximum)
{
    std::vector<double> lines;
    const int n = 2 * int(std::ceil((middle + 20 - minimum) / kNarrowGridStep));
    for (int i = 0; i < n; ++i) {
        const double at = middle - 20 - (n / 2) * kNarrowGridStep + kNarrowGridStep * i;
        if (at > minimum && at < maximum)
            lines.push_back(at);
    }
    return lines;
}

double RVCropLayer::thumbLength(double side)
{
    return std::clamp(std::floor((side - 20) / 4), 6.0, 16.0);
}

void RVCropLayer::drawGrid(QPainter& p, const RVOriginalImageLayer& original) const
{
    const QRectF bounds = boundsInOriginalImageLayer(original);
    if (bounds.isEmpty())
        return;
    p.save();
    // Whole points: the origin up, the size down.
    const QRectF frame(std::ceil(bounds.x()), std::ceil(bounds.y()), std::floor(bounds.width()), std::floor(bounds.height()));
    // Only the outside is darkened.
    p.fillRect(this->bounds(), QColor::fromRgbF(0, 0, 0, kOutsideAlpha));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(frame, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing, false);
    const bool retina = contentsScale() > 1;
    const double half = retina ? 0.5 : 0;
    // A line at y is to fill the row from y to y + 1, as the rules below count; the painter's
    // flipped rows would put a one-pixel line at y into the row below it.
    if (!retina)
        p.translate(0, 1);
    const QRectF line(frame.x() + half, frame.y() + half, frame.width() - 1, frame.height() - 1);
    const double minX = line.left(), maxX = line.right(), minY = line.top(), maxY = line.bottom();

    // The frame: marching dashes, light, with a dark copy one point inside.
    auto dashed = [this](const QColor& colour) {
        QPen pen(colour, 1, Qt::CustomDashLine, Qt::RoundCap);
        pen.setDashPattern({3, 3});
        pen.setDashOffset(m_dashPhase);
        return pen;
    };
    const QPen frameLight = dashed(frameLineColor()), frameDark = dashed(frameLineShadowColor());
    strokeWithShadow(p, frameLight, frameDark, {minX, minY}, {maxX, minY}, {0, 1});    // bottom
    strokeWithShadow(p, frameLight, frameDark, {maxX, minY}, {maxX, maxY}, {-1, 0});   // right
    strokeWithShadow(p, frameLight, frameDark, {maxX, maxY}, {minX, maxY}, {0, -1});   // top
    strokeWithShadow(p, frameLight, frameDark, {minX, maxY}, {minX, minY}, {1, 0});    // left

    // The inner grid: the guides, or the fine grid while the angle is dragged.
    const QPen gridLight(innerGridLineColor(), 1), gridDark(innerGridLineShadowColor(), 1);
    const double gx0 = std::round(minX), gx1 = std::round(maxX), gy0 = std::round(minY), gy1 = std::round(maxY);
    std::vector<double> columns, rows;
    if (m_isAdjustingRotation) {
        columns = narrowGridLines(gx0, line.center().x(), gx1);
        rows = narrowGridLines(gy0, line.center().y(), gy1);
    } else {
        for (double f : guideFractions(m_guidesType)) {
            columns.push_back(gx0 + (gx1 - gx0) * f);
            rows.push_back(gy0 + (gy1 - gy0) * f);
        }
    }
    for (double x : columns)
        strokeWithShadow(p, gridLight, gridDark, {x, gy0}, {x, gy1}, {1, 0});
    for (double y : rows)
        strokeWithShadow(p, gridLight, gridDark, {gx0 + 1, y}, {gx1 - 1, y}, {0, -1});

    // The thumbs on the edges and corners, just outside the line, two points thick.
    const QPen thumb(frameThumbColor(), 1);
    const double lx = thumbLength(line.width()), ly = thumbLength(line.height());
    const double k = retina ? 1.5 : 1;
    const double midX = line.center().x(), midY = line.center().y();
    for (const auto& [y, shift] : {std::pair{minY - 1, QPointF(0, -1)}, std::pair{maxY + 1, QPointF(0, 1)}}) {
        strokeWithShadow(p, thumb, thumb, {minX - 1 - k, y}, {minX - 1 + lx, y}, shift);
        strokeWithShadow(p, thumb, thumb, {midX - lx, y}, {midX + lx, y}, shift);
        strokeWithShadow(p, thumb, thumb, {maxX + 1 - lx, y}, {maxX + 2.5, y}, shift);
    }
    for (const auto& [x, shift] : {std::pair{minX - 1, QPointF(-1, 0)}, std::pair{maxX + 1, QPointF(1, 0)}}) {
        strokeWithShadow(p, thumb, thumb, {x, minY - 1}, {x, minY - 1 + ly}, shift);
        strokeWithShadow(p, thumb, thumb, {x, midY - ly}, {x, midY + ly}, shift);
        strokeWithShadow(p, thumb, thumb, {x, maxY + 1 - ly}, {x, maxY + 1}, shift);
    }
    p.restore();

    // The dashes march while the overlay is drawn.
    m_dashPhase += 1;
    std::weak_ptr<const RVLayer> weak = weak_from_this();
    m_redraw.arm(kDashInterval, [weak] {
        if (const auto layer = std::const_pointer_cast<RVLayer>(weak.lock()))
            layer->setNeedsDisplay();
    });
}

std::vector<double> RVCropLayer::guideFractions(uint64_t guidesType)
{
    if (guidesType == 1)
        return {3.0 / 8, 5.0 / 8};
    return {1.0 / 3, 2.0 / 3};
}
