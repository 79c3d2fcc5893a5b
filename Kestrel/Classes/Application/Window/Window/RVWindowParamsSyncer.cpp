#include "RVWindowParamsSyncer.h"

#include "RVWindow.h"

#include "Application/Protocols/RVDocumentNotification.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace {
// How much of the top of a frame must be on a screen for the user to reach the title bar.
constexpr int kReachableStrip = 40;
}

RVWindowParamsSyncer::RVWindowParamsSyncer(RVWindow* window) : QObject(window), m_window(window)
{
    if (!m_window)
        return;
    connect(m_window, &RVWindow::willClose, this, &RVWindowParamsSyncer::windowWillClose);
    m_window->installEventFilter(this);
    QPointer<RVWindowParamsSyncer> self(this);
    m_documentDidLoad = RVNotificationCenter::defaultCenter().observe(kRVDocumentDidLoad, nullptr, [self](const RVNotification& n) {
        // The first load of any document; from then on activation saves the frame.
        if (!self || !n.sender)
            return;
        self->m_savesOnActivation = true;
        self->m_documentDidLoad = {};
    });
    restoreWindowState();
}

RVWindowParamsSyncer::~RVWindowParamsSyncer() = default;

bool RVWindowParamsSyncer::isOnScreens(const QRect& frame, const QList<QRect>& screens)
{
    if (frame.isEmpty())
        return false;
    const QRect strip(frame.topLeft(), QSize(frame.width(), std::min(frame.height(), kReachableStrip)));
    for (const QRect& screen : screens) {
        const QRect shared = screen.intersected(strip);
        if (shared.width() >= std::min(strip.width(), kReachableStrip) && shared.height() >= std::min(strip.height(), 1))
            return true;
    }
    return false;
}

void RVWindowParamsSyncer::restoreWindowState()
{
    if (!m_window)
        return;
    auto& defaults = RVUserDefaults::standard();
    if (!defaults.boolForKey(kRVFirstLaunchKey)) {
        m_window->locateDefault();
        defaults.setValue(kRVFirstLaunchKey, true);
        defaults.synchronize();
        return;
    }
    const QRect frame = RVWindow::rectFromString(defaults.stringForKey(kRVWindowSizeBeforeCloseKey));
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    // A frame left on a screen that is gone would open the window out of reach.
    if (isOnScreens(frame, screens))
        m_window->setGeometry(frame);
    else
        m_window->locateDefault();
}

void RVWindowParamsSyncer::windowWillClose()
{
    if (!m_window)
        return;
    RVUserDefaults::standard().setValue(kRVWindowSizeBeforeCloseKey, RVWindow::stringFromRect(m_window->geometry()));
    RVUserDefaults::standard().synchronize();
}

bool RVWindowParamsSyncer::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: a window being destroyed still sends events, and is no longer an RVWindow.
    if (event->type() == QEvent::WindowActivate && m_savesOnActivation && watched == m_window)
        m_window->saveInfo();
    return QObject::eventFilter(watched, event);
}
