/*
 * Supplies the shared parts of the option bars: a label that turns horizontal drags into value
 * changes, a holder that hides its content when space runs out, and helpers that make strips,
 * buttons and captions. In the label, the last pointer position doubles as the sign that a drag is
 * running: a press sets it, moves update it and a release clears it. The helpers keep no state,
 * and the widgets they make belong to the parent passed in.
 */
#include "RVOptionBarKit.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QTimer>

RVFineTuneTextField::RVFineTuneTextField(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setStyleSheet(QStringLiteral("color: #9f9f9f;"));
    setCursor(Qt::SizeHorCursor);
}

void RVFineTuneTextField::setCustomCursor(const QCursor& cursor)
{
    m_customCursor = cursor;
    applyCursor();
}

void RVFineTuneTextField::setCustomCursorEnabled(bool enabled)
{
    m_customCursorEnabled = enabled;
    applyCursor();
}

// The custom cursor shows only during a drag, and only if one is set and enabled. A press does not
// call this, so the cursor normally changes with the first move.
void RVFineTuneTextField::applyCursor()
{
    if (m_customCursor && m_customCursorEnabled && m_lastX)
        setCursor(*m_customCursor);
    else
        setCursor(Qt::SizeHorCursor);
}

void RVFineTuneTextField::dragBy(double delta)
{
    if (!isEnabled() || delta == 0)
        return;
    if (m_handler)
        m_handler(delta);
}

void RVFineTuneTextField::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled()) {
        // An ignored press goes on to the parent widget, and as no position is stored, the moves
        // that follow do nothing.
        event->ignore();
        return;
    }
    m_lastX = event->position().x();
    event->accept();
}

void RVFineTuneTextField::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_lastX)
        return;
    const double x = event->position().x();
    // Each move reports the distance since the previous one, not since the press: pressed at 10,
    // moves to 13 and then 11 report 3 and -2.
    const double delta = x - *m_lastX;
    m_lastX = x;
    dragBy(delta);
    applyCursor();
}

void RVFineTuneTextField::mouseReleaseEvent(QMouseEvent*)
{
    m_lastX.reset();
    applyCursor();
}

RVAutohideView::RVAutohideView(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    // The content must not be null. It is placed by hand in validateVisibility(), as this view has
    // no layout.
    content->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize RVAutohideView::sizeHint() const
{
    return m_content->sizeHint().expandedTo(m_content->minimumSize());
}

double RVAutohideView::widthToHide() const
{
    return sizeHint().width();
}

void RVAutohideView::validateVisibility()
{
    const bool fits = width() >= widthToHide();
    const QSize size = sizeHint();
    // The content keeps its preferred size and is centred vertically: 26 high in a view 34 high,
    // it starts at 4.
    m_content->setGeometry(0, (height() - size.height()) / 2, size.width(), size.height());
    // Just the content is hidden. The view itself stays in the layout and keeps getting resize
    // events, which bring the content back once there is room.
    m_content->setVisible(fits);
}

void RVAutohideView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    validateVisibility();
}

namespace RVOptionBarKit {

QWidget* makeStrip(QWidget* parent, QHBoxLayout** layout)
{
    auto* strip = new QWidget(parent);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(6);
    // The caller may pass null when it does not need the row.
    if (layout)
        *layout = row;
    return strip;
}

RVAbstractButton* makeButton(const QString& title, const QString& objectName, QWidget* parent)
{
    auto* button = new RVAbstractButton(parent);
    button->setText(RVSLocalization::localizedStringForKey(title, QString()));
    button->setObjectName(objectName);
    button->setMinimumHeight(26);
    // The hint is read after the text is set, so that it can take the title into account; 32 is
    // the least width for short titles.
    button->setMinimumWidth(std::max(32, button->sizeHint().width()));
    button->setBackgroundColor(QColor(255, 255, 255, 14));
    return button;
}

QLabel* makeCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(RVSLocalization::localizedStringForKey(text, QString()), parent);
    label->setStyleSheet(QStringLiteral("color: #9f9f9f;"));
    return label;
}

void makePushToggle(RVAbstractButton* button)
{
    // Connected first, so the handlers connected later see the new state.
    QObject::connect(button, &QAbstractButton::clicked, button, [button] { button->setPushed(!button->pushed()); });
}

void logControlBoxesWhenShown(QWidget* bar, const QString& prefix)
{
    // The bar is the timer's context object, so nothing runs if it is destroyed within the 500
    // milliseconds.
    QTimer::singleShot(500, bar, [bar, prefix] {
        QStringList boxes;
        for (QWidget* w : bar->findChildren<QWidget*>())
            if (!w->objectName().isEmpty() && w->isVisible()) {
                const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
                boxes << QStringLiteral("%1 [%2,%3 %4x%5]").arg(w->objectName()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            }
        RV_LOG_DEBUG(prefix + QStringLiteral(": ") + boxes.join(QStringLiteral("; ")));
    });
}

} // namespace RVOptionBarKit
