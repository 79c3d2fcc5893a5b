/*
 * Filters a widget's paint events and compares its box in global coordinates with the last one
 * logged.
 */
#include "Controllers/RVOutlineFooterViewController/RVShownBoxLog.h"

#include "RVFoundation/RVLog.h"

#include <QEvent>
#include <QWidget>

RVShownBoxLog::RVShownBoxLog(QWidget* widget, const QString& prefix, const QString& name)
    : QObject(widget), m_prefix(prefix), m_name(name)
{
    // The widget is also the QObject parent, so the filter is deleted with it and watch() need not
    // keep the pointer.
    widget->installEventFilter(this);
}

void RVShownBoxLog::watch(QWidget* widget, const QString& prefix, const QString& name)
{
    if (widget)
        new RVShownBoxLog(widget, prefix, name);
}

bool RVShownBoxLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        auto* widget = static_cast<QWidget*>(watched);
        const QRect box(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        // m_last starts as a null rectangle, so the first paint of a non-empty widget is logged;
        // repaints in place are not.
        if (box != m_last) {
            m_last = box;
            RV_LOG_DEBUG(QStringLiteral("%1%2 [%3,%4 %5x%6]")
                             .arg(m_prefix, m_name)
                             .arg(box.x())
                             .arg(box.y())
                             .arg(box.width())
                             .arg(box.height()));
        }
    }
    return QObject::eventFilter(watched, event);
}
