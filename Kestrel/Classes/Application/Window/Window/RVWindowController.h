#pragma once
// Fills a document window: the main view controller becomes its content and the top bar goes into
// the top-bar container, both bound to the document; it places sheets, applies the full-screen
// presentation and keeps the window's frame. RVCorWindowController hangs sheets lower while a
// progress is shown.
#include "Window/RVWindow.h"

#include "Common/Containers/RVContainer.h"
#include "RVFoundation/RVScheduler.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <vector>

class RVViewController;
class RVAppStateProtocol;

class RVWindowControllerDelegate {
public:
    virtual ~RVWindowControllerDelegate() = default;
    virtual void windowWillClose(RVWindow* window) = 0;
};

class RVWindowController : public QObject {
    Q_OBJECT
public:
    explicit RVWindowController(QObject* parent = nullptr);
    ~RVWindowController() override;

    RVWindow* window() const { return m_window; }
    // Builds the window and its content; the content view controller comes from the environment.
    void awakeFromNib();

    std::shared_ptr<RVMainModelProtocol> mainModel() const { return m_mainModel.lock(); }
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model);
    void setDelegate(RVWindowControllerDelegate* delegate) { m_delegate = delegate; }

    RVContainer* topbarContainer() const { return m_topbarContainer; }
    RVViewController* topbarController() const { return m_topbarController; }
    RVViewController* contentViewController() const { return m_contentViewController; }
    // Makes `controller` the window's content (the window keeps its frame).
    void setContentViewController(RVViewController* controller);

    void updateContentControllerImmediately(bool immediately);
    void doUpdateContentController();
    bool isContentUpdatePending() const { return m_contentUpdate.isArmed(); }

    // Window delegate behaviour. Sheet rectangles are in window coordinates with y growing upwards.
    virtual QRectF willPositionSheet(const QRectF& proposed) const;
    int willUseFullScreenPresentationOptions(int proposed) const;
    void windowDidFailToEnterFullScreen();
    void windowDidEnterFullScreen();
    void windowDidExitFullScreen();
    void windowWillClose();
    void windowDidBecomeMain();
    // Every window of the application closes the popover it shows.
    void windowWillMiniaturize();

private:
    std::shared_ptr<RVAppStateProtocol> appState() const;

    QPointer<RVWindow> m_window;
    QPointer<QObject> m_paramsSyncer;   // the window frame syncer, a child of the window
    std::weak_ptr<RVMainModelProtocol> m_mainModel;
    RVWindowControllerDelegate* m_delegate = nullptr;
    QPointer<RVContainer> m_topbarContainer;
    QPointer<QWidget> m_contentHost;
    QPointer<RVViewController> m_topbarController;
    QPointer<RVViewController> m_contentViewController;
    RVOneShotTimer m_contentUpdate;
    std::vector<RVObserverRegistration> m_observers;
};

class RVCorWindowController : public RVWindowController {
    Q_OBJECT
public:
    using RVWindowController::RVWindowController;
    QRectF willPositionSheet(const QRectF& proposed) const override;
};
