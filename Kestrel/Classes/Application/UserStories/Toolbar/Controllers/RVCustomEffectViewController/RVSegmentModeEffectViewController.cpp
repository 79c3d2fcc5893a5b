/*
 * Turns clicks on a toggle button into mode transitions and keeps the button in step with
 * transitions started elsewhere. onOperation() first stores the effect, either in the active
 * filter model or in a bound settings object, and then starts the transit. The start notification
 * arrives in appTransitStart(), where tunedEffect() reads the same place to tell whether this
 * editor's button is the pushed one. setViewModel() renews the observers, whose senders come from
 * the current document. The history observer is added when a transit heads for this editor's mode
 * and dropped when one heads elsewhere.
 */
#include "Controllers/RVCustomEffectViewController/RVSegmentModeEffectViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Controls/RVButton.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVActiveFilterModel.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"

namespace {
constexpr std::int64_t kEscReactionMark = RVUIIdEscReaction;

const RVModeList& tuningModes()
{
    // Used for two decisions: where the button stays enabled, and which target modes must not have
    // their settings cleared.
    static const RVModeList modes{RVModeVingette, RVModeBiColor,  RVModeDodgeBurn,
                                  RVModeAdjGradient, RVModePipette, RVModeSunLightRays};
    return modes;
}

bool usesTopBottomEffect(std::uint64_t mode)
{
    // onOperation() writes and tunedEffect() reads by this answer, so both have to use it or the
    // effect is looked for in the wrong place.
    return mode == RVModeBiColor || mode == RVModeAdjGradient;
}
} // namespace

RVSegmentModeEffectViewController::RVSegmentModeEffectViewController(QObject* parent)
    : RVCustomEffectViewController(parent)
{
}

RVSegmentModeEffectViewController::~RVSegmentModeEffectViewController() = default;

RVAbstractButton* RVSegmentModeEffectViewController::operationButton()
{
    // Held weakly: if the layout that took the button destroys it, the next call makes a new one.
    if (!m_operationButton) {
        m_operationButton = new RVButton;
        m_operationButton->setObjectName(QStringLiteral("operationButton"));
        // The raw pointer in the lambda cannot dangle, because the connection ends with the button
        // that emits the signal.
        RVAbstractButton* button = m_operationButton;
        connect(button, &QAbstractButton::clicked, this, [this, button] {
            button->setPushed(!button->pushed());
            onOperation(button);
        });
        m_operationButton->setButtonEnabled(shouldEnableOperationButton());
    }
    return m_operationButton;
}

std::shared_ptr<RVAppStateProtocol> RVSegmentModeEffectViewController::appState() const
{
    const auto doc = document();
    return doc ? doc->applicationState() : nullptr;
}

void RVSegmentModeEffectViewController::onOperation(RVAbstractButton* sender)
{
    const auto state = appState();
    if (!state || !sender)
        return;
    // A click during a running transit is refused, so the toggle already made by the click is
    // taken back.
    if (state->currentMode() == RVModeTransit) {
        sender->setPushed(!sender->pushed());
        return;
    }
    if (!sender->pushed()) {
        closeOperation();
        return;
    }
    const auto model = viewModel();
    const RVImageEffectPtr effect = model ? model->effect() : nullptr;
    const std::uint64_t mode = modeForEffect();
    if (usesTopBottomEffect(mode)) {
        state->activeFilterModel()->setTopBottomEffect(effect);
    } else {
        std::shared_ptr<RVFilterSettingsProtocol> settings = makeEffectSettings();
        // Settings of a class without the binding are handed over as they are; tunedEffect() then
        // gives null for them.
        if (auto* binding = dynamic_cast<RVFilterSettingsBinding*>(settings.get())) {
            binding->setEffect(effect);
            binding->setLayer(model ? model->layer() : nullptr);
        }
        state->setCurrentModeFilterSettings(std::move(settings));
    }
    // Comes after the effect is stored, because the transit's observers compare it with their own.
    state->transitStartWithRelease(mode);
}

void RVSegmentModeEffectViewController::closeOperation()
{
    if (const auto doc = document())
        doc->reactionMark(kEscReactionMark);
}

bool RVSegmentModeEffectViewController::shouldEnableOperationButton() const
{
    const auto state = appState();
    if (!state)
        return false;
    // The tuning modes are included so that the button can also leave its own mode or switch
    // straight to another.
    RVModeList modes{RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial};
    modes << tuningModes();
    return state->isToMode(modes);
}

RVImageEffectPtr RVSegmentModeEffectViewController::tunedEffect() const
{
    const auto state = appState();
    if (!state)
        return nullptr;
    if (usesTopBottomEffect(modeForEffect()))
        return state->activeFilterModel()->topBottomEffect();
    // The state holds one such object for all editors, so the effect found may belong to another
    // editor; the caller compares it with its own.
    const auto settings = state->currentModeFilterSettings();
    const auto* binding = dynamic_cast<const RVFilterSettingsBinding*>(settings.get());
    return binding ? binding->effect() : nullptr;
}

RVNotificationObserverList RVSegmentModeEffectViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = document();
    if (!doc)
        return records;
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification& n) { appTransitStart(n); }, kRVTransitStartNotification,
        doc->appStateSender());
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification& n) { activeLayerDidChange(n); }, kRVImageProcessorActiveLayerDidChange,
        doc->imageProcessorSender());
    return records;
}

void RVSegmentModeEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    // The old observers go before the view model changes and the new ones come after it, since
    // document() follows the main model. In another order the editor would go on listening to the
    // previous document.
    m_registrations.clear();
    m_historyObservation.reset();
    RVCustomEffectViewController::setViewModel(viewModel);
    registerObservers();
    if (m_operationButton)
        m_operationButton->setButtonEnabled(shouldEnableOperationButton());
}

void RVSegmentModeEffectViewController::registerObservers()
{
    for (const RVNotificationObserver& record : notificationObserversForMainModel())
        if (RVObserverToken token = record.registerAtDefaultCenter())
            m_registrations.emplace_back(token);
}

void RVSegmentModeEffectViewController::appTransitStart(const RVNotification& notification)
{
    const auto state = appState();
    if (!state)
        return;
    const std::uint64_t to = notification.userInfo.contains(kRVToMode)
        ? notification.userInfo.value(kRVToMode).toULongLong()
        : state->toMode();
    RVAbstractButton* button = operationButton();
    if (to == modeForEffect()) {
        const auto model = viewModel();
        const RVImageEffectPtr effect = model ? model->effect() : nullptr;
        // The null test matters: with neither an own effect nor a tuned one, the comparison alone
        // would push the button.
        button->setPushed(effect && tunedEffect() == effect);
        const auto doc = document();
        // A repeated start of the same mode keeps the observation it already has.
        if (doc && !m_historyObservation)
            m_historyObservation = RVNotificationCenter::defaultCenter().observe(
                RVHistoryCurrentLevelDidChangeNotification, doc->historyManagerSender(),
                [guard = QPointer<RVSegmentModeEffectViewController>(this)](const RVNotification& n) {
                    if (guard)
                        guard->historyCurrentLevelDidChange(n);
                });
        return;
    }
    // Going from one tuning mode to another must keep the settings: the editor that was clicked
    // has just stored its own. If a vignette editor starts its mode while the pipette runs, the
    // pipette's editor gets this notification too and would otherwise wipe the vignette's
    // settings.
    if (!RVModeIsIn(to, tuningModes()))
        state->setCurrentModeFilterSettings(nullptr);
    button->setPushed(false);
    button->setButtonEnabled(shouldEnableOperationButton());
    m_historyObservation.reset();
}

void RVSegmentModeEffectViewController::activeLayerDidChange(const RVNotification&)
{
    const auto state = appState();
    // A change of active layer is tolerated while painting or drawing a gradient; in other modes
    // it sends the closing command.
    if (state && state->isCurrentMode({RVModeBrush, RVModeGradient, RVModeRadial}))
        return;
    closeOperation();
}

void RVSegmentModeEffectViewController::historyCurrentLevelDidChange(const RVNotification&)
{
    const auto model = viewModel();
    const RVLayerPtr layer = model ? model->layer() : nullptr;
    if (!layer)
        return;
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    // Having no active layer passes a null ancestor below, which gives false and closes the mode.
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    // The editor's filter layer sits inside the active layer: a step on the filter itself (the
    // tuning mode's own drag) keeps the mode; an undo that takes the filter away or selects another
    // layer ends it.
    if (!isEqualToLayerOrItsAncestors(layer.get(), active.get()))
        closeOperation();
}
