/*
 * Paints simple overlays and sets how they take the mouse. The gradient view shades inward from
 * its four edges, and the option-bar view fills and strokes a path whose corners are rounded one
 * by one, with a child widget as its translucent backdrop. The image view keeps its image so that
 * it can report the image's size to a layout.
 */
#include "Common/Views/RVOverlayViews.h"

#include "Common/Categories/RVWorkspaceAdditions.h"

#include <QPainter>
#include <QPainterPath>

void RVBackgroundGradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF r = rect();
    const double midX = r.center().x(), midY = r.center().y(), w = r.width(), h = r.height();
    // Each call fills the whole view. Beyond its end point a gradient stays at its last colour,
    // which is clear, so only the near side darkens.
    auto edge = [&](QPointF from, QPointF to) {
        QLinearGradient gradient(from, to);
        gradient.setColorAt(0, QColor(0, 0, 0, int(0.25 * 255)));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(r, gradient);
    };
    // Each gradient runs 20% past the centre. In a view 100 wide the left one fades out at 70 and
    // the right one at 30, so they overlap in the middle.
    edge(QPointF(r.left(), midY), QPointF(midX + 0.2 * w, midY));
    edge(QPointF(r.right(), midY), QPointF(midX - 0.2 * w, midY));
    edge(QPointF(midX, r.bottom()), QPointF(midX, midY - 0.2 * h));
    edge(QPointF(midX, r.top()), QPointF(midX, midY + 0.2 * h));
}

RVBlurView::RVBlurView(QWidget* parent) : QWidget(parent) {}

bool RVBlurView::supportBlurredBackground()
{
    return RVWorkspace::reduceTransparency();
}

std::uint64_t RVBlurView::unflippedCorners(std::uint64_t c)
{
    // Moves the low pair of bits up and the next pair down, and keeps the higher bits. Top left 1
    // becomes 4 and bottom right 8 becomes 2; applying it twice gives the first value back.
    return (c & ~std::uint64_t(0xF)) | ((c & 0x3) << 2) | ((c & 0xC) >> 2);
}

void RVBlurView::setBlurEnabled(bool enabled)
{
    if (enabled == m_blurEnabled)
        return;
    m_blurEnabled = enabled;
    // The backdrop exists only while blur is on and was supported at the moment of the change;
    // otherwise the other branch deletes it.
    if (enabled && supportBlurredBackground()) {
        if (!m_blurred) {
            m_blurred = new QWidget(this);
            m_blurred->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_blurred->setAutoFillBackground(true);
            QPalette palette = m_blurred->palette();
            palette.setColor(QPalette::Window, QColor(30, 30, 32, 200));
            m_blurred->setPalette(palette);
        }
        m_blurred->setGeometry(rect());
        // Keeps the backdrop below the view's other children.
        m_blurred->lower();
        m_blurred->show();
    } else if (m_blurred) {
        delete m_blurred;
        m_blurred = nullptr;
    }
    update();
}

void RVBlurView::setBackgroundColor(const QColor& color)
{
    if (color != m_background) {
        m_background = color;
        update();
    }
}

void RVBlurView::setBorderColor(const QColor& color)
{
    if (color != m_border) {
        m_border = color;
        update();
    }
}

void RVBlurView::setRoundedCorners(std::uint64_t corners)
{
    if (corners != m_corners) {
        m_corners = corners;
        update();
    }
}

namespace {
QPainterPath roundedPath(const QRectF& r, double radius, std::uint64_t corners)
{
    QPainterPath path;
    // A corner without its bit gets radius 0, and its curve shrinks to the corner point, leaving
    // it square. With corners 3 and radius 10 on a 100 x 40 rectangle, the path starts at (10, 0),
    // curves to (100, 10) and keeps both bottom corners sharp.
    auto rr = [&](std::uint64_t bit) { return (corners & bit) ? radius : 0.0; };
    const double tl = rr(1), tr = rr(2), bl = rr(4), br = rr(8);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + tr));
    path.lineTo(r.right(), r.bottom() - br);
    path.quadTo(r.bottomRight(), QPointF(r.right() - br, r.bottom()));
    path.lineTo(r.left() + bl, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - bl));
    path.lineTo(r.left(), r.top() + tl);
    path.quadTo(r.topLeft(), QPointF(r.left() + tl, r.top()));
    path.closeSubpath();
    return path;
}
}

void RVBlurView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The class has no resize handler, so the backdrop's size is matched to the view here.
    if (m_blurred)
        m_blurred->setGeometry(rect());
    // The colours start out invalid, which means that the fill or the border is left out until one
    // is set.
    if (m_background.isValid())
        painter.fillPath(roundedPath(rect(), 10, m_corners), m_background);
    if (m_border.isValid()) {
        QPen pen(m_border, 1);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPath(roundedPath(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 15, m_corners));
    }
}

RVArrowCursorView::RVArrowCursorView(QWidget* parent) : QWidget(parent)
{
    // Children that set a cursor of their own keep it; everything else shows the arrow.
    setCursor(Qt::ArrowCursor);
}

RVUIImageView::RVUIImageView(QWidget* parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void RVUIImageView::setImageResizesView(bool resizes)
{
    if (resizes == m_resizes)
        return;
    m_resizes = resizes;
    // Makes the layout ask for sizeHint again, since its answer depends on this flag.
    updateGeometry();
}

void RVUIImageView::setPassesTouchesThrough(bool passes)
{
    m_passes = passes;
    // Passing through: clicks reach the views behind; otherwise the view swallows them.
    setAttribute(Qt::WA_TransparentForMouseEvents, passes);
}

void RVUIImageView::setImage(const QImage& image)
{
    m_image = image;
    setPixmap(QPixmap::fromImage(image));
    updateGeometry();
}

QSize RVUIImageView::sizeHint() const
{
    // Without the flag, or without an image, the label's own hint applies.
    return m_resizes && !m_image.isNull() ? m_image.size() : QLabel::sizeHint();
}
