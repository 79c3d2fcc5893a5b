#include "RVCloneModeViewController.h"

#include "RVOptionBarKit.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVBrushCursor.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QPixmap>

#include <cmath>

namespace {
QString localized(const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); }
QString percent(double value) { return QStringLiteral("%1%").arg(std::lround(value)); }
} // namespace

std::shared_ptr<RVDocument> RVCloneModeViewController::document() const
{
    return std::dynamic_pointer_cast<RVDocument>(mainModel());
}

RVCloneAndStampSettings* RVCloneModeViewController::settings() const
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    return state ? &state->cloneAndStampSettings() : nullptr;
}

RVNotificationObserverList RVCloneModeViewController::notificationObserversForMainModel()
{
    const auto doc = document();
    RVCloneAndStampSettings* clone = settings();
    if (!doc || !clone)
        return {};
    auto on = [this](const QString& name, const void* sender, std::function<void(const RVNotification&)> handler) {
        return RVNotificationObserver::instanceWithTarget(this, std::move(handler), name, sender);
    };
    return {
        on(RVCloneAndStampSettings::kBrushRadiusDidChange, clone, [this](const RVNotification&) { adjustDiameterButton(); updateBrushIcon(); }),
        on(RVCloneAndStampSettings::kOpacityDidChange, clone, [this](const RVNotification&) { adjustOpacityButton(); updateBrushIcon(); }),
        on(RVCloneAndStampSettings::kSoftnessDidChange, clone, [this](const RVNotification&) { adjustSoftnessButton(); updateBrushIcon(); }),
        on(kRVTransitChangeCheckNotification, doc->appStateSender(),
           [this](const RVNotification& n) { appTransitChangeCheck(n.userInfo.value(kRVApplyMode).toBool()); }),
        on(kRVSuperPopoverDidShow, nullptr, [this](const RVNotification&) { popoverDidOpen(); }),
        on(kRVSuperPopoverDidClose, nullptr, [this](const RVNotification&) { popoverDidClose(); }),
    };
}

QWidget* RVCloneModeViewController::loadView()
{
    using namespace RVOptionBarKit;
    QHBoxLayout* row = nullptr;
    QWidget* bar = makeStrip(nullptr, &row);
    bar->setObjectName(QStringLiteral("cloneModeBar"));
    m_brushButton = makeButton(QString(), QStringLiteral("brushButton"), bar);
    m_sizeFineTuneTextField = new RVFineTuneTextField(localized("Size"), bar);
    m_sizeFineTuneTextField->setObjectName(QStringLiteral("sizeFineTuneTextField"));
    m_diameterButton = makeButton(QString(), QStringLiteral("diameterButton"), bar);
    m_opacityFineTuneTextField = new RVFineTuneTextField(localized("Opacity"), bar);
    m_opacityFineTuneTextField->setObjectName(QStringLiteral("opacityFineTuneTextField"));
    m_opacityButton = makeButton(QString(), QStringLiteral("opacityButton"), bar);
    m_softnessFineTuneTextField = new RVFineTuneTextField(localized("Softness"), bar);
    m_softnessFineTuneTextField->setObjectName(QStringLiteral("softnessFineTuneTextField"));
    m_softnessButton = makeButton(QString(), QStringLiteral("softnessButton"), bar);
    m_applyButton = makeButton(localized("Apply"), QStringLiteral("applyButton"), bar);
    row->addWidget(m_brushButton);
    row->addSpacing(8);
    for (QWidget* w : {static_cast<QWidget*>(m_sizeFineTuneTextField.data()), static_cast<QWidget*>(m_diameterButton.data()),
                       static_cast<QWidget*>(m_opacityFineTuneTextField.data()), static_cast<QWidget*>(m_opacityButton.data()),
                       static_cast<QWidget*>(m_softnessFineTuneTextField.data()), static_cast<QWidget*>(m_softnessButton.data())})
        row->addWidget(w);
    row->addStretch(1);
    row->addWidget(m_applyButton);
    connect(m_diameterButton, &QAbstractButton::clicked, this, [this] { btnDiametrPressed(); });
    connect(m_opacityButton, &QAbstractButton::clicked, this, [this] { btnOpacityPressed(); });
    connect(m_softnessButton, &QAbstractButton::clicked, this, [this] { btnSoftnessPressed(); });
    connect(m_applyButton, &QAbstractButton::clicked, this, [this] { onApply(); });
    return bar;
}

void RVCloneModeViewController::viewDidLoad()
{
    configureFineTuneLabels();
    adjustDiameterButton();
    adjustOpacityButton();
    adjustSoftnessButton();
    updateBrushIcon();
    if (QWidget* bar = view())
        RVOptionBarKit::logControlBoxesWhenShown(bar, QStringLiteral("clone bar"));
}

QCursor RVCloneModeViewController::adjustCursor() const
{
    const RVCloneAndStampSettings* clone = settings();
    return clone ? RVBrushCursor::brushCursorWithDiameter(2 * clone->brushRadius(), clone->softness(), false, true) : QCursor();
}

void RVCloneModeViewController::adjustDiameterButton()
{
    const RVCloneAndStampSettings* clone = settings();
    if (!clone)
        return;
    const double diameter = std::lround(2 * clone->brushRadius());
    if (m_diameterButton)
        m_diameterButton->setText(QString::number(diameter));
    if (m_sizeSliderPopoverController)
        m_sizeSliderPopoverController->updateSliderValue(diameter);
}

void RVCloneModeViewController::adjustOpacityButton()
{
    const RVCloneAndStampSettings* clone = settings();
    if (!clone)
        return;
    if (m_opacityButton)
        m_opacityButton->setText(percent(clone->opacity()));
    if (m_opacitySliderPopoverController)
        m_opacitySliderPopoverController->updateSliderValue(std::lround(clone->opacity()));
}

void RVCloneModeViewController::adjustSoftnessButton()
{
    const RVCloneAndStampSettings* clone = settings();
    if (!clone)
        return;
    if (m_softnessButton)
        m_softnessButton->setText(percent(clone->softness()));
    if (m_softnessSliderPopoverController)
        m_softnessSliderPopoverController->updateSliderValue(std::lround(clone->softness()));
}

void RVCloneModeViewController::updateBrushIcon()
{
    const RVCloneAndStampSettings* clone = settings();
    if (clone && m_brushButton)
        m_brushButton->setIcon(QIcon(QPixmap::fromImage(clone->brushImagePushed(false))));
}

void RVCloneModeViewController::configureFineTuneLabels()
{
    QPointer<RVCloneModeViewController> self(this);
    auto adjust = [self](void (RVBaseSettings::*setter)(double), double (RVBaseSettings::*getter)() const,
                         RVFineTuneTextField* label) {
        return [self, setter, getter, label = QPointer<RVFineTuneTextField>(label)](double delta) {
            RVCloneAndStampSettings* clone = self ? self->settings() : nullptr;
            if (!clone)
                return;
            (clone->*setter)((clone->*getter)() + delta);
            if (label)
                label->setCustomCursor(self->adjustCursor());
        };
    };
    if (m_sizeFineTuneTextField)
        m_sizeFineTuneTextField->setValueDidChangeHandler(
            adjust(&RVBaseSettings::setBrushRadius, &RVBaseSettings::brushRadius, m_sizeFineTuneTextField));
    if (m_opacityFineTuneTextField)
        m_opacityFineTuneTextField->setValueDidChangeHandler(
            adjust(&RVBaseSettings::setOpacity, &RVBaseSettings::opacity, m_opacityFineTuneTextField));
    if (m_softnessFineTuneTextField)
        m_softnessFineTuneTextField->setValueDidChangeHandler(
            adjust(&RVBaseSettings::setSoftness, &RVBaseSettings::softness, m_softnessFineTuneTextField));
}

void RVCloneModeViewController::btnDiametrPressed()
{
    RVCloneAndStampSettings* clone = settings();
    if (!clone)
        return;
    const RVSettingRange size = clone->sizeValues();
    QPointer<RVCloneModeViewController> self(this);
    m_sizeSliderPopoverController = GXCommon::createAndPresentSingleSliderPopover(
        m_diameterButton, GXSliderValues{size.min, 2 * size.max, size.def}, 2 * clone->brushRadius(),
        [self](double value) {
            if (RVCloneAndStampSettings* s = self ? self->settings() : nullptr)
                s->setBrushRadius(std::round(float(value) / 2));
        },
        [self] {
            if (self)
                self->m_sizeSliderPopoverController = nullptr;
        });
    if (m_sizeSliderPopoverController)
        m_sizeSliderPopoverController->setCursorUpdateBlock([self] { return self ? self->adjustCursor() : QCursor(); });
}

void RVCloneModeViewController::btnOpacityPressed()
{
    RVCloneAndStampSettings* clone = settings();
    if (!clone)
        return;
    const RVSettingRange range = clone->opacityValues();
    QPointer<RVCloneModeViewController> self(this);
    m_opacitySliderPopoverController = GXCommon::createAndPresentSingleSliderPopover(
        m_opacityButton, GXSliderValues{range.min, range.max, range.def}, clone->opacity(),
        [self](double value) {
            if (RVCloneAndStampSettings* s = self ? self->settings() : nullptr)
                s->setOpacity(value);
        },
        [self] {
            if (self)
                self->m_opacitySliderPopoverController = nullptr;
        });
    if (m_opacitySliderPopoverController)
        m_opacitySliderPopoverController->setCursorUpdateBlock([self] { return self ? self->adjustCursor() : QCursor(); });
}

void RVCloneModeViewController::btnSoftnessPressed()
{
    RVCloneAndStampSettings* clone = settings();
    if (!clone)
        return;
    const RVSettingRange range = clone->softnessValues();
    QPointer<RVCloneModeViewController> self(this);
    m_softnessSliderPopoverController = GXCommon::createAndPresentSingleSliderPopover(
        m_softnessButton, GXSliderValues{range.min, range.max, range.def}, clone->softness(),
        [self](double value) {
            if (RVCloneAndStampSettings* s = self ? self->settings() : nullptr)
                s->setSoftness(value);
        },
        [self] {
            if (self)
                self->m_softnessSliderPopoverController = nullptr;
        });
    if (m_softnessSliderPopoverController)
        m_softnessSliderPopoverController->setCursorUpdateBlock([self] { return self ? self->adjustCursor() : QCursor(); });
}

void RVCloneModeViewController::popoverDidOpen()
{
    for (RVFineTuneTextField* label : {m_sizeFineTuneTextField.data(), m_opacityFineTuneTextField.data(), m_softnessFineTuneTextField.data()})
        if (label)
            label->setCustomCursorEnabled(false);
}

void RVCloneModeViewController::popoverDidClose()
{
    for (RVFineTuneTextField* label : {m_sizeFineTuneTextField.data(), m_opacityFineTuneTextField.data(), m_softnessFineTuneTextField.data()})
        if (label)
            label->setCustomCursorEnabled(true);
}

void RVCloneModeViewController::onApply()
{
    if (m_applyButton)
        m_applyButton->setEnabled(false);
    const auto doc = document();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->onSubbarApplyOrCancel(true);
    if (m_applyButton)
        m_applyButton->setEnabled(true);
}

void RVCloneModeViewController::appTransitChangeCheck(bool apply)
{
    const auto doc = document();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->transitRetain(RV_TRANSIT_TAG);
    closeWithApply(apply);
}

void RVCloneModeViewController::closeWithApply(bool apply)
{
    const auto doc = document();
    const auto state = doc ? doc->appState() : nullptr;
    if (apply) {
        RVEditImageScreenAction::cloneAndStampToolApply().fire();
        // The canvas answers the apply and lets the transition go in every case.
        if (RVCloneAndStampSettings* clone = settings())
            clone->apply();
        else if (state)
            state->transitRelease(RV_TRANSIT_TAG);
        return;
    }
    RVEditImageScreenAction::cloneAndStampToolCanceled().fire();
    if (state)
        state->transitRelease(RV_TRANSIT_TAG);
}
