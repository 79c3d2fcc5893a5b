#pragma once
// The filter-tuning settings the application state tells apart by class. The filter editors fill
// them in; here they carry only what the canvas reads while a tuning mode runs.
#include "RVBaseSettings.h"
#include "RVDodgeBurnSettings.h"
#include "RVFilterSettingsProtocol.h"

#include <QColor>
#include <QPointF>

#include <mutex>

class RVPipetSettings : public RVFilterSettingsProtocol {
public:
    int imageViewLastMode() const { return m_imageViewLastMode; }
    void setImageViewLastMode(int mode) { m_imageViewLastMode = mode; }
    QPointF hotSpot() const { return m_hotSpot; }
    void setHotSpot(QPointF point) { m_hotSpot = point; }
    // The colour under the pipette's loupe; invalid when there is none. Guarded: the loupe's
    // sample may land from another thread than the reader's.
    QColor hotSpotColor() const
    {
        std::lock_guard lock(m_colorMutex);
        return m_hotSpotColor;
    }
    void setHotSpotColor(const QColor& color)
    {
        std::lock_guard lock(m_colorMutex);
        m_hotSpotColor = color;
    }
private:
    int m_imageViewLastMode = 0;
    QPointF m_hotSpot;
    mutable std::mutex m_colorMutex;
    QColor m_hotSpotColor;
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
