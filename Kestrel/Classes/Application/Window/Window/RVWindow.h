#pragma once
// The document window: routes a few keys before the focused widget sees them, switches the image
// full-screen presentation, toggles between the screen's visible frame and a remembered frame,
// keeps the tab-bar state across launches and balances nested cursor disabling. Main thread only.
#include "Common/Controllers/RVContentProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/RVUnicodeService.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

class QKeyEvent;
#include <QTabBar>
class RVWindowDocumentProtocol;
struct RVWindowTabGroup;

inline const QString kRVCachedWindowSizeKey = QStringLiteral("kRVCachedWindowSizeKey");
inline const QString kRVTabbarStateKey = QStringLiteral("kRVTabbarStateKey");

enum class RVWindowTabbingMode { Automatic = 0, Preferred = 1, Disallowed = 2 };

// The application's presentation options while a window is in full screen.
enum RVPresentationOptions : int {
    RVPresentationDefault = 0,
    RVPresentationAutoHideBars = 5,       // dock and menu bar hide until pointed at
    RVPresentationHideBars = 10,          // dock and menu bar hidden
    RVPresentationImageFullScreen = 3078, // hidden dock, auto-hiding menu and toolbar, full screen
};

class RVWindow : public QMainWindow, public RVContentProtocol {
    Q_OBJECT
public:
    explicit RVWindow(QWidget* parent = nullptr);
    ~RVWindow() override;

    std::shared_ptr<RVMainModelProtocol> mainModel() const override { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;

    bool interceptPressureEvents() const { return m_interceptPressureEvents; }
    void setInterceptPressureEvents(bool intercept) { m_interceptPressureEvents = intercept; }
    bool cameFromFullScreen() const { return m_cameFromFullScreen; }
    bool cameFromTabBar() const { return m_cameFromTabBar; }

    // Tabs: the document tabs of this window's frame.
    RVWindowTabbingMode tabbingMode() const { return m_tabbingMode; }
    void setTabbingMode(RVWindowTabbingMode mode) { m_tabbingMode = mode; }
    // The windows of the shown tab bar (this one included); 0 while no tab bar is shown.
    int tabbedWindowCount() const;
    bool isTabBarShown() const { return m_tabBarShown; }
    QTabBar* tabBar() const { return m_tabBar; }
    void toggleTabBar(bool fromMenu);
    // Document tabs: the windows of one group share one frame, and only the chosen one shows.
    void addTabbedWindow(RVWindow* window);
    QList<RVWindow*> tabbedWindows() const;   // this window alone outside a group
    void selectTab(RVWindow* window);
    bool validateToggleTabBar() const;   // disabled on the open-image, onboarding and merge screens
    void newWindowForTab();
    void appTransitEnd();
    QString patternImageName() const { return m_patternImageName; }

    // Key routing; each answers whether the key was handled.
    bool performKeyEquivalent(const QKeyEvent& event);
    // The document's key table (Return, Escape, Backspace); false when it leaves the key alone.
    bool performKeyCommand(const QKeyEvent& event);
    bool keyUp(const QKeyEvent& event);
    bool cancelOperation(const QKeyEvent& event);

    // Full screen.
    void switchImageFullScreen();
    void toolBarVisibility(bool visible);
    void tabBarVisibility(bool visible);
    bool isSystemFullScreen() const { return windowState().testFlag(Qt::WindowFullScreen); }
    // The view that shows or hides as the window's toolbar (the top bar's container).
    void setToolbarView(QWidget* view) { m_toolbarView = view; }
    static int presentationOptions() { return s_presentationOptions; }
    static void setPresentationOptions(int options) { s_presentationOptions = options; }

    // Frame.
    void zoom() { switchFitScreen(); }
    void switchFitScreen();
    void saveInfo();
    void locateDefault();
    // 1.2 times the minimum size, centred on the screen's visible frame and never larger than it.
    static QRect defaultFrame(const QSize& minimum, const QRect& visible);
    QRect visibleScreenFrame() const;
    static QRect cachedFrame();     // empty when missing or unreadable
    // Unchanged frames, windows without a minimum size and frames below it both ways are not kept.
    static bool shouldSaveFrame(const QRect& frame, const QSize& minimum, const QRect& stored);
    static QString stringFromRect(const QRect& rect);
    static QRect rectFromString(const QString& text);

    // Leaving image full screen before the window goes.
    void closeWindow();
    void resignMainWindow();

    // Cursor rectangles: nested disable/enable pairs balance.
    void disableCursorRects();
    void enableCursorRects();
    bool areCursorRectsEnabled() const { return m_cursorRectsEnabled; }
    qint64 disableCursorCounter() const { return m_disableCursorCounter; }

signals:
    void fullScreenChanged(bool entered);
    void willMiniaturize();
    void becameMain();
    void willClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape that no field took.
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<RVWindowDocumentProtocol> document() const;
    bool routesEventsOf(QObject* watched) const;
    void setAnimatedFrame(const QRect& frame);
    void leaveTabGroup();
    void refreshTabBar();

    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    RVObserverRegistration m_transitEnd;
    bool m_interceptPressureEvents = false;
    bool m_cameFromFullScreen = false;
    bool m_cameFromTabBar = false;
    qint64 m_disableCursorCounter = 0;
    bool m_cursorRectsEnabled = true;
    RVWindowTabbingMode m_tabbingMode = RVWindowTabbingMode::Automatic;
    bool m_tabBarShown = false;
    QPointer<QTabBar> m_tabBar;
    std::shared_ptr<RVWindowTabGroup> m_tabGroup;
    QPointer<QWidget> m_toolbarView;
    QString m_patternImageName = QStringLiteral("toolbar_top_back");
    static int s_presentationOptions;
};
