#pragma once
// Settings of the mask brush.
#include "RVBaseSettings.h"
#include "RVModifierTracker.h"

class RVBrushSettings : public RVBaseSettings {
public:
    void flagsChanged(const QKeyEvent& event) { m_modifiers.flagsChanged(event); }
    void proximityChanged(const QTabletEvent& event) { m_modifiers.proximityChanged(event); }
    bool isOptionPressed() const { return m_modifiers.isOptionPressed(); }
    bool isEraseBrush() const { return m_modifiers.isEraseBrush(); }
private:
    RVModifierTracker m_modifiers;
};
