/*
 * Runs three colour pipettes over one canvas mode and stores what they pick in the effect's
 * "Additional colors" parameter. m_pipetteActionType says which pipette is active: 0 starts a new
 * selection, 1 adds a colour, 2 excludes one. A button sets it before the operation starts,
 * appTransitStart() uses it to light the matching button, and validateHotSpot() uses it to decide
 * how a picked point is stored. The observation of picked points follows the current effect and is
 * renewed by setViewModel().
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVSkinSoftenerEffectViewController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Controls/RVButton.h"
#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Settings/RVFilterSettings.h"
#include "Service/Settings/RVFilterSettingsNotifications.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVPickedColors.h"
#include "RVServices/RVSLocalization.h"

#include <QHBoxLayout>
#include <QRectF>
#include <QVBoxLayout>

RVSkinSoftenerEffectViewController::RVSkinSoftenerEffectViewController(QObject* parent)
    : RVSegmentModeEffectViewController(parent)
{
}

std::uint64_t RVSkinSoftenerEffectViewController::modeForEffect() const
{
    return RVModePipette;
}

std::shared_ptr<RVFilterSettingsProtocol> RVSkinSoftenerEffectViewController::makeEffectSettings() const
{
    return std::make_shared<RVBoundFilterSettings<RVPipetSettings>>();
}

QList<RVAbstractButton*> RVSkinSoftenerEffectViewController::buttons()
{
    // The order is a contract: the index equals m_pipetteActionType, which appTransitStart() uses
    // to find the button to light. The two pipettes are null until viewDidLoad() has run, so
    // callers check each entry.
    return {operationButton(), m_includedColorsPipette, m_excludedColorsPipette};
}

void RVSkinSoftenerEffectViewController::viewDidLoad()
{
    RVSegmentModeEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    auto* row = new QHBoxLayout;
    RVAbstractButton* operation = operationButton();
    operation->setParent(content);
    operation->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Pick Skin"), QStringLiteral("Skin softener pipette")));
    m_includedColorsPipette = new RVButton(content);
    m_includedColorsPipette->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Add Color"), QStringLiteral("Skin softener pipette")));
    m_excludedColorsPipette = new RVButton(content);
    m_excludedColorsPipette->setText(RVSLocalization::localizedStringForKey(QStringLiteral("Exclude Color"), QStringLiteral("Skin softener pipette")));
    // The operation button's own click runs the base's action; the two pipettes say which pick
    // they start first.
    QObject::connect(operation, &QAbstractButton::pressed, this, [this] { m_pipetteActionType = 0; });
    for (std::uint64_t tag : {std::uint64_t(1), std::uint64_t(2)}) {
        RVButton* button = tag == 1 ? m_includedColorsPipette.data() : m_excludedColorsPipette.data();
        // The tag is both the action type and the button's index in buttons(). A click on a lit
        // pipette passes false and so turns it off.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, button, tag] { onPipette(tag, !button->pushed()); });
        button->setButtonEnabled(shouldEnableOperationButton());
    }
    row->addWidget(operation);
    row->addWidget(m_includedColorsPipette);
    row->addWidget(m_excludedColorsPipette);
    m_column->addLayout(row);
    m_column->addStretch(1);
    // Index 0 places the parameter rows above the row of buttons.
    m_rows.configure(this, m_column, 0);
}

void RVSkinSoftenerEffectViewController::configureEffectItems()
{
    RVSegmentModeEffectViewController::configureEffectItems();
    if (m_column)
        m_rows.configure(this, m_column, 0);
}

// Starts or ends a pick for one pipette. The type is stored before onOperation(), because a mode
// change that follows reads it in appTransitStart().
void RVSkinSoftenerEffectViewController::onPipette(std::uint64_t tag, bool pushed)
{
    m_pipetteActionType = pushed ? tag : 0;
    RVAbstractButton* sender = tag == 1 ? static_cast<RVAbstractButton*>(m_includedColorsPipette)
                             : tag == 2 ? static_cast<RVAbstractButton*>(m_excludedColorsPipette)
                                        : operationButton();
    if (!sender)
        return;
    sender->setPushed(pushed);
    onOperation(sender);
}

void RVSkinSoftenerEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    RVSegmentModeEffectViewController::setViewModel(viewModel);
    // The old observation goes first, so points picked for the previous effect no longer arrive
    // here, even when the new model has no effect.
    m_hotSpotObservation.reset();
    if (const RVImageEffectPtr effect = viewModel ? viewModel->effect() : nullptr) {
        QPointer<RVSkinSoftenerEffectViewController> self(this);
        // Filtering on the effect as sender keeps picks meant for other effects out of this
        // editor.
        m_hotSpotObservation = RVNotificationCenter::defaultCenter().observe(
            kRVPipetHotSpotNotification, effect.get(), [self](const RVNotification& n) {
                if (self)
                    self->validateHotSpot(n.userInfo.value(QStringLiteral("hotSpot")).toPointF());
            });
    }
}

RVNotificationObserverList RVSkinSoftenerEffectViewController::notificationObserversForMainModel()
{
    // The base's records with this editor's own transition handler in place of the base's.
    RVNotificationObserverList records;
    const auto doc = document();
    // Without a document there are no senders to observe, so the list is empty.
    if (!doc)
        return records;
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification& n) { appTransitStart(n); }, kRVTransitStartNotification, doc->appStateSender());
    records << RVNotificationObserver::instanceWithTarget(
        this, [this](const RVNotification& n) { activeLayerDidChange(n); }, kRVImageProcessorActiveLayerDidChange,
        doc->imageProcessorSender());
    return records;
}

// Turns a picked canvas point into a stored pick and ends the operation.
void RVSkinSoftenerEffectViewController::validateHotSpot(QPointF hotSpot)
{
    const auto model = viewModel();
    const RVImageEffectPtr effect = model ? model->effect() : nullptr;
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    if (!effect || !processor)
        return;
    // The edges count as inside: on a 4000 by 3000 canvas, (4000, 3000) is accepted and (-1, 10)
    // is not.
    if (!QRectF(QPointF(0, 0), processor->canvasSize()).contains(hotSpot))
        return;   // outside the picture: the pipette stays
    RVEffectParameterPtr colors;
    for (const RVEffectParameterPtr& p : effect->parameters())
        if (p && p->identifier() == QLatin1String("Additional colors")) {
            colors = p;
            break;
        }
    if (colors) {
        QList<RVPickedColors::Pick> picks;
        // Types 1 and 2 extend the stored picks; type 0 starts from an empty list, so a new skin
        // pick replaces all earlier ones.
        if (m_pipetteActionType != 0)
            picks = RVPickedColors::picksFromData(colors->optionalData());
        // A full list keeps its newest picks.
        while (picks.size() >= RVPickedColors::kMaxPicks)
            picks.removeFirst();
        // The flag is true for types 0 and 1, which include the colour, and false for type 2. The
        // loop above has left room, so the list never exceeds kMaxPicks.
        picks << RVPickedColors::Pick{m_pipetteActionType != 2, hotSpot};
        colors->setOptionalData(RVPickedColors::dataFromPicks(picks), kRVOptionalDataTypeMarkedPoints);
    }
    // Reached even if the effect has no such parameter, so an accepted point ends the pick in
    // either case.
    closeOperation();
}

// Updates the buttons when the application begins to change mode: all are released, then one is
// lit if the target is the pipette mode for this editor's effect.
void RVSkinSoftenerEffectViewController::appTransitStart(const RVNotification& notification)
{
    const auto state = appState();
    if (!state)
        return;
    // The target mode in the notification takes precedence; the state's own value is used when it
    // carries none.
    const std::uint64_t to = notification.userInfo.contains(kRVToMode) ? notification.userInfo.value(kRVToMode).toULongLong()
                                                                       : state->toMode();
    const QList<RVAbstractButton*> all = buttons();
    for (RVAbstractButton* b : all)
        if (b)
            b->setPushed(false);
    const auto model = viewModel();
    const RVImageEffectPtr effect = model ? model->effect() : nullptr;
    // The mode alone is not enough: another effect may be the one being tuned, and then no button
    // here may light up.
    if (to == RVModePipette && effect && tunedEffect() == effect) {
        // The bound and null checks cover a type without a button and a view that is not loaded
        // yet.
        if (m_pipetteActionType < std::uint64_t(all.size()) && all[int(m_pipetteActionType)])
            all[int(m_pipetteActionType)]->setPushed(true);
        return;
    }
    // Moving to one of these tuning modes keeps the state's current filter settings; a move to any
    // other mode clears them.
    if (!RVModeIsIn(to, modeArray({RVModeVingette, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient, RVModePipette, RVModeSunLightRays})))
        state->setCurrentModeFilterSettings(nullptr);
    // Whether the buttons may be used is worked out again on every transition that did not light
    // one of them.
    for (RVAbstractButton* b : all)
        if (b)
            b->setButtonEnabled(shouldEnableOperationButton());
}
