#pragma once
// Settings of the erase tool. Option and the eraser end of a pen matter only while drawing
// (draw modes 1 and 2).
#include "RVModifierTracker.h"

#include <algorithm>

class RVAppStateProtocol;

class RVEraseSettings {
public:
    explicit RVEraseSettings(RVAppStateProtocol* appState) : m_appState(appState) {}

    RVAppStateProtocol* appState() const { return m_appState; }
    int drawMode() const { return m_drawMode; }
    void setDrawMode(int mode) { m_drawMode = mode; }
    double brushRadius() const { return m_brushRadius; }
    void setBrushRadius(double radius) { m_brushRadius = radius; }
    // 6 pixels per unit, kept between 10 and 100.
    void changeEraseBrushRadiusWithStep(int step) { setBrushRadius(std::clamp(m_brushRadius + 6.0 * step, kMinRadius, kMaxRadius)); }
    bool isEraseBrushRadiusMax() const { return m_brushRadius >= kMaxRadius; }
    bool isEraseBrushRadiusMin() const { return m_brushRadius <= kMinRadius; }
    void resetSettings() { setBrushRadius(kDefaultRadius); }

    void flagsChanged(const QKeyEvent& event)
    {
        if (isDrawing())
            m_modifiers.flagsChanged(event);
    }
    void proximityChanged(const QTabletEvent& event)
    {
        if (isDrawing())
            m_modifiers.proximityChanged(event);
    }
    void syncAltPressed(bool optionDown) { m_modifiers.syncOptionPressed(optionDown && isDrawing()); }
    bool isOptionPressed() const { return m_modifiers.isOptionPressed(); }
    bool isEraseBrush() const { return m_modifiers.isEraseBrush(); }

private:
    static constexpr double kMinRadius = 10, kMaxRadius = 100, kDefaultRadius = 10;
    bool isDrawing() const { return m_drawMode == 1 || m_drawMode == 2; }

    RVAppStateProtocol* m_appState;   // owns these settings
    int m_drawMode = 0;
    double m_brushRadius = 10;
    RVModifierTracker m_modifiers;
};
