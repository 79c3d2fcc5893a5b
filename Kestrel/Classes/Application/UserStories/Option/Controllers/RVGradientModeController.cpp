/*
 * Runs the option bar of the gradient mask tools and folds everything drawn on a layer's mask into
 * one history step. layerUpdated remembers the edited layer with its mask and history level; apply
 * rewinds to that level and puts the drawn mask back as a single step. It runs when the edited
 * layer is about to change or when the transition leaves the mode, and then forgets the layer, so
 * a second trigger does nothing. The radial variant adds an Invert button to the same bar.
 */
#include "RVGradientModeController.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "RVBrushToolSelectionController.h"
#include "RVOptionBarKit.h"

#include "Application/DocumentActions/RVDocumentKeyCommands.h"
#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVServices/RVSLocalization.h"

// The notifications tell of later changes alone, so the layer being edited already is picked up
// here.
void RVGradientModeController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    RVViewController::setMainModel(model);
    layerUpdated();
}

RVNotificationObserverList RVGradientModeController::notificationObserversForMainModel()
{
    const auto doc = mainModel();
    if (!doc)
        return {};
    auto on = [this](const QString& name, const void* sender, std::function<void()> handler) {
        return RVNotificationObserver::instanceWithTarget(this, [handler](const RVNotification&) { handler(); }, name, sender);
    };
    // The order of the two layer notifications matters: before the change apply settles the old
    // layer, and after it layerUpdated takes the new one.
    return {
        on(kRVImageProcessorEditedLayerDidChange, doc->imageProcessorSender(), [this] { layerUpdated(); }),
        on(kRVImageProcessorEditedLayerWillChange, doc->imageProcessorSender(), [this] { apply(); }),
        on(kRVTransitPreEscapeNotification, doc->appStateSender(), [this] { appTransitPreEscape(); }),
        on(RVBrushSettings::kShowMaskDidChangeNotification, doc->brushSettingsSender(), [this] { brushSettingsShowMaskDidChange(); }),
        on(RVDocumentKeyCommands::kResetToInitialMaskNotification, doc->appStateSender(), [this] { cancelGradient(); }),
    };
}

QWidget* RVGradientModeController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("gradientModeBar"));
    // The caption follows the exact class of the object, so a further subclass of the radial
    // controller would get the plain gradient caption.
    m_toolButton = makeButton(metaObject() == &RVRadialGradientModeController::staticMetaObject ? QStringLiteral("Radial Mask")
                                                                                                  : QStringLiteral("Gradient Mask"),
                              QStringLiteral("toolSelectionButton"), bar);
    m_showMaskButton = makeButton(QStringLiteral("Show Mask"), QStringLiteral("showMaskButton"), bar);
    RVAbstractButton* reset = makeButton(QStringLiteral("Reset"), QStringLiteral("resetButton"), bar);
    m_applyButton = makeButton(QStringLiteral("Apply"), QStringLiteral("applyButton"), bar);
    row->addWidget(m_toolButton);
    row->addSpacing(8);
    // Buttons of the particular mode go between the tool button and Show Mask; the radial
    // controller puts Invert there.
    addModeButtons(bar, row);
    row->addWidget(m_showMaskButton);
    row->addStretch(1);
    row->addWidget(reset);
    row->addWidget(m_applyButton);
    connect(m_toolButton, &QAbstractButton::clicked, this, [this] { selectBrushToolButtonClicked(m_toolButton); });
    connect(m_showMaskButton, &QAbstractButton::clicked, this, [this] { showMaskClick(); });
    connect(reset, &QAbstractButton::clicked, this, [this] { onReset(); });
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { applyButtonClicked(m_applyButton); });
    return bar;
}

void RVGradientModeController::viewDidLoad()
{
    brushSettingsShowMaskDidChange();
}

void RVGradientModeController::brushSettingsShowMaskDidChange()
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    if (state && m_showMaskButton)
        m_showMaskButton->setPushed(state->brushSettings().showMask());
}

// The button is set from the settings right after the command, so it shows the real state whatever
// the click did to it.
void RVGradientModeController::showMaskClick()
{
    RVDocumentReactions::perform(mainModel(), RVDocumentReactions::kMaskShow);
    brushSettingsShowMaskDidChange();
}

// The selection controller is made on the first click and used again afterwards. The button is
// released once the menu has been asked to show, as it opens a menu and holds no state.
void RVGradientModeController::selectBrushToolButtonClicked(QWidget* sender)
{
    if (!m_brushToolSelectionController)
        m_brushToolSelectionController = RVBrushToolSelectionController::selectionControllerWithMainModel(mainModel(), this);
    m_brushToolSelectionController->show(sender);
    if (m_toolButton)
        m_toolButton->setPushed(false);
}

void RVGradientModeController::applyButtonClicked(RVAbstractButton* sender)
{
    if (sender)
        sender->setEnabled(false);
    // The apply itself runs at the pre-escape step of the transition back.
    if (const auto doc = mainModel())
        if (const auto state = doc->appState())
            state->transitRevert();
}

// Records the starting point that apply and cancelGradient go back to. A notice for the layer
// already held changes nothing; taking the mask again would make a half-finished drawing the new
// starting point. Without an edited layer all is emptied, and level -1 means there is no history
// to rewind.
void RVGradientModeController::layerUpdated()
{
    if (m_applying)
        return;
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr edited = processor ? processor->editedLayer() : nullptr;
    if (edited == m_layer)
        return;
    m_layer = edited;
    m_mask = edited ? edited->getMask() : nullptr;
    const RVHistoryManagerPtr history = edited ? edited->historyManager() : nullptr;
    m_startLevel = history ? history->currentLevelOfHistory() : -1;
}

// For example, a layer taken at level 4 that has gone through three drags stands at 7: the history
// goes back to 4 and the drawn mask is applied as step 5.
void RVGradientModeController::apply()
{
    if (!m_layer || m_applying)
        return;
    // Rewinding and applying masks can cause layer notifications; the flag keeps them from
    // starting a second apply or replacing the starting point halfway.
    m_applying = true;
    const RVLayerPtr layer = m_layer;
    const RVHistoryManagerPtr history = layer->historyManager();
    // Taken before the rewind, which may put an older mask on the layer.
    const RVMaskBufferPtr drawn = layer->getMask();
    // Each drag of the canvas left its own steps: they go, and the result comes back as one step.
    if (history && m_startLevel >= 0 && history->currentLevelOfHistory() > m_startLevel)
        history->setCurrentLevelOfHistory(m_startLevel);
    // A drawing that left no step (the radial mask draws without one) is taken back to the mask
    // the bar took, unrecorded, so that the apply is the step that changes it.
    if (layer->getMask() == drawn && drawn != m_mask) {
        // The earlier setting is restored rather than simply switched on, so a caller that had
        // registration disabled keeps it so.
        const bool wasDisabled = history && history->isHistoryRegistrationDisabled();
        if (history)
            history->setDisableHistoryRegistration(true);
        layer->applyMask(m_mask, {});
        if (history)
            history->setDisableHistoryRegistration(wasDisabled);
    }
    // The name is registered before the mask is applied, so that the change is recorded under it.
    if (history)
        history->registerHistoryWithActionName(RVSLocalization::localizedStringForKey(modeApplyHistoryName()));
    layer->applyMask(drawn, [] {});
    fireAppliedUsageEvent();
    // Letting go of the layer makes a later apply return at once, for instance when the edited
    // layer changes after the pre-escape step. The next layerUpdated takes a layer afresh.
    m_layer.reset();
    m_mask.reset();
    m_startLevel = -1;
    m_applying = false;
}

// The transition is held during the apply, so it cannot move on before the mask is in place.
// Retain and release use the same tag.
void RVGradientModeController::appTransitPreEscape()
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    if (!state)
        return;
    const QString tag = RV_TRANSIT_TAG;
    state->transitRetain(tag);
    apply();
    state->transitRelease(tag);
}

void RVGradientModeController::fireAppliedUsageEvent() const
{
    RVEditImageScreenAction::gradientMaskApplied().fire();
}

// Puts back the mask the bar took, which may be null for a layer that had none. Unlike apply it
// keeps the layer and the starting point, so drawing can go on and still be applied. The clear
// notification is posted even without a layer, provided there is a document.
void RVGradientModeController::cancelGradient()
{
    const auto doc = mainModel();
    if (m_layer)
        m_layer->applyMask(m_mask, [] {});
    if (doc)
        RVNotificationCenter::defaultCenter().post(RVDocumentMaskCommands::kRadialGradientMaskClearNotification, doc->appStateSender());
    RVEditImageScreenAction::gradientMaskCancelled().fire();
}

void RVRadialGradientModeController::addModeButtons(QWidget* bar, QHBoxLayout* row)
{
    RVAbstractButton* invert = RVOptionBarKit::makeButton(QStringLiteral("Invert"), QStringLiteral("invertButton"), bar);
    connect(invert, &QAbstractButton::clicked, this, [this, invert] { invertButtonClicked(invert); });
    row->addWidget(invert);
}

// The app state does the inverting. The button is off during the call, which keeps a nested click
// out, and comes back enabled and released, so it acts as a command and not as a switch.
void RVRadialGradientModeController::invertButtonClicked(RVAbstractButton* sender)
{
    if (sender)
        sender->setEnabled(false);
    if (const auto doc = mainModel())
        if (const auto state = doc->appState())
            state->radialGradientToolInvertButtonClicked();
    if (sender) {
        sender->setEnabled(true);
        sender->setPushed(false);
    }
}
