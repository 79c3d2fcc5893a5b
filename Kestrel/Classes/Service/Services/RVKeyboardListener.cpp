#include "RVKeyboardListener.h"

#include "Service/Protocols/RVAppStateNotifications.h"

#include "RVServices/RVSApplication.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {
// Held according to the keyboard's modifiers, though no press of it was seen.
constexpr std::uint64_t kUnseenOptionKey = ~std::uint64_t(0);
} // namespace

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
        setOptionKeyPressed(event.type() == QEvent::KeyPress && others == Qt::NoModifier);
        return;
    }
    const std::uint64_t key = event.nativeVirtualKey() ? event.nativeVirtualKey() : event.nativeScanCode();
    if (event.type() == QEvent::KeyPress) {
        m_heldOptionKeys.insert(key);
    } else {
        m_heldOptionKeys.remove(key);
        // A key whose press came before the listener was watching.
        m_heldOptionKeys.remove(kUnseenOptionKey);
    }
    setOptionKeyPressed(!m_heldOptionKeys.isEmpty());
}

void RVKeyboardListener::resynchronize()
{
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier))
        m_heldOptionKeys.clear();
    else if (m_heldOptionKeys.isEmpty())
        m_heldOptionKeys.insert(kUnseenOptionKey);
    setOptionKeyPressed(!m_heldOptionKeys.isEmpty());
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
        if (watched == QCoreApplication::instance())
            resynchronize();
        break;
    case QEvent::WindowActivate:
        if (watched->isWindowType())
            resynchronize();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
