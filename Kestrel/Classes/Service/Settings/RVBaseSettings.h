#pragma once
// What the brush-like tools share: size, softness and opacity with their ranges, pen pressure use.
#include <algorithm>
#include <cstdint>

struct RVSettingRange {
    std::int64_t min = 0;
    std::int64_t max = 100;
    std::int64_t def = 0;
};

class RVBaseSettings {
public:
    virtual ~RVBaseSettings() = default;

    RVSettingRange sizeValues() const { return m_sizeValues; }
    RVSettingRange softnessValues() const { return m_softnessValues; }
    RVSettingRange opacityValues() const { return m_opacityValues; }

    double brushRadius() const { return m_brushRadius; }
    void setBrushRadius(double radius) { m_brushRadius = radius; }
    double softness() const { return m_softness; }
    void setSoftness(double softness) { m_softness = softness; }
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity) { m_opacity = opacity; }
    bool penAdjustRadius() const { return m_penAdjustRadius; }
    void setPenAdjustRadius(bool on) { m_penAdjustRadius = on; }
    bool penAdjustOpacity() const { return m_penAdjustOpacity; }
    void setPenAdjustOpacity(bool on) { m_penAdjustOpacity = on; }

    // Steps kept within the ranges: 6 pixels of radius, 10 of softness, 1 of opacity per unit.
    void changeBrushRadiusWithStep(double step) { setBrushRadius(clamped(m_brushRadius + 6 * step, m_sizeValues)); }
    void changeSoftnessWithStep(double step) { setSoftness(clamped(m_softness + 10 * step, m_softnessValues)); }
    void changeOpacityWithStep(double step) { setOpacity(clamped(m_opacity + step, m_opacityValues)); }
    bool isBrushRadiusMax() const { return m_brushRadius >= m_sizeValues.max; }
    bool isBrushRadiusMin() const { return m_brushRadius <= m_sizeValues.min; }
    bool isSoftnessMax() const { return m_softness >= m_softnessValues.max; }
    bool isSoftnessMin() const { return m_softness <= m_softnessValues.min; }
    void resetSettings()
    {
        setBrushRadius(m_sizeValues.def);
        setSoftness(m_softnessValues.def);
        setOpacity(m_opacityValues.def);
    }

protected:
    static double clamped(double value, RVSettingRange range)
    {
        return std::clamp(value, double(range.min), double(range.max));
    }

    RVSettingRange m_sizeValues{1, 500, 50};
    RVSettingRange m_softnessValues{0, 100, 50};
    RVSettingRange m_opacityValues{0, 100, 100};
    double m_brushRadius = 50;
    double m_softness = 50;
    double m_opacity = 100;
    bool m_penAdjustRadius = false;
    bool m_penAdjustOpacity = false;
};
