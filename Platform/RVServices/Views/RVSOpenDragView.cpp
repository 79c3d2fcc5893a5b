/*
 * Accepts drops of local files and draws a dashed frame while an accepted drag is over it.
 * dragEnterEvent() filters the URLs and lets the delegate refuse the list; dropEvent() repeats
 * both checks before it hands the list over.
 */
#include "RVServices/Views/RVSOpenDragView.h"

#include "RVFoundation/RVLocalFileName.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

RVSOpenDragView::RVSOpenDragView(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
}

QList<QUrl> RVSOpenDragView::fileURLs(const QList<QUrl>& urls)
{
    QList<QUrl> files;
    // A drag with one file and one web address gives a list of one.
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            files.append(RVLocalFileName::reachableUrl(url));
    return files;
}

void RVSOpenDragView::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = fileURLs(event->mimeData()->urls());
    // Returning without accepting refuses the drag, so Qt sends no drop for it.
    if (urls.isEmpty() || (m_delegate && !m_delegate->openDragViewValidateURLs(this, urls)))
        return;
    m_highlighted = true;
    update();
    event->acceptProposedAction();
}

void RVSOpenDragView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_highlighted = false;
    update();
}

void RVSOpenDragView::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight is cleared here too, even if
    // the list is then refused.
    m_highlighted = false;
    update();
    const QList<QUrl> urls = fileURLs(event->mimeData()->urls());
    if (urls.isEmpty() || !m_delegate || !m_delegate->openDragViewValidateURLs(this, urls))
        return;
    event->acceptProposedAction();
    m_delegate->openDragView(this, urls);
}

void RVSOpenDragView::paintEvent(QPaintEvent*)
{
    if (!m_highlighted)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(0xfd, 0xb8, 0x41), 2, Qt::DashLine));
    // The inset keeps the 2 pixel pen from being cut off at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
}
