/*
 * Runs the bar that sizes, turns and mirrors a layer. The controls write to the transform
 * settings, through requestChange for width, height and angle and through placeLayer for flips and
 * turns; the settings' change notification then brings updateTransformInfo, which refills the
 * fields, the angle and the size limits. Done and Cancel just ask the app state to leave the mode.
 * The closing work hangs on the transition's change check, in appTransitChangeCheck. Document, app
 * state and settings are looked up on each use, and a missing one turns the action into nothing.
 */
#include "RVTransformModeViewController.h"

#include "RVOptionBarKit.h"
#include "RVSizeFieldKeys.h"

#include "Application/Document/Model/RVDocumentProtocol.h"
#include "Application/Document/Model/RVInPlaceToolHistory.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include <cmath>

namespace {
QString localized(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }
} // namespace

// QObject would drop these connections by itself, but in its own destructor, when the formatters
// and other members that widthChanged and heightChanged use are already gone.
RVTransformModeViewController::~RVTransformModeViewController()
{
    // A parentless view goes after this part of the bar; a focused field's last edit must not reach it.
    for (QLineEdit* field : {m_widthTextField.data(), m_heightTextField.data()})
        if (field)
            field->disconnect(this);
}

std::shared_ptr<RVDocumentProtocol> RVTransformModeViewController::document() const
{
    return RVDocumentOf(mainModel());
}

std::shared_ptr<RVAppStateProtocol> RVTransformModeViewController::appState() const
{
    const auto doc = document();
    return doc ? doc->appState() : nullptr;
}

// The pointer leads into the app state, and the shared pointer that found it is released on
// return. Use it at once and do not store it; null means there is no document or no state.
RVTransformSettings* RVTransformModeViewController::settings() const
{
    const auto state = appState();
    return state ? &state->transformSettings() : nullptr;
}

RVNotificationObserverList RVTransformModeViewController::notificationObserversForMainModel()
{
    const auto doc = document();
    RVTransformSettings* transform = settings();
    // Without a document or settings there is no sender to observe, so the list stays empty.
    if (!doc || !transform)
        return {};
    auto on = [this](const QString& name, const void* sender, std::function<void(const RVNotification&)> handler) {
        return RVNotificationObserver::instanceWithTarget(this, std::move(handler), name, sender);
    };
    // The first two observers are tied to this document's own senders, so another document's
    // changes do not touch this bar. The popover pair names no sender, since a popover from
    // elsewhere counts as well as the angle slider. A change check that carries no apply flag
    // reads as false, that is, as a cancel.
    return {
        on(RVTransformSettings::kDidChange, transform, [this](const RVNotification&) { updateTransformInfo(); }),
        on(kRVTransitChangeCheckNotification, doc->appStateSender(),
           [this](const RVNotification& n) { appTransitChangeCheck(n.userInfo.value(kRVApplyMode).toBool()); }),
        on(kRVSuperPopoverDidShow, nullptr, [this](const RVNotification&) {
            // The drag cursor of the angle label rests while a popover is shown.
            if (m_angleFineTuneTextField)
                m_angleFineTuneTextField->setCustomCursorEnabled(false);
        }),
        on(kRVSuperPopoverDidClose, nullptr, [this](const RVNotification&) {
            if (m_angleFineTuneTextField)
                m_angleFineTuneTextField->setCustomCursorEnabled(true);
        }),
    };
}

QWidget* RVTransformModeViewController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("transformBar"));
    auto makeField = [bar](const QString& name) {
        auto* field = new QLineEdit(bar);
        field->setObjectName(name);
        field->setFixedWidth(64);
        // While typing: empty or a whole number; the formatter corrects it on validation.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), field));
        return field;
    };
    m_widthTextField = makeField(QStringLiteral("textFieldWidth"));
    m_heightTextField = makeField(QStringLiteral("textFieldHeight"));
    QWidget::setTabOrder(m_widthTextField, m_heightTextField);
    m_lockButton = makeButton(localized("Lock"), QStringLiteral("lockButton"), bar);
    makePushToggle(m_lockButton);
    m_angleFineTuneTextField = new RVFineTuneTextField(localized("Angle"), bar);
    m_angleFineTuneTextField->setObjectName(QStringLiteral("angleFineTuneTextField"));
    m_angleValueBtn = makeButton(QStringLiteral("0°"), QStringLiteral("angleValueBtn"), bar);
    RVAbstractButton* flipH = makeButton(localized("Flip Horizontal"), QStringLiteral("flipHorizontalButton"), bar);
    RVAbstractButton* flipV = makeButton(localized("Flip Vertical"), QStringLiteral("flipVerticalButton"), bar);
    RVAbstractButton* rotate = makeButton(localized("Rotate Left"), QStringLiteral("rotateLeftButton"), bar);
    RVAbstractButton* reset = makeButton(localized("Reset"), QStringLiteral("resetButton"), bar);
    m_cancelButton = makeButton(localized("Cancel"), QStringLiteral("cancelButton"), bar);
    m_doneButton = makeButton(localized("Done"), QStringLiteral("doneButton"), bar);
    row->addWidget(makeCaption(localized("W"), bar));
    row->addWidget(m_widthTextField);
    row->addWidget(makeCaption(localized("H"), bar));
    row->addWidget(m_heightTextField);
    row->addWidget(m_lockButton);
    row->addSpacing(8);
    row->addWidget(m_angleFineTuneTextField);
    row->addWidget(m_angleValueBtn);
    row->addSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(flipH), static_cast<QWidget*>(flipV), static_cast<QWidget*>(rotate),
                       static_cast<QWidget*>(reset)})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(m_cancelButton);
    row->addWidget(m_doneButton);
    // This also catches a field left by a mouse click, which the key filter below does not see.
    connect(m_widthTextField, &QLineEdit::editingFinished, this, [this] { widthChanged(); });
    connect(m_heightTextField, &QLineEdit::editingFinished, this, [this] { heightChanged(); });
    // The filter handles Return and Tab before the field does. Moving the focus afterwards can
    // fire editingFinished and so a second call for the same edit; sizeChanged then returns early
    // once the settings hold that size.
    RVSizeFieldKeys::install(m_widthTextField, m_heightTextField, bar, this, [this](QLineEdit* field) {
        field == m_widthTextField ? widthChanged() : heightChanged();
    });
    connect(m_lockButton, &QAbstractButton::clicked, this, [this] { onLockButtonClick(); });
    connect(m_angleValueBtn, &QAbstractButton::clicked, this, [this] { showAngleSlider(); });
    connect(flipH, &QAbstractButton::clicked, this, [this] { onFlipHorizontal(); });
    connect(flipV, &QAbstractButton::clicked, this, [this] { onFlipVertical(); });
    connect(rotate, &QAbstractButton::clicked, this, [this] { onRotateLeft(); });
    connect(reset, &QAbstractButton::clicked, this, [this] { btnResetPressed(); });
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelButtonClick(); });
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { doneButtonClick(); });
    return bar;
}

void RVTransformModeViewController::viewDidLoad()
{
    // The handler sits in the label, which may outlive this controller, hence the guard.
    QPointer<RVTransformModeViewController> self(this);
    m_angleFineTuneTextField->setValueDidChangeHandler([self](double change) {
        if (!self)
            return;
        // An open slider is closed before the drag takes effect, so the angle has one control at a
        // time.
        if (self->m_angleSliderPopoverController)
            self->m_angleSliderPopoverController->closePopover();
        // The drag gives a difference, so it is added to the angle held by the settings: 30 with a
        // change of -5 asks for 25.
        if (RVTransformSettings* s = self->settings())
            self->updateAngleWithValue(s->angle() + change);
    });
    if (RVTransformSettings* s = settings(); s && s->isLocked() && m_lockButton)
        m_lockButton->setPushed(true);
    // The first fill of the controls, and of the formatters that later edits are checked against.
    updateTransformInfo();
    if (QWidget* bar = view())
        RVOptionBarKit::logControlBoxesWhenShown(bar, QStringLiteral("transform bar controls"));
}

// Copies the settings into the controls. QLineEdit's setText does not emit editingFinished, so
// filling the fields does not come back as a size request. The lock button is not refreshed here;
// whoever changes the lock in code must set the button too.
void RVTransformModeViewController::updateTransformInfo()
{
    const RVTransformSettings* s = settings();
    if (!s || !m_widthTextField)
        return;
    m_widthTextField->setText(QString::number(std::lround(s->size().width())));
    m_heightTextField->setText(QString::number(std::lround(s->size().height())));
    m_angleValueBtn->setText(QStringLiteral("%1°").arg(std::lround(s->angle())));
    RV_LOG_DEBUG(QStringLiteral("transform bar values: width %1, height %2, angle %3")
                     .arg(m_widthTextField->text(), m_heightTextField->text())
                     .arg(std::lround(s->angle())));
    if (m_angleSliderPopoverController)
        m_angleSliderPopoverController->updateSliderValue(s->angle());
    // The limits depend on the size, so they are worked out again after each change of it.
    adjustTextFieldsMaxValues();
}

// Rebuilds both formatters from the current size and lock. Call it after either changes, or the
// fields are checked against limits for the earlier state.
void RVTransformModeViewController::adjustTextFieldsMaxValues()
{
    const RVTransformSettings* s = settings();
    if (!s)
        return;
    const RVTransformSizeLimits limits = RVLayerPlacement::sizeLimits(s->size(), s->isLocked());
    m_widthFormatter = RVCropTransformNumberFormatter(limits.minWidth, limits.maxWidth);
    m_heightFormatter = RVCropTransformNumberFormatter(limits.minHeight, limits.maxHeight);
}

// Puts the formatter's number back into the field, so the text always ends as a whole number, even
// when the input was empty or refused. The result tells whether the text was accepted as typed;
// false means the field may now show something else.
bool RVTransformModeViewController::validateField(QLineEdit* field, const RVCropTransformNumberFormatter& formatter)
{
    if (!field)
        return false;
    const RVFormatterParse parsed = formatter.parse(field->text());
    field->setText(QString::number(std::int64_t(parsed.value)));
    return parsed.ok;
}

// Handles an edit of one side, the width when `width` is true. The result of validateField is not
// needed, because the corrected number is read back from the field and used.
void RVTransformModeViewController::sizeChanged(bool width)
{
    RVTransformSettings* s = settings();
    QLineEdit* field = width ? m_widthTextField : m_heightTextField;
    if (!s || !field)
        return;
    validateField(field, width ? m_widthFormatter : m_heightFormatter);
    const qlonglong value = field->text().toLongLong();
    // Compared with the rounded size, the way updateTransformInfo shows it. A width of 1279.6
    // shows as 1280; leaving that field untouched gives 1280 again and requests nothing, where an
    // exact comparison would resize the layer by 0.4.
    if (value == std::lround(width ? s->size().width() : s->size().height()))
        return;
    // Names just the edited side; no value for the other one is worked out here, locked or not.
    s->requestChange({{width ? QStringLiteral("width") : QStringLiteral("height"), value}});
}

// The button's pushed state decides and the settings follow. The size limits differ with the lock,
// so they are renewed at once.
void RVTransformModeViewController::onLockButtonClick()
{
    if (RVTransformSettings* s = settings(); s && m_lockButton)
        s->setLocked(m_lockButton->pushed());
    adjustTextFieldsMaxValues();
}

// Slider and label drags both come through here, so the clamp holds for either.
void RVTransformModeViewController::updateAngleWithValue(double degrees)
{
    if (RVTransformSettings* s = settings())
        s->requestChange({{QStringLiteral("angle"), RVLayerPlacement::clampedAngle(degrees)}});
}

void RVTransformModeViewController::showAngleSlider()
{
    RVTransformSettings* s = settings();
    if (!s)
        return;
    QPointer<RVTransformModeViewController> self(this);
    // Kept so that updateTransformInfo can move the open slider and a label drag can close it; the
    // closing handler clears it.
    m_angleSliderPopoverController = GXCommon::createAndPresentSingleSliderPopover(
        m_angleValueBtn, GXSliderValues{-180, 180, 0}, s->angle(),
        [self](double value) {
            if (self)
                self->updateAngleWithValue(value);
        },
        [self] {
            if (self)
                self->m_angleSliderPopoverController = nullptr;
        });
}

// Mirrors the placement the layer has now, so flips and turns build on one another. The new
// transform is set as a whole instead of through requestChange. A layer of empty size has nothing
// to mirror.
void RVTransformModeViewController::onFlipHorizontal()
{
    if (RVTransformSettings* s = settings(); s && !s->layerSize().isEmpty())
        s->placeLayer(RVLayerPlacement::mirroredHorizontally(s->layerTransform(), s->layerSize()));
}

void RVTransformModeViewController::onFlipVertical()
{
    if (RVTransformSettings* s = settings(); s && !s->layerSize().isEmpty())
        s->placeLayer(RVLayerPlacement::mirroredVertically(s->layerTransform(), s->layerSize()));
}

void RVTransformModeViewController::onRotateLeft()
{
    if (RVTransformSettings* s = settings(); s && !s->layerSize().isEmpty())
        s->placeLayer(RVLayerPlacement::turnedLeft(s->layerTransform(), s->layerSize()));
}

// Unlocks first, so that the placement is reset with the lock off, and releases the button by hand
// because updateTransformInfo does not. The limits come last, since they need both the new lock
// and the new size.
void RVTransformModeViewController::btnResetPressed()
{
    RVTransformSettings* s = settings();
    if (!s)
        return;
    s->setLocked(false);
    if (m_lockButton)
        m_lockButton->setPushed(false);
    s->resetPlacement();
    adjustTextFieldsMaxValues();
}

// Checks the fields once more, as an edit may still be pending when Done is chosen. The height is
// checked only if the width passed; if either fails, both fields' numbers are requested and the
// mode is not left.
void RVTransformModeViewController::doneButtonClick()
{
    RVTransformSettings* s = settings();
    const auto state = appState();
    if (!s || !state)
        return;
    // A corrected field is shown and carried out; the tool stays open for another look.
    const bool widthOk = validateField(m_widthTextField, m_widthFormatter);
    const bool heightOk = widthOk && validateField(m_heightTextField, m_heightFormatter);
    if (!widthOk || !heightOk) {
        s->requestChange({{QStringLiteral("width"), m_widthTextField->text().toLongLong()},
                          {QStringLiteral("height"), m_heightTextField->text().toLongLong()}});
        return;
    }
    // Disabled before the request, so a second click cannot ask again while the first is being
    // handled.
    m_doneButton->setEnabled(false);
    state->onSubbarApplyOrCancel(true);
    // The mode may stay (another part refused the transition): the bar stays usable then.
    QPointer<RVAbstractButton> button = m_doneButton;
    // Queued on the main scheduler instead of done here, so the button stays off during the
    // request. The bar may be gone by then, which the guarded pointer shows.
    RVScheduler::main().async([button] {
        if (button)
            button->setEnabled(true);
    });
}

// Leaves without checking the fields, since their values are not going to be applied. The button
// is held off and restored as for Done.
void RVTransformModeViewController::cancelButtonClick()
{
    const auto state = appState();
    if (!state)
        return;
    m_cancelButton->setEnabled(false);
    state->onSubbarApplyOrCancel(false);
    QPointer<RVAbstractButton> button = m_cancelButton;
    RVScheduler::main().async([button] {
        if (button)
            button->setEnabled(true);
    });
}

// Ends the tool once the transition reaches its change check, whichever control or action started
// it; `apply` tells whether the result is kept.
void RVTransformModeViewController::appTransitChangeCheck(bool apply)
{
    const auto state = appState();
    const auto doc = document();
    if (!state || !doc)
        return;
    // Held until the release at the end, with the same tag. A return added in between would leave
    // the transition retained.
    state->transitRetain(RV_TRANSIT_TAG);
    // An unfinished drag is ended before the history is closed, so it does not run on past the end
    // of the tool.
    if (RVTransformSettings* s = settings())
        s->endDrag();
    RVInPlaceToolHistory::close(*doc, apply);
    if (apply)
        RVEditImageScreenAction::freeTransformToolApply().fire();
    else
        RVEditImageScreenAction::freeTransformToolCanceled().fire();
    // The layer is let go after the history is closed, and for apply and cancel alike, so the
    // settings do not keep pointing at it once the mode is left.
    if (RVTransformSettings* s = settings())
        s->setTransformLayer(nullptr);
    RV_LOG_INFO(QStringLiteral("free transform: %1").arg(apply ? QStringLiteral("applied") : QStringLiteral("cancelled")));
    state->transitRelease(RV_TRANSIT_TAG);
}
