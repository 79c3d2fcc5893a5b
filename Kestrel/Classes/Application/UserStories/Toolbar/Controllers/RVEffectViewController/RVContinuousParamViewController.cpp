/*
 * Ties one slider to one engine parameter and converts between the engine's range and the range
 * shown. Slider movements pass through paramValueFromVisibleValue into the parameter; engine
 * notifications come back through parameterValueDidChange, which moves the slider. The constructor
 * subscribes first and then requests the view, whose loading creates and configures the slider.
 */
#include "Controllers/RVEffectViewController/RVContinuousParamViewController.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"

#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QVBoxLayout>

namespace {
// Linear mapping without clamping: 25 in 0..100 mapped to -1..1 gives 25 * 2 / 100 - 1 = -0.5. An
// empty old range gives newMin instead of a division by zero.
double mapped(double x, double oldMin, double oldMax, double newMin, double newMax)
{
    if (oldMax == oldMin)
        return newMin;
    return (x - oldMin) * (newMax - newMin) / (oldMax - oldMin) + newMin;
}
} // namespace

RVContinuousParamViewController::RVContinuousParamViewController(RVEffectParameterPtr parameter, QObject* parent)
    : RVSViewController(QStringLiteral("RVContinuousParamViewController"), parent), m_parameter(std::move(parameter))
{
    auto& center = RVNotificationCenter::defaultCenter();
    if (m_parameter && m_parameter->parent())
        m_observations.push_back(center.observe(kRVEffectParameterDidChange, m_parameter->parent(),
                                                [this](const RVNotification& n) {
                                                    // The observed object is the parameter's parent, so
                                                    // changes of sibling parameters arrive here too and
                                                    // are ignored. A notification that names no
                                                    // parameter counts as a change of this one.
                                                    const auto changed = n.userInfo.value(kRVChangedParameterUserInfoKey);
                                                    if (!changed.isValid()
                                                        || changed.value<RVEffectParameterPtr>() == m_parameter)
                                                        parameterValueDidChange();
                                                }));
    m_observations.push_back(center.observe(kRVEffectParamDisableNotificationName, m_parameter.get(),
                                            [this](const RVNotification& n) {
                                                parameterDisable(n.userInfo.value(kRVParameterUserInfo).toBool());
                                            }));
    view();
}

RVContinuousParamViewController::~RVContinuousParamViewController() = default;

QWidget* RVContinuousParamViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(8, 0, 8, 0);
    m_slider = new RVCorvaneSliderView(view);
    m_slider->setObjectName(QStringLiteral("sliderView"));
    layout->addWidget(m_slider);
    view->setFixedHeight(kRowHeight);
    configureSlider();
    return view;
}

RVCorvaneSliderView* RVContinuousParamViewController::sliderView()
{
    // m_slider is null until loadView has run, so the view is requested first.
    view();
    return m_slider;
}

double RVContinuousParamViewController::visibleMin() const
{
    // The visible range counts only when its minimum lies below its maximum; equal or reversed
    // bounds fall back to the engine's range. visibleMax uses the same test, so both ends come
    // from the same range.
    return m_parameter->visibleMin() < m_parameter->visibleMax() ? m_parameter->visibleMin() : m_parameter->minValue();
}

double RVContinuousParamViewController::visibleMax() const
{
    return m_parameter->visibleMin() < m_parameter->visibleMax() ? m_parameter->visibleMax() : m_parameter->maxValue();
}

double RVContinuousParamViewController::visibleParamValueFromValue(double value) const
{
    // Needs a parameter; the callers in this class check for null first. With an engine range of
    // 0..1 shown as 0..100, 0.25 becomes 25, and paramValueFromVisibleValue turns 25 back into
    // 0.25.
    return mapped(value, m_parameter->minValue(), m_parameter->maxValue(), visibleMin(), visibleMax());
}

double RVContinuousParamViewController::paramValueFromVisibleValue(double visible) const
{
    return mapped(visible, visibleMin(), visibleMax(), m_parameter->minValue(), m_parameter->maxValue());
}

void RVContinuousParamViewController::configureSlider()
{
    if (!m_slider || !m_parameter)
        return;
    m_slider->setTitle(m_parameter->name());
    m_slider->setMinValue(visibleMin());
    m_slider->setMaxValue(visibleMax());
    m_slider->setDefaultValue(m_parameter->defaultValue());
    m_slider->setValue(visibleParamValueFromValue(m_parameter->value()));
    QFont font = m_slider->font();
    font.setPixelSize(11);
    m_slider->setTitleFont(font);
    m_slider->setValueFont(font);
    configureSliderValueBlocks();
}

void RVContinuousParamViewController::configureSliderValueBlocks()
{
    // The slider keeps these callbacks, so they hold a guarded pointer that reads as null once the
    // controller is gone.
    QPointer<RVContinuousParamViewController> self(this);
    m_slider->setSliderDidChangeValueBlock([self](double visible) {
        if (!self || !self->m_parameter)
            return;
        // Raised before the value is written, so that the first movement already falls inside the
        // bracket; repeating it on later movements keeps it raised until the release handler
        // lowers it.
        self->m_parameter->setInContinuousChange(true);
        self->m_parameter->setValue(self->paramValueFromVisibleValue(visible));
    });
    m_slider->setSliderDidEndChangingValueBlock([self](double) {
        if (self && self->m_parameter)
            self->m_parameter->setInContinuousChange(false);
    });
}

void RVContinuousParamViewController::parameterValueDidChange()
{
    if (m_slider && m_parameter)
        m_slider->setValue(visibleParamValueFromValue(m_parameter->value()));
}

void RVContinuousParamViewController::parameterDisable(bool disabled)
{
    if (m_slider)
        m_slider->setEnabled(!disabled);
}
