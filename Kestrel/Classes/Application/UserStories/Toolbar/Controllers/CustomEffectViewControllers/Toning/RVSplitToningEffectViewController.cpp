/*
 * Binds six sliders to the split toning parameters and paints two swatches from the hue and
 * saturation sliders. configureView walks the effect's parameters, configureSliderForParameter
 * matches each to its slider by identifier, and updateUI then recolours both tints. Colours are
 * computed from the sliders' values and maxima rather than from the parameters, so binding has to
 * come before recolouring. A change that names its parameter rebinds that slider alone, while one
 * without a name goes over the whole set.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVSplitToningEffectViewController.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"

#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVCoreNotifications.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QWidget* swatch(QWidget* parent)
{
    auto* view = new QWidget(parent);
    view->setFixedSize(18, 18);
    // Without the background fill, the Window colour that paint() puts in the palette would not be
    // drawn on a plain QWidget.
    view->setAutoFillBackground(true);
    return view;
}

void paint(QWidget* view, const QColor& color)
{
    if (!view)
        return;
    // The palette is also where the tint is kept: highlightsColor and shadowsColor read it back
    // from there.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}
} // namespace

RVSplitToningEffectViewController::RVSplitToningEffectViewController(QObject* parent)
    : RVCustomEffectViewController(parent)
{
}

// With maxima of 360 and 100, hue 180 and saturation 50 give h = 0.5, s = 0.5 and brightness 0.9 ×
// 0.5 + 0.1 = 0.55. Saturation 0 gives a dark grey of brightness 0.1, whatever the hue. A maximum
// of zero counts as fraction 0 instead of dividing by it.
QColor RVSplitToningEffectViewController::swatchColor(double hue, double hueMaximum, double saturation, double saturationMaximum)
{
    const double h = hueMaximum != 0 ? hue / hueMaximum : 0;
    const double s = saturationMaximum != 0 ? saturation / saturationMaximum : 0;
    return RVToningEditorKit::colorWithHSB(h, s, 0.9 * s + 0.1);
}

QColor RVSplitToningEffectViewController::saturationTrackEnd(double hue, double hueMaximum)
{
    return RVToningEditorKit::colorWithHSB(hueMaximum != 0 ? hue / hueMaximum : 0, 1, 1);
}

void RVSplitToningEffectViewController::viewDidLoad()
{
    RVCustomEffectViewController::viewDidLoad();
    QWidget* content = contentView();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 4, 8, 4);
    column->setSpacing(2);
    // Adds a slider to the column, either alone or in a row with the widget beside it; the stretch
    // of 1 gives the slider the width that the fixed-size swatch leaves.
    auto slider = [&](const QString& title, QWidget* beside = nullptr) {
        auto* s = new RVCorvaneSliderView(content);
        s->setTitle(title);
        if (!beside) {
            column->addWidget(s);
            return s;
        }
        auto* row = new QHBoxLayout;
        row->addWidget(s, 1);
        row->addWidget(beside);
        column->addLayout(row);
        return s;
    };
    // The swatches have to exist before the hue sliders, whose rows take them in.
    m_highlightsColorView = swatch(content);
    m_shadowsColorView = swatch(content);
    m_amountSlider = slider(QStringLiteral("Amount"));
    m_highlightsHueSlider = slider(QStringLiteral("Highlights Hue"), m_highlightsColorView);
    m_highlightsSatSlider = slider(QStringLiteral("Highlights Saturation"));
    m_shadowsHueSlider = slider(QStringLiteral("Shadows Hue"), m_shadowsColorView);
    m_shadowsSatSlider = slider(QStringLiteral("Shadows Saturation"));
    m_balanceSlider = slider(QStringLiteral("Balance"));
    column->addStretch(1);
    configureView();
}

void RVSplitToningEffectViewController::setViewModel(const std::shared_ptr<RVEffectViewModel>& viewModel)
{
    RVCustomEffectViewController::setViewModel(viewModel);
    const RVImageEffectPtr effect = viewModel ? viewModel->effect() : nullptr;
    // The same effect keeps its bindings. Before viewDidLoad, configureView returns without
    // recording the effect, and viewDidLoad configures it later.
    if (effect != m_configuredEffect)
        configureView();
}

void RVSplitToningEffectViewController::configureView()
{
    if (!m_amountSlider)
        return;
    m_configuredEffect = viewModel() ? viewModel()->effect() : nullptr;
    if (m_configuredEffect)
        for (const RVEffectParameterPtr& p : m_configuredEffect->parameters())
            configureSliderForParameter(p);
    updateUI();
}

// Picks the slider by the parameter's identifier; an identifier not listed here is ignored. The
// hue callbacks pass track = true, because the end colour of the saturation track depends on hue
// alone, and the saturation callbacks pass false. They hold a QPointer, since they are handed to
// the slider binding and must do nothing once the editor is gone.
void RVSplitToningEffectViewController::configureSliderForParameter(const RVEffectParameterPtr& parameter)
{
    if (!parameter)
        return;
    QPointer<RVSplitToningEffectViewController> self(this);
    const QString id = parameter->identifier();
    if (id == QLatin1String("Amount"))
        RVToningEditorKit::bindSlider(m_amountSlider, parameter);
    else if (id == QLatin1String("HighlightsHue"))
        RVToningEditorKit::bindSlider(m_highlightsHueSlider, parameter, [self] { if (self) self->recolour(true, true); });
    else if (id == QLatin1String("HighlightsSaturation"))
        RVToningEditorKit::bindSlider(m_highlightsSatSlider, parameter, [self] { if (self) self->recolour(true, false); });
    else if (id == QLatin1String("ShadowsHue"))
        RVToningEditorKit::bindSlider(m_shadowsHueSlider, parameter, [self] { if (self) self->recolour(false, true); });
    else if (id == QLatin1String("ShadowsSaturation"))
        RVToningEditorKit::bindSlider(m_shadowsSatSlider, parameter, [self] { if (self) self->recolour(false, false); });
    else if (id == QLatin1String("Balance"))
        RVToningEditorKit::bindSlider(m_balanceSlider, parameter);
}

void RVSplitToningEffectViewController::effectViewModelEffectParameterDidChange(RVEffectViewModel* model, const QVariantMap& info)
{
    RVCustomEffectViewController::effectViewModelEffectParameterDidChange(model, info);
    const RVEffectParameterPtr changed = info.value(kRVChangedParameterUserInfoKey).value<RVEffectParameterPtr>();
    // A reset arrives here with an empty map, so no parameter is found and the code below rebinds
    // every slider of the effect and repaints both swatches.
    if (changed) {
        configureSliderForParameter(changed);
        return;
    }
    if (m_configuredEffect)
        for (const RVEffectParameterPtr& p : m_configuredEffect->parameters())
            configureSliderForParameter(p);
    updateUI();
}

QColor RVSplitToningEffectViewController::highlightsColor() const
{
    return m_highlightsColorView ? m_highlightsColorView->palette().color(QPalette::Window) : QColor();
}

QColor RVSplitToningEffectViewController::shadowsColor() const
{
    return m_shadowsColorView ? m_shadowsColorView->palette().color(QPalette::Window) : QColor();
}

// Repaints one tint from its pair of sliders, the highlights if the first flag is set and the
// shadows otherwise. It does nothing until viewDidLoad has made both sliders.
void RVSplitToningEffectViewController::recolour(bool highlights, bool track)
{
    RVCorvaneSliderView* hue = highlights ? m_highlightsHueSlider : m_shadowsHueSlider;
    RVCorvaneSliderView* sat = highlights ? m_highlightsSatSlider : m_shadowsSatSlider;
    if (!hue || !sat)
        return;
    paint(highlights ? m_highlightsColorView : m_shadowsColorView,
          swatchColor(hue->value(), hue->maxValue(), sat->value(), sat->maxValue()));
    if (track)
        (highlights ? m_highlightsTrackEnd : m_shadowsTrackEnd) = saturationTrackEnd(hue->value(), hue->maxValue());
}

void RVSplitToningEffectViewController::updateUI()
{
    recolour(true, true);
    recolour(false, true);
}
