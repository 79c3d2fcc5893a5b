/*
 * Changes the shared brush values and draws the brush as a cursor or a small picture. Steps and
 * resets end in the virtual setters, which clamp, store and then call the matching did-change
 * hook, so a subclass sees each change after the new value is in place. The two drawing methods
 * only read the stored values.
 */
#include "RVBaseSettings.h"

#include "RVBrushCursor.h"

#include <QPainter>
#include <QRadialGradient>

void RVBaseSettings::setBrushRadius(double radius)
{
    const double value = clamped(radius, m_sizeValues);
    // The comparison uses the clamped value: at a radius of 200 with a maximum of 200, a request
    // for 250 calls no hook.
    if (value == m_brushRadius)
        return;
    m_brushRadius = value;
    brushRadiusDidChange();
}

void RVBaseSettings::setSoftness(double softness)
{
    const double value = clamped(softness, m_softnessValues);
    if (value == m_softness)
        return;
    m_softness = value;
    softnessDidChange();
}

void RVBaseSettings::setOpacity(double opacity)
{
    const double value = clamped(opacity, m_opacityValues);
    if (value == m_opacity)
        return;
    m_opacity = value;
    opacityDidChange();
}

namespace {
double steppedValue(double sum, RVSettingRange range, float lowest)
{
    float value = float(sum);
    // The upper bound is applied first, so the lower one wins if the two ever cross.
    value = std::min(value, float(range.max));
    value = std::max(value, lowest);
    return value;
}
} // namespace

void RVBaseSettings::changeBrushRadiusWithStep(double step)
{
    // The halving is done in integers: a minimum of 5 gives a lower bound of 2. From radius 7 a
    // step of -1 gives 1, which is raised to 2 here and to 5 by the setter.
    setBrushRadius(steppedValue(m_brushRadius + 6 * step, m_sizeValues, float(m_sizeValues.min / 2)));
}

void RVBaseSettings::changeSoftnessWithStep(double step)
{
    setSoftness(steppedValue(m_softness + 10 * step, m_softnessValues, float(m_softnessValues.min)));
}

void RVBaseSettings::changeOpacityWithStep(double step)
{
    setOpacity(steppedValue(m_opacity + step, m_opacityValues, float(m_opacityValues.min)));
}

void RVBaseSettings::resetSettings()
{
    setBrushRadius(double(m_sizeValues.def));
    setOpacity(double(m_opacityValues.def));
    setSoftness(double(m_softnessValues.def));
}

QCursor RVBaseSettings::currentBrushCursorInAdjustMode(bool adjust) const
{
    // The cursor takes a diameter, hence the doubled radius. isEraseBrush() is virtual, so the
    // subclass decides between plus and minus.
    return RVBrushCursor::brushCursorWithDiameter(2 * m_brushRadius, m_softness, isEraseBrush(), adjust);
}

QImage RVBaseSettings::brushImagePushed(bool pushed) const
{
    constexpr int kSide = 100;
    QImage bitmap(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    const double alpha = m_opacityValues.max ? m_opacity / double(m_opacityValues.max) : 1;
    QColor colour = pushed ? QColor(251, 170, 51) : QColor(Qt::white);
    QColor solid = colour, clear = colour;
    solid.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    clear.setAlphaF(0);
    // Both r and s are fractions of the half side. Radius 50 of 200 gives r = 0.4; softness 0 then
    // gives s = 0.3, softness 50 gives 0.15 and softness 100 gives 0, which leaves no solid core.
    const double r = m_brushRadius / double(m_sizeValues.max) * 0.8 + 0.2;
    const double softMax = double(m_softnessValues.max);
    const double s = softMax ? (r - 0.1) * (softMax - m_softness) / softMax : 0;

    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient gradient(QPointF(kSide / 2.0, kSide / 2.0), kSide / 2.0);
    gradient.setColorAt(0, solid);
    gradient.setColorAt(std::clamp(s, 0.0, 1.0), solid);
    gradient.setColorAt(std::clamp(r, 0.0, 1.0), clear);
    gradient.setColorAt(1, clear);
    gradient.setSpread(QGradient::PadSpread);
    painter.fillRect(bitmap.rect(), gradient);
    if (s != 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(solid);
        // The 50 is half of kSide, so this circle ends at the gradient's solid stop. Change both
        // together.
        painter.drawEllipse(QPointF(kSide / 2.0, kSide / 2.0), 50 * s, 50 * s);
    }
    painter.end();
    // Shown at 11 by 11 points: the bitmap keeps its detail for dense screens.
    bitmap.setDevicePixelRatio(kSide / 11.0);
    return bitmap;
}
