/*
 * Links three value rows and a brush picture to the app state's clone settings in both directions.
 * A row writes through its binding, the settings post a change, and valueDidChange then redraws
 * that row and the picture, so the bar shows what the settings hold whoever changed them.
 * settings() is looked up at each use and is null without a document or app state. Leaving the
 * mode goes through the app state: its transition check makes the bar retain the transition, and
 * closeWithApply then releases it or leaves that to the canvas.
 */
#include "RVCloneModeViewController.h"

#include "RVOptionBarKit.h"
#include "RVSliderPopoverRow.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Settings/RVBrushCursor.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QPixmap>

#include <cmath>

namespace {
QString localized(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }
// Rounds to a whole percent with halves away from zero: 49.5 reads 50%. The last percent sign has
// no digit after it, so arg() leaves it as text.
QString percent(double value) { return QStringLiteral("%1%").arg(std::lround(value)); }
} // namespace

// The result points into the app state and is not owned by the bar; fetch it again for each use
// rather than store it.
RVCloneAndStampSettings* RVCloneModeViewController::settings() const
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    return state ? &state->cloneAndStampSettings() : nullptr;
}

RVNotificationObserverList RVCloneModeViewController::notificationObserversForMainModel()
{
    // Without settings there is nothing to watch, and the empty list leaves the bar without
    // observers.
    const auto doc = mainModel();
    RVCloneAndStampSettings* clone = settings();
    if (!doc || !clone)
        return {};
    // The sender ties the value observers to this document's clone settings and the transition
    // check to its app state. The two popover observers name no sender; they work as a pair that
    // turns the label cursors off on show and on again at close.
    auto on = [this](const QString& name, const void* sender, std::function<void(const RVNotification&)> handler) {
        return RVNotificationObserver::instanceWithTarget(this, std::move(handler), name, sender);
    };
    return {
        on(RVCloneAndStampSettings::kBrushRadiusDidChange, clone, [this](const RVNotification&) { valueDidChange(m_sizeRow); }),
        on(RVCloneAndStampSettings::kOpacityDidChange, clone, [this](const RVNotification&) { valueDidChange(m_opacityRow); }),
        on(RVCloneAndStampSettings::kSoftnessDidChange, clone, [this](const RVNotification&) { valueDidChange(m_softnessRow); }),
        on(kRVTransitChangeCheckNotification, doc->appStateSender(),
           [this](const RVNotification& n) { appTransitChangeCheck(n.userInfo.value(kRVApplyMode).toBool()); }),
        on(kRVSuperPopoverDidShow, nullptr, [this](const RVNotification&) { setLabelCursorsEnabled(false); }),
        on(kRVSuperPopoverDidClose, nullptr, [this](const RVNotification&) { setLabelCursorsEnabled(true); }),
    };
}

QWidget* RVCloneModeViewController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("cloneModeBar"));
    m_brushButton = makeButton(QString(), QStringLiteral("brushButton"), bar);
    m_sizeRow = makeRow("Size", QStringLiteral("size"), QStringLiteral("diameterButton"), bar,
                        &RVCloneAndStampSettings::brushRadius, &RVCloneAndStampSettings::setBrushRadius, true);
    m_opacityRow = makeRow("Opacity", QStringLiteral("opacity"), QStringLiteral("opacityButton"), bar,
                           &RVCloneAndStampSettings::opacity, &RVCloneAndStampSettings::setOpacity, false);
    m_softnessRow = makeRow("Softness", QStringLiteral("softness"), QStringLiteral("softnessButton"), bar,
                            &RVCloneAndStampSettings::softness, &RVCloneAndStampSettings::setSoftness, false);
    m_applyButton = makeButton(localized("Apply"), QStringLiteral("applyButton"), bar);
    row->addWidget(m_brushButton);
    row->addSpacing(8);
    for (const RVSliderPopoverRow* value : {m_sizeRow.data(), m_opacityRow.data(), m_softnessRow.data()})
        value->addTo(row);
    row->addStretch(1);
    row->addWidget(m_applyButton);
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { onApply(); });
    connect(m_brushButton, &QAbstractButton::clicked, this, [this] { brushButtonClicked(); });
    return bar;
}

// Makes one value row from a getter and setter pair, so size, opacity and softness share the same
// code and differ only in the member pointers and the diameter flag. The lambdas hold the
// controller by QPointer: called after it is gone, they read 0 or do nothing.
RVSliderPopoverRow* RVCloneModeViewController::makeRow(const char* caption, const QString& name,
                                                       const QString& buttonName, QWidget* bar,
                                                       double (RVCloneAndStampSettings::*getter)() const,
                                                       void (RVCloneAndStampSettings::*setter)(double), bool diameter)
{
    // The size row works in diameters while the settings hold the radius; drags add to the radius.
    QPointer<RVCloneModeViewController> self(this);
    const RVCloneAndStampSettings* clone = settings();
    // The range is read once, while the bar is built. The getter's identity tells opacity from
    // softness, so a further value would need its own case here.
    const RVSettingRange range = !clone ? RVSettingRange{} : diameter ? clone->sizeValues()
        : getter == &RVCloneAndStampSettings::opacity ? clone->opacityValues() : clone->softnessValues();
    RVSliderPopoverRow::Binding binding;
    binding.range = diameter ? GXSliderValues{range.min, 2 * range.max, range.def} : GXSliderValues{range.min, range.max, range.def};
    binding.value = [self, getter, diameter] {
        const RVCloneAndStampSettings* s = self ? self->settings() : nullptr;
        // A radius of 40 is shown as 80; the other two values pass through unchanged.
        return s ? (diameter ? 2 : 1) * (s->*getter)() : 0.0;
    };
    binding.sliderDidChange = [self, setter, diameter](double value) {
        // The radius is rounded to a whole number, halves away from zero: a diameter of 75 gives
        // 37.5 and passes on 38, which is a diameter of 76.
        if (RVCloneAndStampSettings* s = self ? self->settings() : nullptr)
            (s->*setter)(diameter ? std::round(float(value) / 2) : value);
    };
    binding.dragBy = [self, getter, setter](double delta) {
        // The delta is added to the stored value, not to the shown one, so a drag of 5 on the size
        // row asks for 5 more radius and thus 10 more diameter.
        if (RVCloneAndStampSettings* s = self ? self->settings() : nullptr)
            (s->*setter)((s->*getter)() + delta);
    };
    binding.title = diameter ? std::function<QString(double)>([](double v) { return QString::number(std::lround(v)); })
                             : std::function<QString(double)>(percent);
    // Asked for when needed instead of stored, so the cursor follows the present brush size and
    // softness.
    binding.cursor = [self] { return self ? self->adjustCursor() : QCursor(); };
    return new RVSliderPopoverRow(localized(caption), name, buttonName, bar, std::move(binding));
}

void RVCloneModeViewController::brushButtonClicked()
{
    m_brushPanel.show(this, mainModel(), m_brushButton);
}

// The row pointers are null until loadView has run and again once the rows are destroyed, so these
// accessors can return null.
RVAbstractButton* RVCloneModeViewController::diameterButton() const { return m_sizeRow ? m_sizeRow->button() : nullptr; }
RVAbstractButton* RVCloneModeViewController::opacityButton() const { return m_opacityRow ? m_opacityRow->button() : nullptr; }
RVAbstractButton* RVCloneModeViewController::softnessButton() const { return m_softnessRow ? m_softnessRow->button() : nullptr; }
RVSliderPopoverRow* RVCloneModeViewController::sizeRow() const { return m_sizeRow; }
RVFineTuneTextField* RVCloneModeViewController::sizeFineTuneTextField() const
{
    return m_sizeRow ? m_sizeRow->label() : nullptr;
}

void RVCloneModeViewController::viewDidLoad()
{
    // The observers report only later changes, so the rows and the picture are filled once here
    // with the present values.
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_opacityRow.data(), m_softnessRow.data()})
        if (value)
            value->update();
    updateBrushIcon();
    if (QWidget* bar = view())
        RVOptionBarKit::logControlBoxesWhenShown(bar, QStringLiteral("clone bar"));
}

QCursor RVCloneModeViewController::adjustCursor() const
{
    const RVCloneAndStampSettings* clone = settings();
    // The settings hold a radius and the cursor takes a diameter, hence the factor of 2.
    return clone ? RVBrushCursor::brushCursorWithDiameter(2 * clone->brushRadius(), clone->softness(), false, true) : QCursor();
}

// The row may be null when a change arrives before the view is loaded. The picture is redrawn
// whichever of the three values changed.
void RVCloneModeViewController::valueDidChange(RVSliderPopoverRow* row)
{
    if (row)
        row->update();
    updateBrushIcon();
}

void RVCloneModeViewController::updateBrushIcon()
{
    const RVCloneAndStampSettings* clone = settings();
    if (clone && m_brushButton)
        m_brushButton->setIcon(QIcon(QPixmap::fromImage(clone->brushImagePushed(false))));
}

void RVCloneModeViewController::setLabelCursorsEnabled(bool enabled)
{
    for (RVSliderPopoverRow* value : {m_sizeRow.data(), m_opacityRow.data(), m_softnessRow.data()})
        if (value)
            value->setLabelCursorEnabled(enabled);
}

void RVCloneModeViewController::onApply()
{
    // The button is off while the app state handles the request, so a click processed during the
    // call cannot start a second apply. It is turned on again right after, because the mode need
    // not have ended.
    if (m_applyButton)
        m_applyButton->setEnabled(false);
    const auto doc = mainModel();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->onSubbarApplyOrCancel(true);
    // Checked again, since the button may have been destroyed during the call.
    if (m_applyButton)
        m_applyButton->setEnabled(true);
}

// Retains the transition first, so it cannot finish before closeWithApply has dealt with the edit.
// Each path in closeWithApply must lead to one matching release.
void RVCloneModeViewController::appTransitChangeCheck(bool apply)
{
    const auto doc = mainModel();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->transitRetain(RV_TRANSIT_TAG);
    closeWithApply(apply);
}

void RVCloneModeViewController::closeWithApply(bool apply)
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    // With settings present the release is left to whoever answers apply(). Without them nobody
    // would answer, so the bar releases the transition itself; otherwise the mode change would
    // hang.
    if (apply) {
        RVEditImageScreenAction::cloneAndStampToolApply().fire();
        // The canvas answers the apply and lets the transition go in every case.
        if (RVCloneAndStampSettings* clone = settings())
            clone->apply();
        else if (state)
            state->transitRelease(RV_TRANSIT_TAG);
        return;
    }
    // Cancelling asks for no apply and waits for nobody, so the transition is released at once.
    RVEditImageScreenAction::cloneAndStampToolCanceled().fire();
    if (state)
        state->transitRelease(RV_TRANSIT_TAG);
}
