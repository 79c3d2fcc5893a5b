/*
 * Paints a row of labelled segments and turns a left click into a selection. Painting and hit
 * testing both take their geometry from rectForSegment(), so the segment drawn under the pointer
 * is the one chosen. The selected index is -1 when there is none, and the action handler runs for
 * clicks alone.
 */
#include "RVServices/Views/RVSSegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

RVSSegmentedControl::RVSSegmentedControl(QWidget* parent) : QWidget(parent), textColor(180, 180, 180) {}

void RVSSegmentedControl::setSegments(const QStringList& labels)
{
    m_labels = labels;
    // An index that still fits is kept, even if its label has changed.
    if (m_selected >= m_labels.size())
        m_selected = -1;
    updateGeometry();
    update();
}

void RVSSegmentedControl::setSelectedSegment(int segment)
{
    m_selected = (segment >= 0 && segment < m_labels.size()) ? segment : -1;
    update();
}

QSize RVSSegmentedControl::sizeHint() const
{
    int widest = 20;
    for (const QString& label : m_labels)
        widest = qMax(widest, fontMetrics().horizontalAdvance(label) + 16);
    return QSize(widest * qMax<int>(1, int(m_labels.size())), fontMetrics().height() + 8);
}

QRect RVSSegmentedControl::rectForSegment(int segment) const
{
    if (segment < 0 || segment >= m_labels.size())
        return {};
    const int n = int(m_labels.size());
    // Multiplying before dividing spreads the leftover pixels: width 100 with three segments gives
    // edges 0, 33, 66 and 100, so neighbours meet without gaps.
    const int left = width() * segment / n;
    const int right = width() * (segment + 1) / n;
    return QRect(left, 0, right - left, height());
}

void RVSSegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.setClipPath(outline);
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRect r = rectForSegment(i);
        painter.fillRect(r, i == m_selected ? selectedButtonColor : buttonDefaultColor);
        painter.setPen(i == m_selected ? selectedTextColor : textColor);
        painter.drawText(r, Qt::AlignCenter, m_labels[i]);
        if (i > 0) {
            painter.setPen(borderColor);
            painter.drawLine(r.topLeft(), r.bottomLeft());
        }
    }
    // The clip follows the middle of the border line; left on, it would cut off the line's outer
    // half.
    painter.setClipping(false);
    painter.setPen(borderColor);
    painter.drawPath(outline);
}

void RVSSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (rectForSegment(i).contains(event->position().toPoint())) {
            if (i != m_selected) {
                // Stored before the handler runs, so that a handler asking for selectedSegment()
                // gets the new one.
                m_selected = i;
                update();
                if (m_action)
                    m_action(i);
            }
            return;
        }
    }
}
