/*
 * Lays out the main area of a document window and fills its containers with panels made by the
 * window environment. Binding a model hands it to the panels already made, and reload may then
 * start the first mode. From there the transition notifications lead: before the old mode is left
 * its screen is taken down, before the new one is entered its screen or layout is prepared, and at
 * the end the panels are configured. Panels are shown or moved out of view through stored offsets
 * that layoutContainers turns into geometry, so a changed offset needs a layout to take effect.
 */
#include "Main/RVMainViewController.h"

#include "Application/Protocols/RVTransitHold.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Support/RVWindowEnvironment.h"
#include "Window/RVWindow.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Backgrounds/RVBackgroundColors.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVTransitTag.h"

#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSImageAdditions.h"

#include <QResizeEvent>

namespace {

constexpr int kOptionBarHeight = 40;
constexpr int kToolColumnWidth = 300;
constexpr int kPresetsHeight = 110;
constexpr int kCatalogWidth = 260;
constexpr int kDocListHeight = 28;
constexpr int kShadowHeight = 6;
constexpr int kPriorityLow = 250;
constexpr int kPriorityHigh = 750;
constexpr std::uint64_t kOnboardingUserLevel = 3;

} // namespace

// The main view lays its containers out from the controller's constraint constants.
class RVMainView : public QWidget {
public:
    explicit RVMainView(RVMainViewController* controller) : m_controller(controller) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_controller)
            m_controller->layoutContainers();
    }

private:
    // Guarded, so a resize that arrives after the controller is gone is ignored.
    QPointer<RVMainViewController> m_controller;
};

RVMainViewController::RVMainViewController(QObject* parent) : RVViewController(parent) {}

RVMainViewController::~RVMainViewController()
{
    // The handlers of these registrations capture this, so they are dropped before the other
    // members go.
    m_historyObservers.clear();
}

std::shared_ptr<RVWindowDocumentProtocol> RVMainViewController::document() const
{
    return RVWindowDocument(mainModel());
}

std::shared_ptr<RVAppStateProtocol> RVMainViewController::appState() const
{
    // Null without a document, so callers check the result before using it.
    const auto doc = document();
    return doc ? doc->applicationState() : nullptr;
}

RVViewController* RVMainViewController::makePanel(int panel)
{
    return RVWindowEnvironment::shared().makePanel(static_cast<RVWindowPanel>(panel), mainModel(), this);
}

QWidget* RVMainViewController::loadView()
{
    auto* root = new RVMainView(this);
    root->setObjectName(QStringLiteral("mainView"));
    root->setMinimumSize(640, 420);
    // Siblings stack in the order they are made: the background lies lowest, the catalogue above
    // the preview, and the shadow strip over all the containers.
    m_backgroundView = new RVSView(root);
    m_previewContainer = new RVContainer(root);
    m_optionContainer = new RVContainer(root);
    m_documentsNavigationContainer = new RVContainer(root);
    m_filtersCatalogContainer = new RVContainer(root);
    m_presetContainer = new RVContainer(root);
    m_toolContainer = new RVContainer(root);
    m_topbarShadowView = new RVAbstractBackgroundView(root);
    m_topbarShadowView->setUserInteractionEnabled(true);
    // The strip covers the top 6 pixels of the option bar and the tool column, so clicks there
    // have to fall through to them.
    m_topbarShadowView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_previewContainer->setObjectName(QStringLiteral("previewContainer"));
    m_optionContainer->setObjectName(QStringLiteral("optionContainer"));
    m_toolContainer->setObjectName(QStringLiteral("toolContainer"));
    m_presetContainer->setObjectName(QStringLiteral("presetContainer"));
    m_filtersCatalogContainer->setObjectName(QStringLiteral("filtersCatalogContainer"));
    m_documentsNavigationContainer->setObjectName(QStringLiteral("documentsNavigationContainer"));
    return root;
}

void RVMainViewController::viewDidLoad()
{
    RVViewController::viewDidLoad();
    m_backgroundView->setColor(RVBackgroundColors::savedSelectedColor());
    // The filter catalogue is made when it is first shown.
    replaceContent(m_toolHandler, makePanel(int(RVWindowPanel::Toolbar)), m_toolContainer);
    if (const auto state = appState())
        adjustAdjustersVisibility(state->isAdjustersVisible());
    // adjustAdjustersVisibility lays out as well, but it runs only when there is a state.
    layoutContainers();
}

void RVMainViewController::layoutContainers()
{
    QWidget* root = view();
    const int w = root->width();
    const int h = root->height();
    const int presetsHeight = kPresetsHeight;
    m_backgroundView->setGeometry(0, 0, w, h);
    m_topbarShadowView->setGeometry(0, 0, w, kShadowHeight);

    // The offset is 0 for a shown column and -300 for a hidden one. In a view 1200 wide the column
    // starts at 1200 - 300 - 0 = 900, or at 1200 - 300 + 300 = 1200, just past the right edge.
    const int toolX = w - kToolColumnWidth - m_adjustersRightSpace;
    m_toolContainer->setGeometry(toolX, 0, kToolColumnWidth, h);
    // Works the same way downwards: at a height of 800 the strip starts at 690 when shown and at
    // 800, just below the view, when hidden.
    const int presetsY = h - presetsHeight - m_presetsBottomSpace;
    m_presetContainer->setGeometry(0, presetsY, std::max(0, w - m_presetRight), presetsHeight);

    const int contentRight = std::min(toolX, w);
    const int contentBottom = std::min(presetsY, h);
    m_optionContainer->setGeometry(0, 0, std::max(0, contentRight), kOptionBarHeight);
    // At 1200 by 800 with both panels shown, the preview is 900 wide and 690 - 40 - 28 = 622 high;
    // the 28 left above the presets go to the document list. The maxima keep sizes from going
    // negative in a small view.
    m_previewContainer->setGeometry(0, kOptionBarHeight, std::max(0, contentRight),
                                    std::max(0, contentBottom - kOptionBarHeight - kDocListHeight));
    m_documentsNavigationContainer->setGeometry(0, contentBottom - kDocListHeight, std::max(0, contentRight),
                                                kDocListHeight);
    // The catalogue takes no width from the preview. It lies over the left 260 pixels of it, and
    // over the option bar too when it reaches the top.
    const int catalogTop = filtersCatalogReachesTop() ? 0 : kOptionBarHeight;
    m_filtersCatalogContainer->setGeometry(0, catalogTop, kCatalogWidth, std::max(0, contentBottom - catalogTop));

    // These screens are children of the root view and not of a container, so nothing else resizes
    // them. Checking isViewLoaded keeps a layout from creating a view.
    for (RVViewController* screen : {m_openImageHandler.data(), m_onboardingController.data()})
        if (screen && screen->isViewLoaded())
            screen->view()->setGeometry(0, 0, w, h);
}

// True only while the panel's content view is a direct child of the container. clearAllContainers
// unparents such views, so the next config call gets false here and makes a new panel instead of
// passing the model to the old one.
bool RVMainViewController::isInside(RVViewController* controller, RVContainer* container) const
{
    return controller && controller->isViewLoaded() && controller->contentView()->parentWidget() == container;
}

// Passing null just empties the holder. Passing the controller already held does nothing;
// otherwise its view would be taken out and the controller deleted while still in use.
void RVMainViewController::replaceContent(QPointer<RVViewController>& held, RVViewController* controller,
                                          RVContainer* container)
{
    if (held == controller)
        return;
    if (held && held->isViewLoaded())
        held->contentView()->setParent(nullptr);
    // Deletion is deferred so that the old controller can finish if one of its own calls led here.
    if (held)
        held->deleteLater();
    held = controller;
    if (controller)
        container->addContentWithFitToSize(controller->contentView());
}

// Binding

void RVMainViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // Binding the same model again is ignored, since reload at the end may start a mode
    // transition.
    if (model == mainModel())
        return;
    // Loading the view first makes the tool panel in viewDidLoad. On a first bind that happens
    // before the new model is set, which is why the panel is handed the model further down.
    view();
    RVViewController::setMainModel(model);
    if (m_effectSelectionController)
        m_effectSelectionController->setMainModel(model);
    if (m_presetHandler)
        m_presetHandler->setMainModel(model);
    if (const auto state = appState())
        adjustPresetsVisibility(state->isPresetsVisible());
    if (m_toolHandler)
        m_toolHandler->setMainModel(model);
    observeHistoryManager();
    reload();
}

RVNotificationObserverList RVMainViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records = RVViewController::notificationObserversForMainModel();
    // Without a document there are no senders to observe, so only the base class's records are
    // returned.
    const auto doc = document();
    if (!doc)
        return records;
    const void* model = doc->notificationSender();
    const void* state = doc->appStateSender();
    auto add = [&](const QString& name, const void* sender, RVNotificationObserver::Selector selector) {
        records.append(RVNotificationObserver::instanceWithTarget(this, std::move(selector), name, sender));
    };
    // Four areas are refreshed as soon as loading starts; the filter catalogue waits for
    // loadCompleted.
    add(RVDocumentNotification::loadStarted(), model, [this](const RVNotification&) {
        configPreviewContainer();
        configOptionContainer();
        configRightToolbar();
        configPresetsBar();
    });
    add(RVDocumentNotification::loadCompleted(), model, [this](const RVNotification&) { configureFiltersCatalog(); });
    // The level observers are tied to one manager object as sender, so they have to be moved when
    // the model gets another.
    add(kRVMainModelDidChangeHistoryManagerNotification, model, [this](const RVNotification&) { observeHistoryManager(); });
    add(kRVTopbarPresetsVisibleChangeStateNotification, state, [this](const RVNotification& n) {
        adjustPresetsVisibility(n.userInfo.value(kRVStatusKey).toBool());
    });
    add(kRVTopbarAdjustersVisibleChangeStateNotification, state, [this](const RVNotification& n) {
        adjustAdjustersVisibility(n.userInfo.value(kRVStatusKey).toBool());
    });
    add(kRVImageFullScreenDidChangeNotification, state, [this](const RVNotification&) { imageFullScreenDidChange(); });
    add(kRVTransitPreEscapeNotification, state, [this](const RVNotification&) { appTransitPreEscape(); });
    add(kRVTransitPreEnterNotification, state, [this](const RVNotification&) { appTransitPreEnter(); });
    add(kRVTransitEndNotification, state, [this](const RVNotification&) { appTransitEnd(); });
    if (const void* brush = doc->brushSettingsSender())
        add(kRVBrushSettingsShowMaskDidChangeNotification, brush, [this](const RVNotification&) { validateMaskVisibility(); });
    // The two panel notifications above carry the new visibility in their user info; here it is
    // read from the state.
    add(kRVFilterCatalogDidChangeVisibility, state, [this](const RVNotification&) {
        if (const auto s = appState())
            adjustFiltersCatalogVisibility(s->isFilterCatalogVisible());
    });
    return records;
}

// First mode

void RVMainViewController::startTransitToMode(std::uint64_t mode)
{
    if (const auto state = appState())
        state->transitStartWithRelease(mode);
}

void RVMainViewController::reload()
{
    view();
    const QImage shadow = properImageNamed(QStringLiteral("topbar_shadow"));
    if (shadow.isNull()) {
        m_topbarShadowView->setBackgroundColor(QColor());
    } else {
        QPalette palette = m_topbarShadowView->palette();
        palette.setBrush(QPalette::Window, QBrush(shadow));
        m_topbarShadowView->setPalette(palette);
        // Qt fills a child widget with its palette's window brush only when this is on.
        m_topbarShadowView->setAutoFillBackground(true);
    }

    const auto doc = document();
    const auto state = appState();
    // The shadow needs no model, but choosing the first mode does.
    if (!doc || !state)
        return;
    auto& environment = RVWindowEnvironment::shared();
    const std::uint64_t launchMode = environment.launchMode();
    const auto onboarding = environment.onboardingClass();
    const bool asksOnboarding = launchMode == RVLaunchModeStandalone && doc->isShowUserOboarding() && onboarding;

    if (asksOnboarding && !onboarding->onboardingAlreadyShown()) {
        onboarding->setOnboardingAlreadyShown();
        state->setUserLevel(kOnboardingUserLevel);
        state->adjustPanelsForUserLevels();
    }
    if (asksOnboarding && !onboarding->onboardingAlreadyShown()) {
        startTransitToMode(RVModeOnboarding);
        return;
    }
    const QString imagePath = doc->originalImagePath();
    // An image path, or running as a plugin, settles the choice here. The hand mode is started
    // only while the target mode is still unknown, so a mode already chosen is not replaced; a
    // plugin without a path starts nothing.
    if (launchMode == RVLaunchModePlugin || !imagePath.isEmpty()) {
        if (!imagePath.isEmpty() && state->toMode() == RVModeUnknown)
            startTransitToMode(RVModeHand);
        return;
    }
    // A standalone window without an image goes to the load mode, whose screen appTransitPreEnter
    // puts up, unless the launch was a drag.
    if (launchMode == RVLaunchModeStandalone && !environment.isOpenByDrag())
        startTransitToMode(RVModeLoad);
}

// Containers

void RVMainViewController::configContainer()
{
    // Can run again after later transitions: the option, preview, presets and document list panels
    // that are still in place are only given the model, not rebuilt.
    configOptionContainer();
    configPreviewContainer();
    configRightToolbar();
    configPresetsBar();
    configDocListContainer();
    configureFiltersCatalog();
    if (m_openImageHandler)
        m_openImageHandler->setMainModel(mainModel());
    setContainersHidden(false);
}

// Does nothing until the document has an image processor; a later call, at a load start or a
// transition end, then fills the bar.
void RVMainViewController::configOptionContainer()
{
    const auto doc = document();
    if (!doc || !doc->hasImageProcessor())
        return;
    if (isInside(m_optionHandler, m_optionContainer)) {
        m_optionHandler->setMainModel(mainModel());
        return;
    }
    m_optionHandler = makePanel(int(RVWindowPanel::OptionSegment));
    if (m_optionHandler)
        m_optionContainer->addContentWithFitToSize(m_optionHandler->contentView());
}

void RVMainViewController::configPreviewContainer()
{
    if (isInside(m_previewHandler, m_previewContainer)) {
        m_previewHandler->setMainModel(mainModel());
        return;
    }
    m_previewHandler = makePanel(int(RVWindowPanel::Preview));
    if (m_previewHandler)
        m_previewContainer->addContentWithFitToSize(m_previewHandler->contentView());
}

// With an image processor the column follows the state. Without one it is closed for the Photos
// extension or when there is no image path; a document that has a path but no processor yet leaves
// it as it stands.
void RVMainViewController::configRightToolbar()
{
    const auto doc = document();
    const auto state = appState();
    if (!doc || !state)
        return;
    if (doc->hasImageProcessor())
        adjustAdjustersVisibility(state->isAdjustersVisible());
    else if (RVWindowEnvironment::shared().launchMode() == RVLaunchModePhotosExtension ||
             doc->originalImagePath().isEmpty())
        adjustAdjustersVisibility(false);
}

void RVMainViewController::configPresetsBar()
{
    const auto doc = document();
    const auto state = appState();
    if (!doc || !state)
        return;
    if (!doc->hasImageProcessor()) {
        // No panel is made yet, but with a known image path the strip already takes its space if
        // the state wants it, so the preview need not change size when the panel arrives.
        adjustPresetsVisibility(!doc->originalImagePath().isEmpty() && state->isPresetsVisible());
        return;
    }
    if (isInside(m_presetHandler, m_presetContainer))
        m_presetHandler->setMainModel(mainModel());
    else
        replaceContent(m_presetHandler, makePanel(int(RVWindowPanel::Presets)), m_presetContainer);
    adjustPresetsVisibility(state->isPresetsVisible());
}

void RVMainViewController::configDocListContainer()
{
    if (isInside(m_docListHandler, m_documentsNavigationContainer)) {
        m_docListHandler->setMainModel(mainModel());
        return;
    }
    m_docListHandler = makePanel(int(RVWindowPanel::DocList));
    if (m_docListHandler)
        m_documentsNavigationContainer->addContentWithFitToSize(m_docListHandler->contentView());
}

// Closes the catalogue rather than restoring it. The state's flag is cleared together with hiding
// the container, so that the two agree.
void RVMainViewController::configureFiltersCatalog()
{
    const auto doc = document();
    const auto state = appState();
    if (!doc || !state || !doc->hasImageProcessor())
        return;
    // Not made yet: it is closed, and gets the model when it is first shown.
    if (!m_effectSelectionController) {
        state->setFilterCatalogVisible(false);
        m_filtersCatalogContainer->setHidden(true);
        return;
    }
    m_effectSelectionController->setMainModel(mainModel());
    if (isInside(m_effectSelectionController, m_filtersCatalogContainer)) {
        state->setFilterCatalogVisible(false);
        m_effectSelectionController->contentView()->setHidden(true);
        m_filtersCatalogContainer->setHidden(true);
    }
}

void RVMainViewController::makeFiltersCatalog()
{
    // Runs each time the catalogue is shown, but only the first call makes the panel; after that
    // it is kept while hidden.
    if (m_effectSelectionController)
        return;
    replaceContent(m_effectSelectionController, makePanel(int(RVWindowPanel::FiltersCatalog)), m_filtersCatalogContainer);
    layoutContainers();
}

// The filter catalogue is left out because its visibility follows the state. The tool column and
// the presets can be made visible here even when switched off, since their offsets keep them
// outside the view.
void RVMainViewController::setContainersHidden(bool hidden)
{
    for (RVContainer* container : {m_optionContainer.data(), m_toolContainer.data(), m_previewContainer.data(),
                                   m_presetContainer.data(), m_documentsNavigationContainer.data()})
        container->setVisible(!hidden);
}

// The tool column is left alone: its panel is made once, in viewDidLoad, and the config methods
// would not put it back. The catalogue is also kept.
void RVMainViewController::clearAllContainers()
{
    m_backgroundView->setColor(RVBackgroundColors::savedSelectedColor());
    for (RVContainer* container : {m_optionContainer.data(), m_previewContainer.data(), m_presetContainer.data(),
                                   m_documentsNavigationContainer.data()}) {
        // findChildren returns a list of its own, so unparenting inside the loop does not disturb
        // it.
        for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setParent(nullptr);
    }
}

// Transitions

void RVMainViewController::appTransitPreEscape()
{
    const auto state = appState();
    if (!state)
        return;
    // The mode being left decides which full-window screen is taken down; the target mode, checked
    // further on, decides whether the panels go as well.
    const std::uint64_t from = state->fromMode();
    if (from == RVModeOnboarding) {
        if (m_onboardingController) {
            m_onboardingController->contentView()->setParent(nullptr);
            m_onboardingController->deleteLater();
            // Cleared at once because the deletion is deferred; until then startOnboarding would
            // find the old controller and make no new one.
            m_onboardingController = nullptr;
        }
        openImageShow(false);
    } else if (from == RVModeUnknown || from == RVModeLoad) {
        openImageShow(false);
    }
    if (state->isToMode(modeArray({RVModeLoad, RVModeHDRMerge, RVModeOnboarding, RVModeUnknown})))
        clearAllContainers();
}

void RVMainViewController::appTransitPreEnter()
{
    const auto state = appState();
    if (!state)
        return;
    const std::uint64_t to = state->toMode();
    // The two priorities are written as an opposite pair, 250 against 750, so one top position for
    // the catalogue outweighs the other. Hand and pipette favour the top of the view, the
    // remaining modes the option bar.
    if (to == RVModeHand || to == RVModePipette) {
        m_catalogTopToOption = kPriorityLow;
        m_catalogTopToSuperview = kPriorityHigh;
    } else if (to == RVModeLoad) {
        // Load and onboarding cover the view with a screen of their own, so the catalogue's
        // position is left as it was and no layout is run.
        openImageShow(true);
        return;
    } else if (to == RVModeOnboarding) {
        startOnboarding();
        return;
    } else {
        m_catalogTopToSuperview = kPriorityLow;
        m_catalogTopToOption = kPriorityHigh;
    }
    layoutContainers();
}

void RVMainViewController::appTransitEnd()
{
    const auto state = appState();
    if (!state)
        return;
    // Going into one of these modes or coming back from one keeps the panels as they are. Load to
    // hand configures them, while hand to crop and crop to hand both skip it.
    const RVModeList filterModes = modeArray({RVModeCrop, RVModeBrush, RVModeGradient, RVModeRadial, RVModeVingette,
                                              RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient, RVModePipette,
                                              RVModeSunLightRays});
    RVModeList noFill = filterModes;
    noFill << RVModeLoad << RVModeHDRMerge << RVModeOnboarding << RVModeUnknown;
    if (!state->isToMode(noFill) && !state->isFromMode(filterModes))
        configContainer();
    validateMaskVisibility();
}

// The mask shows only when the brush settings ask for it and the current mode is brush, gradient
// or radial. Either side can change alone, so this runs at each transition end and on each change
// of the setting.
void RVMainViewController::validateMaskVisibility()
{
    const auto doc = document();
    const auto state = appState();
    if (!doc || !state)
        return;
    doc->setProcessorShowMask(doc->brushSettingsShowMask() &&
                              state->isCurrentMode(modeArray({RVModeBrush, RVModeGradient, RVModeRadial})));
}

// Screens over the view

void RVMainViewController::openImageShow(bool show)
{
    if (show) {
        // The screen is made for standalone launches only; in other launch modes there is nothing
        // to show here.
        if (!m_openImageHandler && RVWindowEnvironment::shared().launchMode() == RVLaunchModeStandalone) {
            m_openImageHandler = makePanel(int(RVWindowPanel::OpenImage));
            if (m_openImageHandler) {
                m_openImageHandler->contentView()->setParent(view());
                m_openImageHandler->contentView()->setGeometry(view()->rect());
            }
        }
        if (m_openImageHandler) {
            m_openImageHandler->contentView()->show();
            m_openImageHandler->contentView()->raise();
        }
        return;
    }
    if (!m_openImageHandler)
        return;
    // The running transition waits until the screen has faded out and gone.
    auto hold = std::make_shared<RVTransitHold>();
    if (const auto state = appState(); state && state->currentMode() == RVModeTransit) {
        // Retained before the block below is queued, so that the transition cannot end in between.
        // The hold is shared with the block, which releases it as its last step.
        state->transitRetain(RV_TRANSIT_TAG);
        *hold = RVTransitHold(state, RV_TRANSIT_TAG);
    }
    QPointer<RVViewController> screen = m_openImageHandler;
    // Cleared now, so that a request to show the screen before the block runs makes a new one
    // instead of reusing one about to be deleted.
    m_openImageHandler = nullptr;
    RVScheduler::main().async([screen, hold] {
        // The screen may already be gone when the block runs, but the hold is released either way,
        // or the transition would be left waiting.
        if (screen) {
            screen->contentView()->hide();
            screen->contentView()->setParent(nullptr);
            screen->deleteLater();
        }
        hold->release();
    });
}

void RVMainViewController::startOnboarding()
{
    // One onboarding screen at a time; appTransitPreEscape clears the pointer when the mode is
    // left.
    if (m_onboardingController)
        return;
    m_onboardingController = makePanel(int(RVWindowPanel::Onboarding));
    if (m_onboardingController) {
        m_onboardingController->contentView()->setParent(view());
        m_onboardingController->contentView()->setGeometry(view()->rect());
        // Setting a parent hides a widget in Qt, so showing it has to come afterwards.
        m_onboardingController->contentView()->show();
        m_onboardingController->contentView()->raise();
    }
}

// Panel layout

void RVMainViewController::adjustPresetsVisibility(bool visible)
{
    view();
    const int target = visible ? 0 : -kPresetsHeight;
    // An unchanged offset needs no layout, so the config methods can call this repeatedly at
    // little cost.
    if (target == m_presetsBottomSpace)
        return;
    m_presetsBottomSpace = target;
    layoutContainers();
}

void RVMainViewController::adjustAdjustersVisibility(bool visible)
{
    view();
    m_adjustersRightSpace = visible ? 0 : -kToolColumnWidth;
    // The presets strip gives up the column's width while the column is shown: in a view 1200 wide
    // it is 900 wide, and 1200 once the column is hidden.
    m_presetRight = visible ? kToolColumnWidth : 0;
    const auto state = appState();
    // The catalogue goes away with the column, but the state's flag is not touched, so opening the
    // column again brings it back.
    adjustFiltersCatalogVisibility(visible && state && state->isFilterCatalogVisible());
    layoutContainers();
    const auto doc = document();
    // Posted on every call, even if the visibility stayed the same, so observers cannot take it as
    // proof of a change. It comes after the layout, when the new geometry is in place.
    RVNotificationCenter::defaultCenter().post(kRVAdjustPanelDidChangeVisibilityNotification,
                                               doc ? doc->notificationSender() : nullptr);
}

void RVMainViewController::adjustFiltersCatalogVisibility(bool visible)
{
    view();
    if (visible)
        makeFiltersCatalog();
    if (m_effectSelectionController && m_effectSelectionController->isViewLoaded())
        m_effectSelectionController->contentView()->setVisible(visible);
    m_filtersCatalogContainer->setVisible(visible);
    // Moves the keyboard focus to the main view, also when the catalogue was hidden already.
    if (!visible)
        view()->setFocus(Qt::OtherFocusReason);
}

// Passing false hides the panels without changing the state's flags, so passing true later brings
// back just those that the state still wants.
void RVMainViewController::allToolVisibility(bool visible)
{
    const auto state = appState();
    adjustPresetsVisibility(visible && state && state->isPresetsVisible());
    adjustAdjustersVisibility(visible && state && state->isAdjustersVisible());
}

void RVMainViewController::imageFullScreenDidChange()
{
    const auto state = appState();
    if (!state)
        return;
    // A view hosted in another kind of window skips the switch and only has its panels adjusted.
    if (auto* window = qobject_cast<RVWindow*>(view()->window()))
        window->switchImageFullScreen();
    allToolVisibility(!state->isImageFullScreen());
}

// History and the edited mark

void RVMainViewController::observeHistoryManager()
{
    // The old registrations go first, so a replaced manager is no longer heard, and without a
    // manager none remain.
    m_historyObservers.clear();
    const auto doc = document();
    if (!doc || !doc->historyManagerSender())
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    for (const QString& name : {kRVHistoryCurrentLevelDidChangeNotification, kRVHistoryLastSavedLevelDidChangeNotification})
        m_historyObservers.push_back(center.observe(name, doc->historyManagerSender(),
                                                    [this](const RVNotification&) { historyManagerDidChangeState(); }));
}

void RVMainViewController::historyManagerDidChangeState()
{
    const auto doc = document();
    // Asking isViewLoaded first keeps a history change from creating the view just to mark its
    // window.
    if (doc && isViewLoaded())
        view()->window()->setWindowModified(doc->isDocumentEdited());
}
