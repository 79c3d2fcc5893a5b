#include "RVKeyboardListener.h"

#include "Service/Protocols/RVAppStateNotifications.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSApplication.h"

#include <QGuiApplication>
#include <QKeyEvent>

RVKeyboardListener& RVKeyboardListener::sharedInstance()
{
    static RVKeyboardListener* listener = new RVKeyboardListener;
    return *listener;
}

RVKeyboardListener::RVKeyboardListener()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
    m_transitEnd = RVNotificationCenter::defaultCenter().observe(kRVTransitEndNotification, nullptr,
                                                                 [this](const RVNotification&) { resynchronize(); });
}

RVKeyboardListener::~RVKeyboardListener()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void RVKeyboardListener::setOptionKeyPressed(bool pressed)
{
    if (m_optionKeyPressed.exchange(pressed) == pressed)
        return;
    RV_LOG_DEBUG(pressed ? QStringLiteral("Option key down") : QStringLiteral("Option key up"));
    RVNotificationCenter::defaultCenter().postOnMainThread(kOptionKeyDidChangeStateNotification, this,
                                                           {{kOptionKeyDidChangeStateKey, pressed}});
}

void RVKeyboardListener::optionKeyEvent(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return;
    if (RVSApplication::launchMode() == RVLaunchModePhotosExtension) {
        // Option alone counts; with any other modifier it does not.
        const Qt::KeyboardModifiers others = event.modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier);
        m_keySeen = true;
        setOptionKeyPressed(event.type() == QEvent::KeyPress && others == Qt::NoModifier);
        return;
    }
    // As the keyboard reports each key: a press of either Option key is down, a release of either
    // is up, though the other may still be held.
    m_keySeen = true;
    setOptionKeyPressed(event.type() == QEvent::KeyPress);
}

void RVKeyboardListener::resynchronize()
{
    // A release while another application had the focus was never seen; a press is taken from the
    // keyboard only when no key of its own was seen since the window came forward.
    const bool held = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    if (!held)
        setOptionKeyPressed(false);
    else if (!m_keySeen)
        setOptionKeyPressed(true);
}

bool RVKeyboardListener::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Taken once, where the platform delivers it (the window).
        if (watched->isWindowType() && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt)
            optionKeyEvent(*static_cast<QKeyEvent*>(event));
        break;
    case QEvent::ApplicationStateChange:
        if (watched == QCoreApplication::instance()) {
            m_keySeen = false;
            resynchronize();
        }
        break;
    case QEvent::WindowActivate:
        if (watched->isWindowType()) {
            m_keySeen = false;
            resynchronize();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
