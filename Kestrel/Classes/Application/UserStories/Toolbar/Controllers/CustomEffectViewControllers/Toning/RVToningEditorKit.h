#pragma once
// What the toning, texture and tuning-mode editors share: binding a panel slider to a parameter,
// switch values, colours from hue, saturation and brightness fractions, and the debug line that
// says where an editor's controls are on screen.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QWidget;
class RVCorvaneSliderView;

namespace RVToningEditorKit {

// Minimum, maximum, default and value from the parameter, the panels' fonts, and a change block
// that writes the slider's value into the parameter (held strongly) and then runs `after`.
void bindSlider(RVCorvaneSliderView* slider, const RVEffectParameterPtr& parameter, std::function<void()> after = {});

// Switches are on when their whole-number part is not zero; they are written as 10 or 0.
bool switchOn(double value);
inline constexpr double kSwitchOn = 10;
inline constexpr double kSwitchOff = 0;

// The colour of a hue (0..1, wrapping: 1 is 0 again), saturation and brightness (0..1).
QColor colorWithHSB(double hue, double saturation, double brightness);
// Hue, saturation and brightness fractions of a colour (0 for each when it has none).
struct HSB {
    double hue = 0, saturation = 0, brightness = 0;
};
HSB hsbOf(const QColor& color);

// A parameter's value as a fraction of its maximum (0 without a parameter or a maximum).
double fractionOfMaximum(const RVEffectParameterPtr& parameter);

// The parameters of an effect by identifier; a later one of the same identifier wins.
QHash<QString, RVEffectParameterPtr> parametersOf(const RVImageEffectPtr& effect);

// "editor controls: " style debug line of this editor's named controls, for the on-screen tests.
void logControls(const QString& editor, const QList<std::pair<QString, QWidget*>>& controls);
// Runs `log` now and whenever the list that scrolls `view` moves it (once per list).
void logNowAndOnScroll(QWidget* view, std::function<void()> log);

} // namespace RVToningEditorKit
