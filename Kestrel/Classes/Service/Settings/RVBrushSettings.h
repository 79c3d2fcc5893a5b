#pragma once
// Settings of the mask brush.
#include "RVBaseSettings.h"
#include "RVModifierTracker.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QString>

class RVBrushSettings : public RVBaseSettings {
public:
    // Posted with the settings as sender when the mask display is switched.
    static inline const QString kShowMaskDidChangeNotification =
        QStringLiteral("kRVBrushSettingsShowMaskDidChangeNotification");

    void flagsChanged(const QKeyEvent& event) { m_modifiers.flagsChanged(event); }
    void proximityChanged(const QTabletEvent& event) { m_modifiers.proximityChanged(event); }
    bool isOptionPressed() const { return m_modifiers.isOptionPressed(); }
    bool isEraseBrush() const { return m_modifiers.isEraseBrush(); }

    // Whether the edited layer's mask is laid over the picture while a mask tool is on.
    bool showMask() const { return m_showMask; }
    void setShowMask(bool show)
    {
        if (show == m_showMask)
            return;
        m_showMask = show;
        RVNotificationCenter::defaultCenter().post(kShowMaskDidChangeNotification, this);
    }

    // 0 draws, 1 erases.
    int drawState() const { return m_drawState; }
    void setDrawState(int state) { m_drawState = state; }

private:
    RVModifierTracker m_modifiers;
    int m_drawState = 0;
    bool m_showMask = false;
};
