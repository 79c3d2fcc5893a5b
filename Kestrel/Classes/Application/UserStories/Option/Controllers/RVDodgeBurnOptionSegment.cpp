/*
 * Builds the strip of brush buttons and value rows and keeps it in step with the settings object.
 * Control runs in a loop: a click or slider move calls a setter on the settings, and the
 * notifications observed here lead back to handlers that repaint the buttons and rows. The brush
 * state clicks therefore leave the buttons alone. The settings are looked up afresh through
 * settings() at each use, so without them the setters and refreshes do nothing. loadView() has to
 * create the widgets before the first refresh, which viewDidLoad() starts by hand.
 */
#include "RVDodgeBurnOptionSegment.h"

#include "RVOptionBarKit.h"

#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Service/Protocols/RVAppStateProtocol.h"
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

// Null without a document or when the app state yields no tool settings. Callers test the result
// each time instead of keeping it, because the model may change under a bar that is already built.
std::shared_ptr<RVDodgeBurnSettings> RVDodgeBurnOptionSegment::settings() const
{
    const auto doc = mainModel();
    const auto state = toolSettingsOf(doc ? doc->appState() : nullptr);
    return state ? state->dodgeBurnSettings() : nullptr;
}

RVNotificationObserverList RVDodgeBurnOptionSegment::notificationObserversForMainModel()
{
    const auto dodgeBurn = settings();
    auto on = [this](const QString& name, const void* sender, std::function<void(const RVNotification&)> handler) {
        return RVNotificationObserver::instanceWithTarget(this, std::move(handler), name, sender);
    };
    // These two are registered without a sender, so they are not tied to the popovers of this
    // bar's own rows.
    RVNotificationObserverList records{
        on(kRVSuperPopoverDidShow, nullptr, [this](const RVNotification&) { popoverDidOpen(); }),
        on(kRVSuperPopoverDidClose, nullptr, [this](const RVNotification&) { popoverDidClose(); }),
    };
    // The value observers need the settings object as their sender. Without it only the popover
    // pair is returned, and the list has to be built again once settings exist.
    if (dodgeBurn) {
        const void* sender = dodgeBurn.get();
        records << on(RVCursorDidChangeNotification, sender, [this](const RVNotification&) { cursorDidChange(); });
        records << on(RVDodgeBurnStateDidChangeNotification, sender, [this](const RVNotification&) { stateDidChange(); });
        records << on(RVDodgeBurnStrengthDidChangeNotification, sender, [this](const RVNotification&) { strengthDidChange(); });
    }
    return records;
}

// Taking the range as a reference to an array of three makes the compiler reject a shorter or
// longer one. The getter and setter are member pointers, so one body serves size, strength and
// softness. The object names derive from `name`: "size" gives "sizeButton" and "sizeLabel".
RVSliderPopoverRow* RVDodgeBurnOptionSegment::makeRow(const char* caption, const QString& name, QWidget* bar,
                                                     const long long (&range)[3],
                                                     double (RVDodgeBurnSettings::*getter)() const,
                                                     void (RVDodgeBurnSettings::*setter)(double),
                                                     std::function<QString(double)> title, bool followCursor)
{
    // The lambdas below are stored in the row, so they hold a guarded pointer that turns null when
    // this controller is destroyed. They then read 0 or do nothing instead of touching a dead
    // object.
    QPointer<RVDodgeBurnOptionSegment> self(this);
    RVSliderPopoverRow::Binding binding;
    binding.range = GXSliderValues{range[0], range[1], range[2]};
    binding.value = [self, getter] {
        const auto s = self ? self->settings() : nullptr;
        return s ? (s.get()->*getter)() : 0.0;
    };
    binding.sliderDidChange = [self, setter](double value) {
        if (const auto s = self ? self->settings() : nullptr)
            (s.get()->*setter)(value);
    };
    // A drag is relative: it reads the current value and adds the delta, so a drag of 5 at
    // strength 50 asks the setter for 55.
    binding.dragBy = [self, getter, setter](double delta) {
        if (const auto s = self ? self->settings() : nullptr)
            (s.get()->*setter)((s.get()->*getter)() + delta);
    };
    binding.title = std::move(title);
    // Without this binding the row gets no brush cursor. Size and softness pass true because they
    // shape the cursor; strength passes false.
    if (followCursor)
        binding.cursor = [self] {
            const auto s = self ? self->settings() : nullptr;
            return s ? s->dodgeBurnCursor() : QCursor();
        };
    auto* row = new RVSliderPopoverRow(localized(caption), name, name + QStringLiteral("Button"), bar, std::move(binding));
    row->label()->setObjectName(name + QStringLiteral("Label"));
    return row;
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
    // The size shows as the diameter; the popover and the label work in the radius.
    const auto percent = [](double value) { return QString::asprintf("%.0f%%", value); };
    // Only the title doubles the value. The default radius 35 reads "70" on the button, and the
    // slider's 5 to 200 reads 10 to 400, while the setter still receives the radius.
    m_sizeRow = makeRow("Size", QStringLiteral("size"), bar, kRVDodgeBurnBrushRadiusValues, &RVDodgeBurnSettings::brushRadius,
                        &RVDodgeBurnSettings::setBrushRadius, [](double radius) { return QString::asprintf("%.0f", 2 * radius); },
                        true);
    m_strengthRow = makeRow("Strength", QStringLiteral("strength"), bar, kRVDodgeBurnStrengthValues,
                            &RVDodgeBurnSettings::strength, &RVDodgeBurnSettings::setStrength, percent, false);
    m_softnessRow = makeRow("Softness", QStringLiteral("softness"), bar, kRVDodgeBurnSoftnessValues,
                            &RVDodgeBurnSettings::softness, &RVDodgeBurnSettings::setSoftness, percent, true);
    RVAbstractButton* reset = makeButton(localized("Reset"), QStringLiteral("resetButton"), bar);
    RVAbstractButton* done = makeButton(localized("Done"), QStringLiteral("doneButton"), bar);
    for (QWidget* w : std::initializer_list<QWidget*>{m_dodgeButton, m_burnButton, m_eraseButton})
        row->addWidget(w);
    row->addSpacing(12);
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_strengthRow.data(), m_softnessRow.data()})
        value->addTo(row);
    row->addStretch(1);
    row->addWidget(reset);
    row->addWidget(done);
    connect(m_dodgeButton, &QAbstractButton::clicked, this, [this] { onDodge(); });
    connect(m_burnButton, &QAbstractButton::clicked, this, [this] { onBurn(); });
    connect(m_eraseButton, &QAbstractButton::clicked, this, [this] { onErase(); });
    connect(reset, &QAbstractButton::clicked, this, [this] { onReset(); });
    connect(done, &QAbstractButton::clicked, this, [this] { onDone(); });
    return bar;
}

void RVDodgeBurnOptionSegment::viewDidLoad()
{
    // No notification has arrived yet, so the first values are pulled here. The state goes first
    // because the later two calls log the name of the pushed button.
    stateDidChange();
    cursorDidChange();
    strengthDidChange();
    if (QWidget* bar = view())
        RVOptionBarKit::logControlBoxesWhenShown(bar, QStringLiteral("dodge and burn bar"));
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

// Without settings the row would read its value as 0, so the popover stays shut in that case. The
// strength and softness handlers below follow the same rule.
void RVDodgeBurnOptionSegment::onSizeButtonClicked()
{
    if (m_sizeRow && settings())
        m_sizeRow->openPopover();
}

void RVDodgeBurnOptionSegment::onStrengthButtonClicked()
{
    if (m_strengthRow && settings())
        m_strengthRow->openPopover();
}

void RVDodgeBurnOptionSegment::onSoftnessButtonClicked()
{
    if (m_softnessRow && settings())
        m_softnessRow->openPopover();
}

void RVDodgeBurnOptionSegment::onReset()
{
    const auto s = settings();
    if (!s)
        return;
    // Reset has two halves: the painted mask is cleared, then the parameters of the tone layer's
    // effects go back to their defaults. The layer may be null, and then only the mask is reset.
    // Brush size, strength and softness are not touched here.
    s->resetDodgeBurnMask();
    if (const RVLayerPtr tone = s->toneLayer())
        for (const RVImageEffectPtr& effect : tone->effects())
            effect->resetParams();
}

void RVDodgeBurnOptionSegment::onDone()
{
    RVDocumentReactions::perform(mainModel(), RVDocumentReactions::kEsc);
}

// Refreshes size and softness together, the two rows that also show the brush cursor. Strength has
// its own notification and handler.
void RVDodgeBurnOptionSegment::cursorDidChange()
{
    if (!settings())
        return;
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_softnessRow.data()})
        if (value)
            value->update();
    logValues();
}

void RVDodgeBurnOptionSegment::strengthDidChange()
{
    if (!settings())
        return;
    if (m_strengthRow)
        m_strengthRow->update();
    logValues();
}

void RVDodgeBurnOptionSegment::logValues() const
{
    const RVAbstractButton* size = sizeButton();
    const RVAbstractButton* strength = strengthButton();
    const RVAbstractButton* softness = softnessButton();
    if (!size || !strength || !softness)
        return;
    // Falls through to the erase button when neither dodge nor burn is pushed, matching the
    // default branch in stateDidChange().
    const RVAbstractButton* pushed = m_dodgeButton && m_dodgeButton->pushed() ? m_dodgeButton.data()
        : m_burnButton && m_burnButton->pushed()                             ? m_burnButton.data()
                                                                             : m_eraseButton.data();
    RV_LOG_DEBUG(QStringLiteral("dodge and burn values: size %1, strength %2, softness %3, %4")
                     .arg(size->text(), strength->text(), softness->text(),
                          pushed ? pushed->objectName() : QString()));
}

void RVDodgeBurnOptionSegment::stateDidChange()
{
    const auto s = settings();
    if (!s)
        return;
    // Unpushing the three first leaves exactly one pushed after the switch, whichever state came
    // before. Strength is enabled again for the same reason: going from Erase to Burn must undo
    // the disabling that Erase did.
    for (RVAbstractButton* b : {m_dodgeButton.data(), m_burnButton.data(), m_eraseButton.data()})
        if (b)
            b->setPushed(false);
    RVAbstractButton* strength = strengthButton();
    if (strength)
        strength->setEnabled(true);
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
        if (strength)
            strength->setEnabled(false);
        break;
    }
    // Runs after the switch so the strength row is refreshed and the log line names the newly
    // pushed button.
    strengthDidChange();
}

void RVDodgeBurnOptionSegment::popoverDidOpen()
{
    setLabelsEnabled(false);
}

void RVDodgeBurnOptionSegment::popoverDidClose()
{
    setLabelsEnabled(true);
}

// Affects the captions and their drag cursors only; the value buttons stay usable while a popover
// is open. Rows that do not exist yet are skipped, so a popover notice may arrive before
// loadView().
void RVDodgeBurnOptionSegment::setLabelsEnabled(bool enabled)
{
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_strengthRow.data(), m_softnessRow.data()})
        if (value) {
            if (value->label())
                value->label()->setEnabled(enabled);
            value->setLabelCursorEnabled(enabled);
        }
}
