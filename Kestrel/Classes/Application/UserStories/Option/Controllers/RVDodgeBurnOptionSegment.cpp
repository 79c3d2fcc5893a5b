#include "RVDodgeBurnOptionSegment.h"

#include "RVOptionBarKit.h"

#include "Application/Document/Actions/Reactions/RVDocumentReactions.h"
#include "Application/Document/Model/RVDocument.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVDodgeBurnSettings.h"

#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSuperPopoverController.h"

namespace {
QString localized(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }

// Slider popovers: minimum, maximum, default.
constexpr long long kRVDodgeBurnBrushRadiusValues[3] = {5, 200, 35};
constexpr long long kRVDodgeBurnStrengthValues[3] = {1, 100, 50};
constexpr long long kRVDodgeBurnSoftnessValues[3] = {0, 100, 100};
} // namespace

std::shared_ptr<RVDocument> RVDodgeBurnOptionSegment::document() const
{
    return std::dynamic_pointer_cast<RVDocument>(mainModel());
}

std::shared_ptr<RVDodgeBurnSettings> RVDodgeBurnOptionSegment::settings() const
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    return state ? state->dodgeBurnSettings() : nullptr;
}

RVNotificationObserverList RVDodgeBurnOptionSegment::notificationObserversForMainModel()
{
    const auto dodgeBurn = settings();
    auto on = [this](const QString& name, const void* sender, std::function<void(const RVNotification&)> handler) {
        return RVNotificationObserver::instanceWithTarget(this, std::move(handler), name, sender);
    };
    RVNotificationObserverList records{
        on(kRVSuperPopoverDidShow, nullptr, [this](const RVNotification&) { popoverDidOpen(); }),
        on(kRVSuperPopoverDidClose, nullptr, [this](const RVNotification&) { popoverDidClose(); }),
    };
    if (dodgeBurn) {
        const void* sender = dodgeBurn.get();
        records << on(RVCursorDidChangeNotification, sender, [this](const RVNotification&) { cursorDidChange(); });
        records << on(RVDodgeBurnStateDidChangeNotification, sender, [this](const RVNotification&) { stateDidChange(); });
        records << on(RVDodgeBurnStrengthDidChangeNotification, sender, [this](const RVNotification&) { strengthDidChange(); });
    }
    return records;
}

QWidget* RVDodgeBurnOptionSegment::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("dodgeBurnBar"));
    m_dodgeButton = makeButton(localized("Dodge"), QStringLiteral("dodgeButton"), bar);
    m_burnButton = makeButton(localized("Burn"), QStringLiteral("burnButton"), bar);
    m_eraseButton = makeButton(localized("Erase"), QStringLiteral("eraseButton"), bar);
    m_sizeLabel = new RVFineTuneTextField(localized("Size"), bar);
    m_sizeLabel->setObjectName(QStringLiteral("sizeLabel"));
    m_sizeButton = makeButton(QString(), QStringLiteral("sizeButton"), bar);
    m_strengthLabel = new RVFineTuneTextField(localized("Strength"), bar);
    m_strengthLabel->setObjectName(QStringLiteral("strengthLabel"));
    m_strengthButton = makeButton(QString(), QStringLiteral("strengthButton"), bar);
    m_softnessLabel = new RVFineTuneTextField(localized("Softness"), bar);
    m_softnessLabel->setObjectName(QStringLiteral("softnessLabel"));
    m_softnessButton = makeButton(QString(), QStringLiteral("softnessButton"), bar);
    RVAbstractButton* reset = makeButton(localized("Reset"), QStringLiteral("resetButton"), bar);
    RVAbstractButton* done = makeButton(localized("Done"), QStringLiteral("doneButton"), bar);
    for (QWidget* w : std::initializer_list<QWidget*>{m_dodgeButton, m_burnButton, m_eraseButton})
        row->addWidget(w);
    row->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{m_sizeLabel, m_sizeButton, m_strengthLabel, m_strengthButton,
                                                      m_softnessLabel, m_softnessButton})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(reset);
    row->addWidget(done);
    connect(m_dodgeButton, &QAbstractButton::clicked, this, [this] { onDodge(); });
    connect(m_burnButton, &QAbstractButton::clicked, this, [this] { onBurn(); });
    connect(m_eraseButton, &QAbstractButton::clicked, this, [this] { onErase(); });
    connect(m_sizeButton, &QAbstractButton::clicked, this, [this] { onSizeButtonClicked(); });
    connect(m_strengthButton, &QAbstractButton::clicked, this, [this] { onStrengthButtonClicked(); });
    connect(m_softnessButton, &QAbstractButton::clicked, this, [this] { onSoftnessButtonClicked(); });
    connect(reset, &QAbstractButton::clicked, this, [this] { onReset(); });
    connect(done, &QAbstractButton::clicked, this, [this] { onDone(); });
    return bar;
}

void RVDodgeBurnOptionSegment::viewDidLoad()
{
    configureFineTuneLabels();
    stateDidChange();
    cursorDidChange();
    strengthDidChange();
    if (QWidget* bar = view())
        RVOptionBarKit::logControlBoxesWhenShown(bar, QStringLiteral("dodge and burn bar"));
}

void RVDodgeBurnOptionSegment::configureFineTuneLabels()
{
    const std::weak_ptr<RVDodgeBurnSettings> weak = settings();
    QPointer<RVDodgeBurnOptionSegment> self(this);
    if (m_sizeLabel)
        m_sizeLabel->setValueDidChangeHandler([self, weak](double change) {
            const auto s = weak.lock();
            if (!self || !s)
                return;
            s->setBrushRadius(s->brushRadius() + change);
            if (self->m_sizeLabel)
                self->m_sizeLabel->setCustomCursor(s->dodgeBurnCursor());
        });
    if (m_strengthLabel)
        m_strengthLabel->setValueDidChangeHandler([self, weak](double change) {
            if (const auto s = weak.lock(); self && s)
                s->setStrength(s->strength() + change);
        });
    if (m_softnessLabel)
        m_softnessLabel->setValueDidChangeHandler([self, weak](double change) {
            const auto s = weak.lock();
            if (!self || !s)
                return;
            s->setSoftness(s->softness() + change);
            if (self->m_softnessLabel)
                self->m_softnessLabel->setCustomCursor(s->dodgeBurnCursor());
        });
}

void RVDodgeBurnOptionSegment::onDodge()
{
    if (const auto s = settings())
        s->setState(RVDodgeBurnSettings::Dodge);
}

void RVDodgeBurnOptionSegment::onBurn()
{
    if (const auto s = settings())
        s->setState(RVDodgeBurnSettings::Burn);
}

void RVDodgeBurnOptionSegment::onErase()
{
    if (const auto s = settings())
        s->setState(RVDodgeBurnSettings::Erase);
}

void RVDodgeBurnOptionSegment::openPopover(RVAbstractButton* anchor, long long min, long long max, long long def,
                                           double initial, void (RVDodgeBurnSettings::*setter)(double), bool followCursor,
                                           QPointer<RVSingleSliderPopoverController>& slot)
{
    const std::weak_ptr<RVDodgeBurnSettings> weak = settings();
    if (weak.expired() || !anchor)
        return;
    QPointer<RVDodgeBurnOptionSegment> self(this);
    QPointer<RVSingleSliderPopoverController>* where = &slot;
    slot = GXCommon::createAndPresentSingleSliderPopover(
        anchor, GXSliderValues{min, max, def}, initial,
        [weak, setter](double value) {
            if (const auto s = weak.lock())
                (s.get()->*setter)(value);
        },
        [self, where] {
            if (self)
                *where = nullptr;
        });
    if (slot && followCursor)
        slot->setCursorUpdateBlock([weak] {
            const auto s = weak.lock();
            return s ? s->dodgeBurnCursor() : QCursor();
        });
}

void RVDodgeBurnOptionSegment::onSizeButtonClicked()
{
    const auto s = settings();
    if (!s)
        return;
    const auto* v = kRVDodgeBurnBrushRadiusValues;
    openPopover(m_sizeButton, v[0], v[1], v[2], s->brushRadius(), &RVDodgeBurnSettings::setBrushRadius, true,
                m_sizeSliderPopoverController);
}

void RVDodgeBurnOptionSegment::onStrengthButtonClicked()
{
    const auto s = settings();
    if (!s)
        return;
    const auto* v = kRVDodgeBurnStrengthValues;
    openPopover(m_strengthButton, v[0], v[1], v[2], s->strength(), &RVDodgeBurnSettings::setStrength, false,
                m_strengthSliderPopoverController);
}

void RVDodgeBurnOptionSegment::onSoftnessButtonClicked()
{
    const auto s = settings();
    if (!s)
        return;
    const auto* v = kRVDodgeBurnSoftnessValues;
    openPopover(m_softnessButton, v[0], v[1], v[2], s->softness(), &RVDodgeBurnSettings::setSoftness, true,
                m_softnessSliderPopoverController);
}

void RVDodgeBurnOptionSegment::onReset()
{
    const auto s = settings();
    if (!s)
        return;
    s->resetDodgeBurnMask();
    if (const RVLayerPtr tone = s->toneLayer())
        for (const RVImageEffectPtr& effect : tone->effects())
            effect->resetParams();
}

void RVDodgeBurnOptionSegment::onDone()
{
    if (const auto doc = document())
        RVDocumentReactions::perform(*doc, RVDocumentReactions::kEsc);
}

void RVDodgeBurnOptionSegment::cursorDidChange()
{
    const auto s = settings();
    if (!s)
        return;
    if (m_sizeButton)
        m_sizeButton->setText(QString::asprintf("%.0f", 2 * s->brushRadius()));
    if (m_softnessButton)
        m_softnessButton->setText(QString::asprintf("%.0f%%", s->softness()));
    if (m_sizeSliderPopoverController)
        m_sizeSliderPopoverController->updateSliderValue(s->brushRadius());
    if (m_softnessSliderPopoverController)
        m_softnessSliderPopoverController->updateSliderValue(s->softness());
    logValues();
}

void RVDodgeBurnOptionSegment::strengthDidChange()
{
    const auto s = settings();
    if (!s)
        return;
    if (m_strengthButton)
        m_strengthButton->setText(QString::asprintf("%.0f%%", s->strength()));
    if (m_strengthSliderPopoverController)
        m_strengthSliderPopoverController->updateSliderValue(s->strength());
    logValues();
}

void RVDodgeBurnOptionSegment::logValues() const
{
    if (!m_sizeButton || !m_strengthButton || !m_softnessButton)
        return;
    const RVAbstractButton* pushed = m_dodgeButton && m_dodgeButton->pushed() ? m_dodgeButton.data()
        : m_burnButton && m_burnButton->pushed()                             ? m_burnButton.data()
                                                                             : m_eraseButton.data();
    RV_LOG_DEBUG(QStringLiteral("dodge and burn values: size %1, strength %2, softness %3, %4")
                     .arg(m_sizeButton->text(), m_strengthButton->text(), m_softnessButton->text(),
                          pushed ? pushed->objectName() : QString()));
}

void RVDodgeBurnOptionSegment::stateDidChange()
{
    const auto s = settings();
    if (!s)
        return;
    for (RVAbstractButton* b : {m_dodgeButton.data(), m_burnButton.data(), m_eraseButton.data()})
        if (b)
            b->setPushed(false);
    if (m_strengthButton)
        m_strengthButton->setEnabled(true);
    switch (s->state()) {
    case RVDodgeBurnSettings::Dodge:
        if (m_dodgeButton)
            m_dodgeButton->setPushed(true);
        break;
    case RVDodgeBurnSettings::Burn:
        if (m_burnButton)
            m_burnButton->setPushed(true);
        break;
    default:
        if (m_eraseButton)
            m_eraseButton->setPushed(true);
        // Erase always paints at full strength.
        if (m_strengthButton)
            m_strengthButton->setEnabled(false);
        break;
    }
    strengthDidChange();
}

void RVDodgeBurnOptionSegment::popoverDidOpen()
{
    for (RVFineTuneTextField* label : {m_sizeLabel.data(), m_strengthLabel.data(), m_softnessLabel.data()})
        if (label) {
            label->setEnabled(false);
            label->setCustomCursorEnabled(false);
        }
}

void RVDodgeBurnOptionSegment::popoverDidClose()
{
    for (RVFineTuneTextField* label : {m_sizeLabel.data(), m_strengthLabel.data(), m_softnessLabel.data()})
        if (label) {
            label->setEnabled(true);
            label->setCustomCursorEnabled(true);
        }
}
