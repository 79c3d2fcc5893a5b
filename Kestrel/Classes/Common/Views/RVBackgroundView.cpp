/*
 * Paints a layered background and turns mouse input into right-click signals or window moves.
 * Setters store a value and most ask for a repaint; the painting then goes from the back to the
 * front: colour or pattern, frame, image, gradient. Images given by name are looked up in the
 * bundle while painting.
 */
#include "Common/Views/RVBackgroundView.h"

#include "RVFoundation/RVBundle.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
// A name without a suffix is looked up as a png; "paper.jpg" is looked up as it stands. An unknown
// name gives a null image.
QImage namedImage(const QString& name)
{
    const QString path = RVBundle::pathForResource(name, QFileInfo(name).suffix().isEmpty() ? QStringLiteral("png") : QString());
    return path.isEmpty() ? QImage() : QImage(path);
}
}

RVBackgroundView::RVBackgroundView(QWidget* parent) : QWidget(parent) {}

void RVBackgroundView::setBackgroundColor(const QColor& color)
{
    m_color = color;
    update();
}

void RVBackgroundView::setBackgroundImage(const QImage& image)
{
    if (image == m_image)
        return;
    m_image = image;
    update();
}

void RVBackgroundView::setPatternImageName(const QString& name)
{
    if (name == m_patternName)
        return;
    m_patternName = name;
    update();
}

void RVBackgroundView::setDrawsSelectionFrame(bool draws)
{
    m_drawsSelectionFrame = draws;
    update();
}

void RVBackgroundView::setApplyGradient(bool value)
{
    m_applyGradient = value;
    update();
}

void RVBackgroundView::setContentMode(int mode)
{
    if (mode == m_contentMode)
        return;
    m_contentMode = mode;
    // The signal is sent even without an image, while the repaint is needed only when there is one
    // to place.
    emit contentModeChanged(mode);
    if (!m_image.isNull())
        update();
}

// Fit takes the smaller scale and Fill the larger. A 200 x 100 image in 400 x 400 has ratios 2 and
// 4: Fit gives 400 x 200 at (0, 100), Fill gives 800 x 400 at (-200, 0). Any other mode, or an
// image with an empty side, takes the full bounds. Only the origin is rounded.
QRectF RVBackgroundView::imageRect(const QSizeF& image, const QSizeF& bounds, int mode)
{
    QSizeF size = bounds;
    if ((mode == AspectFit || mode == AspectFill) && image.width() > 0 && image.height() > 0) {
        double wr = bounds.width() / image.width();
        const double hr = bounds.height() / image.height();
        if (std::isnan(wr))
            wr = hr;
        const double scale = mode == AspectFit ? std::min(wr, hr) : std::max(wr, hr);
        size = image * scale;
    }
    return QRectF(std::round((bounds.width() - size.width()) * 0.5), std::round((bounds.height() - size.height()) * 0.5),
                  size.width(), size.height());
}

void RVBackgroundView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    // A valid colour wins over the pattern, which is then not even loaded.
    if (!m_color.isValid() && !m_patternName.isEmpty()) {
        const QImage pattern = namedImage(m_patternName);
        if (!pattern.isNull()) {
            if (m_drawPatternToImage) {
                QImage tile(size(), QImage::Format_ARGB32_Premultiplied);
                tile.fill(Qt::transparent);
                QPainter(&tile).fillRect(tile.rect(), QBrush(pattern));
                painter.drawImage(bounds, tile);
            } else {
                painter.fillRect(event->rect(), QBrush(pattern));
            }
        }
    }
    if (m_color.isValid())
        painter.fillRect(event->rect(), m_color);
    if (m_drawsSelectionFrame) {
        painter.setPen(QPen(QColor::fromRgbF(201 / 255.0f, 174 / 255.0f, 110 / 255.0f, 1), 1));
        // The half-pixel inset centres the one-pixel pen inside the edge pixels, so the frame is
        // not cut off at the border.
        painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    // The loaded image is kept in m_image, so later paints skip the lookup.
    if (m_image.isNull() && !m_imageName.isEmpty())
        m_image = namedImage(m_imageName);
    if (m_image.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF target = imageRect(QSizeF(m_image.size()), bounds.size(), m_contentMode);
    painter.drawImage(target, m_image);
    // The gradient covers the image's rectangle, not the whole view, so with Fit the bars beside
    // the image stay undarkened.
    if (m_applyGradient) {
        // Black at the bottom fading to clear at the top.
        QLinearGradient gradient(target.bottomLeft(), target.topLeft());
        gradient.setColorAt(0, QColor(0, 0, 0, int(0.65 * 255)));
        gradient.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(target, gradient);
    }
}

void RVBackgroundView::mousePressEvent(QMouseEvent* event)
{
    // Both right-click forms return before m_grab is set, so they do not start a window drag.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        emit rightMouseDown(event->position());
        return;
    }
    if (event->button() == Qt::RightButton) {
        emit rightMouseDown(event->position());
        return;
    }
    // Measured from the frame's corner because move() places the frame. Pressed at (500, 300) with
    // the frame at (400, 250), the grab is (100, 50); dragging to (520, 310) moves the window to
    // (420, 260).
    m_grab = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    QWidget::mousePressEvent(event);
}

void RVBackgroundView::mouseMoveEvent(QMouseEvent* event)
{
    // A view that is itself the top-level window is not moved.
    if (m_canMoveWindow && (event->buttons() & Qt::LeftButton) && window() != this)
        window()->move(event->globalPosition().toPoint() - m_grab);
    QWidget::mouseMoveEvent(event);
}
