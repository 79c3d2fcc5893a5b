/*
 * Paints a two-colour strip through one static routine, so the widget's own paintEvent() and a
 * caller holding another painter get the same picture.
 */
#include "Controllers/CustomEffectViewControllers/Toning/GradientView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

GradientView::GradientView(QWidget* parent)
    : QWidget(parent)
{
}

void GradientView::setTopColor(const QColor& color)
{
    if (color == m_topColor)
        return;
    m_topColor = color;
    update();
}

void GradientView::setBottomColor(const QColor& color)
{
    if (color == m_bottomColor)
        return;
    m_bottomColor = color;
    update();
}

void GradientView::draw(QPainter& painter, const QRectF& rect, const QColor& top, const QColor& bottom, double borderWidth,
                        double cornerRadius, const QColor& borderColor)
{
    // The painter may be the caller's, so the hint and the clip set below are undone by restore().
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, borderColor);
    // With a border of 1, a 60 by 14 rect leaves a 58 by 12 area starting at (1, 1).
    const QRectF inner = rect.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth);
    QPainterPath clip;
    clip.addRoundedRect(inner, cornerRadius, cornerRadius);
    // Clipping starts after the border fill, so the border colour stays visible outside the
    // rounded corners.
    painter.setClipPath(clip);
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    gradient.setColorAt(0, top.isValid() ? top : QColor(Qt::gray));
    gradient.setColorAt(1, bottom.isValid() ? bottom : QColor(Qt::gray));
    painter.fillRect(inner, gradient);
    painter.restore();
}

void GradientView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    draw(painter, QRectF(rect()), m_topColor, m_bottomColor, m_borderWidth, m_cornerRadius, m_borderColor);
}
