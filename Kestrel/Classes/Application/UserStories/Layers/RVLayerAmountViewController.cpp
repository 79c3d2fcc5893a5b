/*
 * Keeps a slider and one property of an engine layer equal in both directions. The base class does
 * the binding, the observation and the conversion between the two scales, while the subclasses
 * name the property, its notification and the slider's default. Binding may come before or after
 * the view is loaded; whichever is later configures the slider.
 */
#include "RVLayerAmountViewController.h"

#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QFont>
#include <QVBoxLayout>

RVLayerAmountSliderBase::RVLayerAmountSliderBase(const QString& title, QObject* parent) : RVViewController(parent), m_title(title) {}

QWidget* RVLayerAmountSliderBase::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVLayerAmountView"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    m_slider = new RVCorvaneSliderView(view);
    m_slider->setObjectName(QStringLiteral("sliderView"));
    m_slider->setMinimumSize(240, 21);
    column->addWidget(m_slider);
    return view;
}

void RVLayerAmountSliderBase::viewDidLoad()
{
    RVViewController::viewDidLoad();
    configureSlider();
}

void RVLayerAmountSliderBase::bind(const RVLayerPtr& layer)
{
    // The old observation is dropped before the layer changes, so a message from the previous
    // layer cannot set the slider to the new one's value.
    m_observation = {};
    m_layer = layer;
    if (m_layer) {
        QPointer<RVLayerAmountSliderBase> self(this);
        // Only messages sent by this layer are heard. The guarded pointer covers a controller that
        // is gone, and the other checks a destroyed slider and an unbound layer.
        m_observation = RVNotificationCenter::defaultCenter().observe(notificationName(), m_layer.get(), [self](const RVNotification&) {
            if (self && self->m_slider && self->m_layer)
                self->m_slider->setValue(self->engineValue() * 100);
        });
    }
    if (isViewLoaded())
        configureSlider();
}

void RVLayerAmountSliderBase::configureSlider()
{
    if (!m_slider)
        return;
    const QFont font(QStringLiteral("SF UI Text"), 11);
    m_slider->setTitle(m_title);
    m_slider->setMinValue(0);
    m_slider->setMaxValue(100);
    m_slider->setDefaultValue(defaultSliderValue());
    // Without a layer the slider stands at 0.
    m_slider->setValue(m_layer ? engineValue() * 100 : 0);
    m_slider->setTitleFont(font);
    m_slider->setValueFont(font);
    QPointer<RVLayerAmountSliderBase> self(this);
    m_slider->setSliderDidChangeValueBlock([self](double value) {
        // The inverse of the scaling above: 35 on the slider becomes 0.35 in the engine.
        if (self && self->m_layer)
            self->setEngineValue(value / 100.0);
    });
}

RVLayerAmountViewController::RVLayerAmountViewController(const RVLayerPtr& layer, QObject* parent)
    : RVLayerAmountSliderBase(tr("Amount"), parent)
{
    // Bound here and not in the base constructor, because bind() needs notificationName(), which
    // is still pure virtual while the base is being built.
    setLayer(layer);
}

void RVLayerAmountViewController::setLayer(const RVLayerPtr& layer)
{
    // The layer already bound is ignored. Null after null is ignored only before the view is
    // loaded; afterwards it configures the slider once more.
    if (layer == m_layer && (layer || !isViewLoaded()))
        return;
    // The default is the layer's amount at the time of binding, so 0.7 gives 70. It is set before
    // bind(), which may configure the slider and read it at once.
    m_defaultValue = layer ? layer->amount() * 100 : 100;
    bind(layer);
}

double RVLayerAmountViewController::engineValue() const { return m_layer ? m_layer->amount() : 0; }
void RVLayerAmountViewController::setEngineValue(double value) { if (m_layer) m_layer->setAmount(value); }
QString RVLayerAmountViewController::notificationName() const { return kRVImageLayerAmountDidChange; }

RVLayerEffectsAmountViewController::RVLayerEffectsAmountViewController(const RVLayerPtr& layer, QObject* parent)
    : RVLayerAmountSliderBase(tr("Filters Amount"), parent)
{
    bind(layer);
}

double RVLayerEffectsAmountViewController::engineValue() const { return m_layer ? m_layer->effectsAmount() : 0; }
void RVLayerEffectsAmountViewController::setEngineValue(double value) { if (m_layer) m_layer->setEffectsAmount(value); }
QString RVLayerEffectsAmountViewController::notificationName() const { return kRVImageLayerEffectsAmountDidChange; }
