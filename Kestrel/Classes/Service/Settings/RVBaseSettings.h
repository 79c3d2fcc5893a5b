#pragma once
// What the brush-like tools share: size, softness and opacity with their ranges, pen pressure use.
// Values change only through setters that keep them within their ranges; a subclass announces its
// changes by overriding the did-change hooks.
#include "../Protocols/RVBrushStepsProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QCursor>
#include <QImage>

#include <algorithm>
#include <cstdint>

struct RVSettingRange {
    std::int64_t min = 0;
    std::int64_t max = 100;
    std::int64_t def = 0;
};

class RVBaseSettings : public RVBrushStepsProtocol {
public:

    RVSettingRange sizeValues() const { return m_sizeValues; }
    RVSettingRange softnessValues() const { return m_softnessValues; }
    RVSettingRange opacityValues() const { return m_opacityValues; }
    // Used while a subclass sets itself up; the current value is not clamped again.
    void setSizeValues(RVSettingRange range) { m_sizeValues = range; }
    void setSoftnessValues(RVSettingRange range) { m_softnessValues = range; }
    void setOpacityValues(RVSettingRange range) { m_opacityValues = range; }

    double brushRadius() const { return m_brushRadius; }
    double softness() const { return m_softness; }
    double opacity() const { return m_opacity; }
    // Clamped to the range; nothing happens when that is the stored value.
    virtual void setBrushRadius(double radius);
    virtual void setSoftness(double softness);
    virtual void setOpacity(double opacity);

    virtual bool penAdjustRadius() const { return m_penAdjustRadius; }
    virtual void setPenAdjustRadius(bool on) { m_penAdjustRadius = on; }
    virtual bool penAdjustOpacity() const { return m_penAdjustOpacity; }
    virtual void setPenAdjustOpacity(bool on) { m_penAdjustOpacity = on; }

    // Steps of 6 radius points, 10 softness points or 1 opacity point per unit; the sum is bounded
    // in single precision (the radius below at half its minimum) before the setter clamps it again.
    void changeBrushRadiusWithStep(double step);
    void changeSoftnessWithStep(double step);
    void changeOpacityWithStep(double step);
    // The keys' steps as given; a tool that counts whole steps overrides both.
    void stepBrushSize(double step) override { changeBrushRadiusWithStep(step); }
    void stepBrushSoftness(double step) override { changeSoftnessWithStep(step); }
    // The radius counts by its whole part, softness exactly.
    bool isBrushRadiusMax() const { return std::int64_t(m_brushRadius) == m_sizeValues.max; }
    bool isBrushRadiusMin() const { return std::int64_t(m_brushRadius) == m_sizeValues.min; }
    bool isSoftnessMax() const { return m_softness == double(m_softnessValues.max); }
    bool isSoftnessMin() const { return m_softness == double(m_softnessValues.min); }
    // Radius, opacity and softness back to their defaults, in this order, through the setters.
    void resetSettings();

    virtual bool isEraseBrush() const { return false; }
    // Whether Shift with "[" or "]" steps the softness; a tool that gives those keys to a value of
    // its own answers no, and the softness commands' hot keys then leave the keys to it.
    virtual bool shiftedBracketsStepSoftness() const { return true; }
    QCursor currentBrushCursor() const { return currentBrushCursorInAdjustMode(false); }
    QCursor currentBrushCursorInAdjustMode(bool adjust) const;
    // The brush as a small round picture for a bar's brush button (11 by 11 points).
    QImage brushImagePushed(bool pushed) const;

protected:
    static double clamped(double value, RVSettingRange range)
    {
        return std::clamp(value, double(range.min), double(range.max));
    }
    virtual void brushRadiusDidChange() {}
    virtual void softnessDidChange() {}
    virtual void opacityDidChange() {}

    RVSettingRange m_sizeValues{5, 200, 50};
    RVSettingRange m_softnessValues{0, 100, 100};
    RVSettingRange m_opacityValues{0, 100, 100};
    double m_brushRadius = 50;
    double m_softness = 100;
    double m_opacity = 100;
    bool m_penAdjustRadius = false;
    bool m_penAdjustOpacity = false;
};
