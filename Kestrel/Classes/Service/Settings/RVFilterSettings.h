#pragma once
// The filter-tuning settings the application state tells apart by class. The filter editors fill
// them in; here they carry only what the canvas reads while a tuning mode runs.
#include "RVBaseSettings.h"
#include "RVFilterSettingsProtocol.h"

#include <QPointF>

class RVPipetSettings : public RVFilterSettingsProtocol {
public:
    int imageViewLastMode() const { return m_imageViewLastMode; }
    void setImageViewLastMode(int mode) { m_imageViewLastMode = mode; }
    QPointF hotSpot() const { return m_hotSpot; }
    void setHotSpot(QPointF point) { m_hotSpot = point; }
private:
    int m_imageViewLastMode = 0;
    QPointF m_hotSpot;
};

class RVVignetteSettings : public RVFilterSettingsProtocol {
public:
    int cropMode() const { return m_cropMode; }   // 0 or 10
    void setCropMode(int mode) { m_cropMode = mode; }
    QPointF offset() const { return m_offset; }
    void setOffset(QPointF offset) { m_offset = offset; }
private:
    int m_cropMode = 0;
    QPointF m_offset;
};

class RVBiColorSettings : public RVFilterSettingsProtocol {};
class RVAdjustableGradientSettings : public RVFilterSettingsProtocol {};
class RVSunLightRaysSettings : public RVFilterSettingsProtocol {};
// Dodge and burn: state 1 lightens, 2 darkens; radius 5 to 200, softness 0 to 100.
class RVDodgeBurnSettings : public RVFilterSettingsProtocol, public RVBaseSettings {
public:
    RVDodgeBurnSettings() { m_sizeValues = {5, 200, 50}; }
    int state() const { return m_state; }
    void setState(int state) { m_state = state; }
    double strength() const { return m_strength; }
    // 5 per unit, kept between 1 and 100; only while lightening or darkening.
    void changeStrengthWithStep(int step)
    {
        if (m_state == 1 || m_state == 2)
            m_strength = std::clamp(m_strength + 5.0 * step, 1.0, 100.0);
    }
private:
    int m_state = 1;
    double m_strength = 50;
};
