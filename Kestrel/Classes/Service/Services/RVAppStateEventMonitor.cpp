#include "RVAppStateEventMonitor.h"

#include "RVAppStateService.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTabletEvent>

RVAppStateEventMonitor::RVAppStateEventMonitor(RVAppStateService* appState) : m_appState(appState)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

RVAppStateEventMonitor::~RVAppStateEventMonitor()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

static bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

bool RVAppStateEventMonitor::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees an event again for each widget it propagates to; a key event is taken once,
    // where the platform delivers it (the window), and proximity where Qt sends it (application or window).
    if (!watched->isWindowType() && watched != QCoreApplication::instance())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key()) && !key->isAutoRepeat())
            m_appState->flagsChanged(*key);
        break;
    }
    case QEvent::TabletEnterProximity:
    case QEvent::TabletLeaveProximity:
        m_appState->proximityChanged(*static_cast<QTabletEvent*>(event));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
