/*
 * Builds the window once in awakeFromNib and then ties it to a document through setMainModel,
 * which passes the model to the top bar, the window and the content controller in that order. The
 * model is held weakly, so state is looked up afresh through appState and callers must expect
 * null. Signals from the window drive the full-screen, close and miniaturize handlers, while
 * popover notifications switch its pressure interception. Content updates run at once or after a
 * short delay, and both ways end in doUpdateContentController.
 */
#include "Window/RVWindowController.h"
#include "Window/RVWindowParamsSyncer.h"

#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Support/RVWindowEnvironment.h"

#include "Common/Controllers/RVViewController.h"
#include "Common/Progress/RVProgress.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QApplication>

#include <QVBoxLayout>

namespace {
constexpr int kTopbarHeight = 44;
constexpr int kPluginExtraMinimumWidth = 100;
const QString kSuperPopoverDidShow = QStringLiteral("kRVSuperPopoverDidShow");
const QString kSuperPopoverDidClose = QStringLiteral("kRVSuperPopoverDidClose");
} // namespace

RVWindowController::RVWindowController(QObject* parent) : QObject(parent) {}

RVWindowController::~RVWindowController()
{
    // The observer lambdas hold a bare this, so their registrations go first, before the window
    // they use is deleted.
    m_observers.clear();
    // A window with a parent is left to that parent, and the QPointer reads null if the window is
    // already destroyed.
    if (m_window && !m_window->parent())
        delete m_window.data();
}

std::shared_ptr<RVAppStateProtocol> RVWindowController::appState() const
{
    const auto doc = RVWindowDocument(mainModel());
    return doc ? doc->applicationState() : nullptr;
}

void RVWindowController::awakeFromNib()
{
    if (m_window)
        return;
    // Created without a parent, which is why the destructor has to delete it.
    m_window = new RVWindow;
    auto* root = new QWidget(m_window);
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor(30, 30, 32));
    root->setPalette(palette);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_window->tabBar());
    m_topbarContainer = new RVContainer(root);
    m_topbarContainer->setObjectName(QStringLiteral("topbarContainer"));
    m_topbarContainer->setFixedHeight(kTopbarHeight);
    column->addWidget(m_topbarContainer);
    m_contentHost = new QWidget(root);
    auto* hostLayout = new QVBoxLayout(m_contentHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the content all the height that the tab bar and the fixed 44-high top bar
    // leave.
    column->addWidget(m_contentHost, 1);
    m_window->setCentralWidget(root);
    m_window->setToolbarView(m_topbarContainer);

    // Has to follow the creation of m_contentHost, because setContentViewController returns early
    // without a host.
    setContentViewController(RVWindowEnvironment::shared().makePanel(RVWindowPanel::Main, nullptr, this));

    // The wider minimum is set before the syncer restores a frame, since setGeometry respects the
    // minimum size. A minimum of 700 becomes 1000 minus 200, that is 800, in plugin mode.
    if (RVWindowEnvironment::shared().launchMode() == RVLaunchModePlugin)
        m_window->setMinimumWidth(m_window->minimumWidth() + kPluginExtraMinimumWidth);

    // The frame of the last window that closed, or the default one on a first launch.
    m_paramsSyncer = new RVWindowParamsSyncer(m_window);

    connect(m_window, &RVWindow::fullScreenChanged, this, [this](bool entered) {
        entered ? windowDidEnterFullScreen() : windowDidExitFullScreen();
    });
    connect(m_window, &RVWindow::becameMain, this, &RVWindowController::windowDidBecomeMain);
    connect(m_window, &RVWindow::willMiniaturize, this, &RVWindowController::windowWillMiniaturize);
    // The syncer connected to willClose in its constructor, so it stores the geometry before this
    // handler runs.
    connect(m_window, &RVWindow::willClose, this, &RVWindowController::windowWillClose);

    auto& center = RVNotificationCenter::defaultCenter();
    m_observers.push_back(center.observe(kSuperPopoverDidShow, nullptr, [this](const RVNotification&) {
        if (m_window)
            m_window->setInterceptPressureEvents(true);
    }));
    m_observers.push_back(center.observe(kSuperPopoverDidClose, nullptr, [this](const RVNotification&) {
        if (m_window)
            m_window->setInterceptPressureEvents(false);
    }));
}

void RVWindowController::setContentViewController(RVViewController* controller)
{
    if (!m_contentHost || controller == m_contentViewController)
        return;
    // Only a view that was loaded is detached; a controller that never showed anything is not
    // asked for its view.
    if (m_contentViewController && m_contentViewController->isViewLoaded())
        m_contentViewController->view()->setParent(nullptr);
    m_contentViewController = controller;
    // The layout reparents the view to the host. No model is passed here: a controller set after
    // setMainModel gets it from doUpdateContentController.
    if (controller)
        m_contentHost->layout()->addWidget(controller->view());
}

void RVWindowController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    if (model == mainModel())
        return;
    m_mainModel = model;
    // The top bar is made with the first non-null model and reused afterwards, also when the model
    // becomes null.
    if (m_topbarController) {
        m_topbarController->setMainModel(model);
    } else if (model && m_topbarContainer) {
        m_topbarController = RVWindowEnvironment::shared().makePanel(RVWindowPanel::Topbar, model, this);
        if (m_topbarController)
            m_topbarContainer->addContentWithFitToSize(m_topbarController->contentView());
    }
    // The window follows the model's transitions before the main view starts the first one, which
    // may end within its start when the image is already there.
    if (m_window)
        m_window->setMainModel(model);
    if (m_contentViewController)
        m_contentViewController->setMainModel(model);
}

void RVWindowController::updateContentControllerImmediately(bool immediately)
{
    // Dropping the pending update first means a burst of delayed calls ends in one update, and an
    // immediate call leaves no second one behind.
    m_contentUpdate.cancel();
    if (immediately)
        doUpdateContentController();
    else
        m_contentUpdate.arm(0.2, [this] { doUpdateContentController(); });
}

void RVWindowController::doUpdateContentController()
{
    if (!m_contentViewController || !m_window)
        return;
    // A controller that already has a model keeps it and is not reloaded; the window is given the
    // current model either way.
    if (!m_contentViewController->mainModel()) {
        m_contentViewController->setMainModel(mainModel());
        m_contentViewController->reload();
    }
    m_window->setMainModel(mainModel());
}

QRectF RVWindowController::willPositionSheet(const QRectF& proposed) const
{
    // A proposed rectangle of (100, 500, 400, 0) becomes (100, 499, 400, 74).
    return QRectF(proposed.x(), proposed.y() - 1, proposed.width(), proposed.height() + 74);
}

int RVWindowController::willUseFullScreenPresentationOptions(int proposed) const
{
    const auto state = appState();
    return state && state->isImageFullScreen() ? RVPresentationImageFullScreen : proposed;
}

void RVWindowController::windowDidFailToEnterFullScreen()
{
    // Clearing the flag makes willUseFullScreenPresentationOptions answer with the proposed
    // options again.
    if (const auto state = appState())
        state->setImageFullScreen(false);
}

void RVWindowController::windowDidEnterFullScreen()
{
    if (const auto state = appState(); state && state->isImageFullScreen())
        RVWindow::setPresentationOptions(RVPresentationHideBars);
}

void RVWindowController::windowDidExitFullScreen()
{
    RVWindow::setPresentationOptions(RVPresentationDefault);
}

void RVWindowController::windowWillClose()
{
    // The frame is saved before the delegate hears of the close, as the delegate may let go of the
    // window. The delegate is a raw pointer and must be reset before it dies.
    if (m_window)
        m_window->saveInfo();
    if (m_delegate)
        m_delegate->windowWillClose(m_window);
}

void RVWindowController::windowWillMiniaturize()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (RVSuperPopoverController* popover = RVSuperPopoverController::popoverControllerIfAvailable(window); popover && popover->isShown())
            popover->closePopover();
}

void RVWindowController::windowDidBecomeMain()
{
    RVWindowEnvironment::shared().modeDidChange();
}

QRectF RVCorWindowController::willPositionSheet(const QRectF& proposed) const
{
    // With y growing upwards, halving it lowers the sheet: 600 becomes 300, with the size
    // unchanged.
    if (window() && RVProgress::isProgressActive(window()))
        return QRectF(proposed.x(), proposed.y() / 2, proposed.width(), proposed.height());
    return RVWindowController::willPositionSheet(proposed);
}
