/*
 * Runs a document window: key routing, tab groups, full screen and the remembered frame. Each
 * window installs itself as an event filter on the application, so keys pass through eventFilter()
 * before the focused widget and are offered in turn to the window, the document's key table and
 * the Escape handling. Windows merged as tabs share one RVWindowTabGroup, and each draws its own
 * copy of the tab bar. The document is reached through a weakly held model and may be absent at
 * any call. The frame and the tab-bar state persist in the user defaults.
 */
#include "Window/RVWindow.h"

#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Support/RVWindowEnvironment.h"

#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTextEdit>

namespace {
constexpr std::int64_t kToggleImageFullScreenMark = 131;
constexpr std::uint16_t kBackslash = 92;
} // namespace

int RVWindow::s_presentationOptions = RVPresentationDefault;

// Held jointly by its member windows through m_tabGroup and owning none of them. The guarded
// pointers turn null when a window is destroyed, so readers skip or purge null entries.
struct RVWindowTabGroup {
    QList<QPointer<RVWindow>> windows;
    QPointer<RVWindow> selected;
};

RVWindow::RVWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("RVWindow"));
    // This minimum is also the base of the default frame and the limit that shouldSaveFrame()
    // tests against.
    setMinimumSize(900, 600);
    m_tabBar = new QTabBar(this);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setVisible(false);
    connect(m_tabBar, &QTabBar::tabBarClicked, this, [this](int index) {
        const QList<RVWindow*> windows = tabbedWindows();
        // Qt reports -1 for a click beside the tabs.
        if (index >= 0 && index < windows.size())
            selectTab(windows[index]);
    });
    // Every member's bar lists all the titles, so one new title means refreshing them all.
    connect(this, &QWidget::windowTitleChanged, this, [this] {
        for (RVWindow* window : tabbedWindows())
            window->refreshTabBar();
    });
    // Key routing sees the keys of every widget of this window first.
    qApp->installEventFilter(this);
    // Documents of a plug-in host never merge into tabs; one window holds one document.
    m_tabbingMode = RVWindowEnvironment::shared().documentCount() < 2 ? RVWindowTabbingMode::Disallowed
                                                                       : RVWindowTabbingMode::Preferred;
    if (RVWindowEnvironment::shared().launchMode() == RVLaunchModePlugin)
        m_tabbingMode = RVWindowTabbingMode::Disallowed;
}

// The filter is removed first, because leaving the group can show the next tab, and its events
// would otherwise pass through a window being destroyed.
RVWindow::~RVWindow()
{
    qApp->removeEventFilter(this);
    leaveTabGroup();
}

// Looked up on each call because the window does not keep its model alive; callers test for null.
std::shared_ptr<RVWindowDocumentProtocol> RVWindow::document() const
{
    return RVWindowDocument(m_mainModel.lock());
}

void RVWindow::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (m_mainModel.lock() == model)
        return;
    // The old registration goes before the new model is looked at, so a model without a document
    // or state leaves the window observing nothing.
    m_transitEnd.reset();
    m_mainModel = model;
    if (const auto doc = document(); doc && doc->applicationState())
        m_transitEnd = RVNotificationCenter::defaultCenter().observe(kRVTransitEndNotification, doc->applicationState().get(),
                                                                     [this](const RVNotification&) { appTransitEnd(); });
}

// Tabs

int RVWindow::tabbedWindowCount() const
{
    const int windows = int(tabbedWindows().size());
    // A lone window counts as 1 with its bar shown and 0 without; two grouped windows count as 2
    // either way. tabBarVisibility() relies on this difference.
    return (m_tabBarShown || windows > 1) ? windows : 0;
}

QList<RVWindow*> RVWindow::tabbedWindows() const
{
    if (!m_tabGroup)
        return {const_cast<RVWindow*>(this)};
    QList<RVWindow*> windows;
    for (const QPointer<RVWindow>& window : m_tabGroup->windows)
        if (window)
            windows.append(window);
    return windows;
}

void RVWindow::addTabbedWindow(RVWindow* window)
{
    if (!window || window == this || (m_tabGroup && m_tabGroup == window->m_tabGroup))
        return;
    // The receiver founds the group as its selected tab, so the selectTab() below has a previous
    // window to take the frame and visibility from.
    if (!m_tabGroup) {
        m_tabGroup = std::make_shared<RVWindowTabGroup>();
        m_tabGroup->windows = {this};
        m_tabGroup->selected = this;
    }
    // The newcomer must quit its old group first, or that group would go on listing it.
    window->leaveTabGroup();
    window->m_tabGroup = m_tabGroup;
    m_tabGroup->windows.append(window);
    selectTab(window);
    RV_LOG_DEBUG(QStringLiteral("window tabs: %1").arg(m_tabGroup->windows.size()));
}

void RVWindow::selectTab(RVWindow* window)
{
    if (!m_tabGroup || !m_tabGroup->windows.contains(window))
        return;
    // Frame and visibility are read from the outgoing tab before the selection changes, so the new
    // tab appears in the same place and a hidden group stays hidden. With no previous tab the
    // window keeps its own frame and is shown.
    const QPointer<RVWindow> previous = m_tabGroup->selected;
    const QRect frame = previous ? previous->geometry() : window->geometry();
    const bool shown = !previous || previous->isVisible();
    m_tabGroup->selected = window;
    window->setGeometry(frame);
    for (RVWindow* member : tabbedWindows()) {
        if (member != window)
            member->hide();
        member->refreshTabBar();
    }
    if (shown) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void RVWindow::leaveTabGroup()
{
    if (!m_tabGroup)
        return;
    // Moving the pointer out makes this window ungrouped at once, while the local copy keeps the
    // group alive for the rest of the method.
    const std::shared_ptr<RVWindowTabGroup> group = std::move(m_tabGroup);
    group->windows.removeAll(QPointer<RVWindow>(this));
    group->windows.removeAll(QPointer<RVWindow>());
    if (group->windows.isEmpty())
        return;
    RVWindow* next = group->windows.first();
    if (group->selected == this || !group->selected) {
        // Clearing the selection makes selectTab() show the next window even if this one is
        // hidden. In closeEvent() this window can still be visible, and the next tab then takes
        // over its frame.
        group->selected = nullptr;
        next->selectTab(next);
        if (isVisible())
            next->setGeometry(geometry());
    }
    for (const QPointer<RVWindow>& member : group->windows)
        member->refreshTabBar();
}

void RVWindow::refreshTabBar()
{
    const QList<RVWindow*> windows = tabbedWindows();
    // Rebuilding shifts the bar's current index, and blocking the signals keeps those steps from
    // listeners. Each bar marks its own window, which also undoes the index change Qt makes when
    // another tab is clicked.
    const QSignalBlocker blocker(m_tabBar);
    while (m_tabBar->count() > 0)
        m_tabBar->removeTab(0);
    for (RVWindow* window : windows)
        m_tabBar->addTab(window->windowTitle());
    m_tabBar->setCurrentIndex(int(windows.indexOf(this)));
    m_tabBar->setVisible(m_tabBarShown || windows.size() > 1);
}

void RVWindow::toggleTabBar(bool fromMenu)
{
    // Several tabs keep the bar: it cannot be hidden then.
    if (!(m_tabBarShown && tabbedWindows().size() > 1))
        m_tabBarShown = !m_tabBarShown;
    refreshTabBar();
    // Only a menu choice is stored. Full screen and appTransitEnd() pass false, so a temporary
    // hiding does not overwrite the user's preference.
    if (fromMenu) {
        RVUserDefaults::standard().setValue(kRVTabbarStateKey, tabbedWindowCount() > 0);
        RVUserDefaults::standard().synchronize();
    }
}

bool RVWindow::validateToggleTabBar() const
{
    const auto doc = document();
    const auto state = doc ? doc->applicationState() : nullptr;
    // With no document or state the toggle stays enabled.
    return !(state && state->isCurrentMode(modeArray({RVModeLoad, RVModeOnboarding, RVModeHDRMerge})));
}

void RVWindow::newWindowForTab()
{
    RVWindowEnvironment::shared().openDocumentInNewTab();
}

void RVWindow::appTransitEnd()
{
    const auto doc = document();
    const auto state = doc ? doc->applicationState() : nullptr;
    if (!state)
        return;
    // The saved bar returns only on the change out of Disallowed, so later transitions leave alone
    // a bar hidden in the meantime. Load mode sets Disallowed again, which arms the next restore.
    if (state->currentMode() == RVModeLoad) {
        m_tabbingMode = RVWindowTabbingMode::Disallowed;
    } else if (m_tabbingMode == RVWindowTabbingMode::Disallowed) {
        m_tabbingMode = RVWindowTabbingMode::Preferred;
        if (RVUserDefaults::standard().boolForKey(kRVTabbarStateKey) && !m_tabBarShown)
            toggleTabBar(false);
    }
}

// Keys

bool RVWindow::performKeyEquivalent(const QKeyEvent& event)
{
    const auto doc = document();
    const auto state = doc ? doc->applicationState() : nullptr;
    const RVUnicodeValues key = RVUnicodeService::sharedInstance().unicodeValuesForEvent(event);
    // Tested before the progress check, so a key the document does not allow ends image full
    // screen even with a progress sheet up, and that key is used up. doc is non-null here because
    // state came from it.
    if (state && state->isImageFullScreen() && !doc->imageFullScreenAllowsKey(key)) {
        state->setImageFullScreen(false);
        return true;
    }
    if (RVProgress::isProgressActive(this))
        return true;   // no key works while a progress sheet is up
    // This runs before the typing test in performKeyCommand(), so the document is offered Tab even
    // while a field has the focus.
    if (doc && key.character == RVKeyCharacterTab && doc->executeKey(key))
        return true;
    return false;
}

// A field being typed into keeps its own Return, Escape and Backspace.
static bool focusTakesTyping()
{
    // The test goes by widget type alone, so a read-only text view counts as well.
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
           qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
}

bool RVWindow::performKeyCommand(const QKeyEvent& event)
{
    if (focusTakesTyping())
        return false;
    const auto doc = document();
    return doc && doc->performKeyCommand(event);
}

bool RVWindow::keyUp(const QKeyEvent& event)
{
    const RVUnicodeValues key = RVUnicodeService::sharedInstance().unicodeValuesForEvent(event);
    const std::uint64_t modifiers = key.modifiers & (RVModifierShift | RVModifierControl | RVModifierOption |
                                                     RVModifierCommand);
    // With Shift, Control, Option or Command held, the release goes on to the widget. A bare
    // backslash is consumed even without a document.
    if (key.character != kBackslash || modifiers != 0)
        return false;
    if (const auto doc = document())
        doc->reactionMark(kToggleImageFullScreenMark);
    return true;
}

bool RVWindow::cancelOperation(const QKeyEvent& event)
{
    const auto doc = document();
    if (!doc)
        return false;
    const RVUnicodeValues key = RVUnicodeService::sharedInstance().unicodeValuesForEvent(event);
    // A zero mark triggers nothing, yet the key still counts as handled once there is a document.
    if (const std::int64_t mark = doc->markForKey(key))
        doc->reactionMark(mark);
    return true;
}

void RVWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && cancelOperation(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Every window's filter sees the events of the whole application; this keeps each to its own
// widgets. A dialog is its own window(), so its keys are not routed even when this window is its
// parent.
bool RVWindow::routesEventsOf(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == this;
}

bool RVWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (routesEventsOf(watched)) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (performKeyEquivalent(key))
                return true;
            if (performKeyCommand(key))
                return true;
            // A field answers Escape first (the catalogue's search closes it); what it leaves comes
            // back up to the window (keyPressEvent).
            if (key.key() == Qt::Key_Escape && !focusTakesTyping())
                return cancelOperation(key);
        }
        break;
    case QEvent::KeyRelease:
        // Auto-repeat sends releases as well, so without this test a held backslash would trigger
        // the toggle over and over.
        if (routesEventsOf(watched) && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
            return keyUp(static_cast<const QKeyEvent&>(*event));
        break;
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        // Pressure reaches the canvas only while no popover is up.
        if (m_interceptPressureEvents && routesEventsOf(watched))
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Full screen

void RVWindow::switchImageFullScreen()
{
    // m_cameFromFullScreen records that the window was in system full screen before the image was.
    // Such a window only hides its bars and later gets them back, staying in full screen
    // throughout. A normal window instead enters system full screen when image full screen starts,
    // and returns through showNormal() when it ends.
    const auto doc = document();
    const bool imageFullScreen = doc && doc->applicationState() && doc->applicationState()->isImageFullScreen();
    if (imageFullScreen && isSystemFullScreen()) {
        toolBarVisibility(false);
        m_cameFromFullScreen = true;
    } else if (!imageFullScreen && m_cameFromFullScreen) {
        toolBarVisibility(true);
        m_cameFromFullScreen = false;
    } else if (isSystemFullScreen()) {
        showNormal();
    } else {
        showFullScreen();
    }
}

void RVWindow::toolBarVisibility(bool visible)
{
    if (m_toolbarView)
        m_toolbarView->setVisible(visible);
    // The options are one static value, so the last window to change them decides for all.
    s_presentationOptions = visible ? RVPresentationAutoHideBars : RVPresentationHideBars;
    tabBarVisibility(visible);
}

void RVWindow::tabBarVisibility(bool visible)
{
    // The count picks the branch. A lone window with its bar shown (1) has it hidden and
    // m_cameFromTabBar set; the next call then finds 0 and brings the bar back. With two or more
    // tabs the bar cannot be hidden, so only the background image's name follows visible.
    const int tabbed = tabbedWindowCount();
    if (tabbed == 1) {
        m_cameFromTabBar = true;
        toggleTabBar(false);
    } else if (tabbed == 0) {
        if (m_cameFromTabBar) {
            m_cameFromTabBar = false;
            toggleTabBar(false);
        }
    } else {
        m_patternImageName = visible ? QStringLiteral("toolbar_top_back")
                                     : QStringLiteral("toolbar_top_back_without_separator");
    }
}

void RVWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            emit becameMain();
        else
            resignMainWindow();
    } else if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        // Maximising raises a state change too, so the old state is compared: fullScreenChanged
        // needs the full-screen flag itself to flip, and willMiniaturize fires only on the way
        // into the minimised state.
        if (old.testFlag(Qt::WindowFullScreen) != isSystemFullScreen())
            emit fullScreenChanged(isSystemFullScreen());
        if (isMinimized() && !old.testFlag(Qt::WindowMinimized))
            emit willMiniaturize();
    }
    QMainWindow::changeEvent(event);
}

void RVWindow::closeEvent(QCloseEvent* event)
{
    // The document is asked before anything changes, so a refusal leaves the window as it was. The
    // tab group is left last and only if the close was accepted, since leaving it brings the next
    // tab forward.
    if (const auto doc = document(); doc && !doc->windowShouldClose()) {
        RV_LOG_DEBUG(QStringLiteral("window %1 stays: its document refused to close").arg(windowTitle()));
        event->ignore();
        return;
    }
    RV_LOG_DEBUG(QStringLiteral("window %1 closes").arg(windowTitle()));
    closeWindow();
    emit willClose();
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        leaveTabGroup();
}

// Closes nothing itself: it only ends image full screen, for a closing window and for one that
// loses activation.
void RVWindow::closeWindow()
{
    if (const auto doc = document(); doc && doc->applicationState())
        doc->applicationState()->setImageFullScreen(false);
}

void RVWindow::resignMainWindow()
{
    closeWindow();
}

// Frame

QRect RVWindow::visibleScreenFrame() const
{
    // With no screen at all the result is an empty rectangle, which defaultFrame() and
    // locateDefault() check for.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

// QRect(100, 50, 1080, 720) becomes "{{100, 50}, {1080, 720}}", the form rectFromString() reads
// back.
QString RVWindow::stringFromRect(const QRect& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// The origin may be negative, as on a screen left of the primary one, but the size may not.
// Decimals are rounded: "{{-10.6, 20}, {900, 600.5}}" gives x -11, y 20, width 900 and height 601.
// Text of another form gives a null rectangle.
QRect RVWindow::rectFromString(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*\{\s*\{\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\}\s*,\s*\{\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    return QRect(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()),
                 qRound(match.captured(3).toDouble()), qRound(match.captured(4).toDouble()));
}

QRect RVWindow::cachedFrame()
{
    return rectFromString(RVUserDefaults::standard().stringForKey(kRVCachedWindowSizeKey));
}

void RVWindow::setAnimatedFrame(const QRect& frame)
{
    setGeometry(frame);
}

void RVWindow::switchFitScreen()
{
    const QRect visible = visibleScreenFrame();
    if (geometry() == visible) {
        setAnimatedFrame(cachedFrame());
    } else {
        // saveInfo() reads the current geometry, so it must run before the window is enlarged;
        // otherwise the way back would be lost.
        saveInfo();
        setAnimatedFrame(visible);
    }
}

bool RVWindow::shouldSaveFrame(const QRect& frame, const QSize& minimum, const QRect& stored)
{
    if (frame == stored || minimum.isNull())
        return false;
    // With a minimum of 900 x 600, a frame of 800 x 700 is kept because its height suffices, while
    // 800 x 500 is dropped.
    return !(frame.width() < minimum.width() && frame.height() < minimum.height());
}

void RVWindow::saveInfo()
{
    const QRect frame = geometry();
    if (!shouldSaveFrame(frame, minimumSize(), cachedFrame()))
        return;
    RVUserDefaults::standard().setValue(kRVCachedWindowSizeKey, stringFromRect(frame));
    RVUserDefaults::standard().synchronize();
}

void RVWindow::locateDefault()
{
    const QRect visible = visibleScreenFrame();
    // On a screen of 800 x 560 the 900 x 600 minimum would override the fitted size. The minimum
    // is therefore lowered to 800 x 560, and the frame is then computed and set a second time, now
    // filling the screen exactly.
    setGeometry(defaultFrame(minimumSize(), visible));
    // A screen smaller than the window's minimum size still holds the whole window.
    if (!visible.isEmpty() && (minimumWidth() > visible.width() || minimumHeight() > visible.height()))
        setMinimumSize(std::min(minimumWidth(), visible.width()), std::min(minimumHeight(), visible.height()));
    setGeometry(defaultFrame(minimumSize(), visible));
    saveInfo();
}

// A minimum of 900 x 600 gives 1080 x 720, which on a 1920 x 1080 area at the origin lands at
// (420, 180). On a 1000 x 700 area it is cut to 1000 x 700. An empty visible area sets no limit.
QRect RVWindow::defaultFrame(const QSize& minimum, const QRect& visible)
{
    QSize size(qRound(minimum.width() * 1.2), qRound(minimum.height() * 1.2));
    if (!visible.isEmpty())
        size = size.boundedTo(visible.size());
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(visible.center());
    return frame;
}

// Cursor rectangles

void RVWindow::disableCursorRects()
{
    ++m_disableCursorCounter;
    m_cursorRectsEnabled = false;
}

void RVWindow::enableCursorRects()
{
    // After two disables the first enable leaves the counter at 1 and the rectangles off; the
    // second reaches 0 and turns them on. A surplus enable stops at 0, so it cannot cancel a later
    // disable.
    if (m_disableCursorCounter > 0)
        --m_disableCursorCounter;
    if (m_disableCursorCounter == 0)
        m_cursorRectsEnabled = true;
}
