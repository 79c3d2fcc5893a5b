/*
 * Covers a host widget with a translucent black sheet and keeps a content widget centred on it.
 * showInWindow() makes the host the parent and filters its events, so a host resize resizes the
 * cover, whose own resize event then centres the content again. dismiss() drops the filter and
 * hides the cover, which stays a child of the host.
 */
#include "RVServices/Views/RVAbstractDimmWindow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

RVAbstractDimmWindow::RVAbstractDimmWindow(QWidget* parent) : QWidget(parent)
{
    hide();
}

void RVAbstractDimmWindow::setDimAlpha(double alpha)
{
    m_alpha = qBound(0.0, alpha, 1.0);
    update();
}

void RVAbstractDimmWindow::setContentView(QWidget* content)
{
    m_content = content;
    if (content) {
        content->setParent(this);
        content->show();
        centreContent();
    }
}

void RVAbstractDimmWindow::showInWindow(QWidget* window)
{
    if (!window)
        return;
    // The former host loses the filter before the parent changes; afterwards it could no longer be
    // reached through parentWidget().
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    // setParent() leaves a widget hidden, so show() has to come after it.
    setParent(window);
    window->installEventFilter(this);
    setGeometry(window->rect());
    show();
    raise();
}

void RVAbstractDimmWindow::dismiss()
{
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
}

void RVAbstractDimmWindow::centreContent()
{
    if (!m_content)
        return;
    // An empty size falls back to the size hint. A 300x200 content on an 800x600 cover lands at
    // (250, 200).
    const QSize size = m_content->size().isEmpty() ? m_content->sizeHint() : m_content->size();
    m_content->setGeometry(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size));
}

void RVAbstractDimmWindow::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor::fromRgbF(0, 0, 0, float(m_alpha)));
}

void RVAbstractDimmWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centreContent();
}

bool RVAbstractDimmWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void RVAbstractDimmWindow::mousePressEvent(QMouseEvent* event)
{
    event->accept();   // the dimmed window behind takes no clicks
}
