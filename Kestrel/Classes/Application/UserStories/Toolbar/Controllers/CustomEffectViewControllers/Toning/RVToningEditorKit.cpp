/*
 * Holds the free functions that the toning editors call to tie sliders to effect parameters, to
 * convert switch, colour and fraction values, and to log where controls sit. They keep no state of
 * their own: what must be remembered between calls is stored as a dynamic property on the slider
 * or view passed in. Missing parameters, effects and widgets are accepted and give a neutral
 * result or no action.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorKit.h"

#include "Common/Controls/RVCorvaneSliderView.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVFoundation/RVLog.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace RVToningEditorKit {

void bindSlider(RVCorvaneSliderView* slider, const RVEffectParameterPtr& parameter, std::function<void()> after)
{
    if (!slider)
        return;
    // Without a parameter the slider is unbound. The key is cleared along with the block, so a
    // later bind to the same parameter installs a fresh block instead of returning early.
    if (!parameter) {
        slider->setProperty("rvBoundParameter", QVariant());
        slider->setSliderDidChangeValueBlock({});
        return;
    }
    slider->setMinValue(parameter->minValue());
    slider->setMaxValue(parameter->maxValue());
    slider->setDefaultValue(parameter->defaultValue());
    slider->setValue(parameter->value());
    QFont font(QStringLiteral("SF UI Text"));
    font.setPixelSize(11);
    slider->setTitleFont(font);
    slider->setValueFont(font);
    // Bound again to the same parameter (its own change reports back while the block runs), the
    // block stays: replacing it would free the function being run.
    const auto key = QVariant::fromValue(quintptr(parameter.get()));
    if (slider->property("rvBoundParameter") == key)
        return;
    // The key is the parameter's address. The block owns a reference to the parameter, so that
    // address can't pass to another one while the slider holds the block. A repeated bind also
    // keeps the first `after`.
    slider->setProperty("rvBoundParameter", key);
    slider->setSliderDidChangeValueBlock([parameter, after = std::move(after)](double value) {
        parameter->setValue(value);
        if (after)
            after();
    });
}

bool switchOn(double value)
{
    // Truncation goes towards zero: 0.9 is off, 1.2 and -1 are on. NaN and infinity are off.
    return std::isfinite(value) && std::trunc(value) != 0;
}

QColor colorWithHSB(double hue, double saturation, double brightness)
{
    auto unit = [](double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; };
    // fmod keeps the sign, so 1.25 becomes 0.25, while -0.25 stays negative until the step below
    // lifts it to 0.75.
    double h = std::isfinite(hue) ? std::fmod(hue, 1.0) : 0.0;
    if (h < 0)
        h += 1;
    return QColor::fromHsvF(float(h), float(unit(saturation)), float(unit(brightness)));
}

HSB hsbOf(const QColor& color)
{
    const QColor rgb = color.isValid() ? color.toRgb() : QColor();
    if (!rgb.isValid())
        return {};
    float h = 0, s = 0, v = 0;
    rgb.getHsvF(&h, &s, &v);
    // Qt reports a hue of -1 for greys; it becomes 0 so the result stays a fraction.
    return {h < 0 ? 0.0 : double(h), double(s), double(v)};
}

double fractionOfMaximum(const RVEffectParameterPtr& parameter)
{
    if (!parameter || parameter->maxValue() == 0)
        return 0;
    // The minimum plays no part: 25 with a maximum of 100 gives 0.25, and -50 gives -0.5.
    return parameter->value() / parameter->maxValue();
}

QHash<QString, RVEffectParameterPtr> parametersOf(const RVImageEffectPtr& effect)
{
    QHash<QString, RVEffectParameterPtr> dict;
    if (effect)
        for (const RVEffectParameterPtr& p : effect->parameters())
            dict.insert(p->identifier(), p);
    return dict;
}

void logControls(const QString& editor, const QList<std::pair<QString, QWidget*>>& controls)
{
    QStringList shown;
    for (const auto& [name, widget] : controls) {
        if (!widget || !widget->isVisible())
            continue;
        const QRect r(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        shown << QStringLiteral("%1/%2 [%3,%4 %5x%6]").arg(editor, name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    RV_LOG_DEBUG(QStringLiteral("toning controls: ") + shown.join(QStringLiteral("; ")));
}

void logNowAndOnScroll(QWidget* view, std::function<void()> log)
{
    if (!view || !log)
        return;
    log();
    for (QWidget* at = view->parentWidget(); at; at = at->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(at)) {
            // The property marks a view that is already connected, so another call logs once but
            // adds no second connection. The view is the connection's context, which ends it when
            // the view is destroyed.
            if (view->property("rvLogsOnScroll").toBool())
                return;
            view->setProperty("rvLogsOnScroll", true);
            QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, view, [log] { log(); });
            return;
        }
}

} // namespace RVToningEditorKit
