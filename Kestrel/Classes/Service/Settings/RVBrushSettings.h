#pragma once
// Settings of the mask brush: the shared brush values, the draw or erase state, the mask overlay,
// and the Option key and pen eraser end that turn drawing into erasing while they are held.
#include "RVBaseSettings.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QString>

class QKeyEvent;
class QTabletEvent;

inline const QString kRVBrushSettingsStateDidChangeNotification = QStringLiteral("kRVBrushSettingsStateDidChangeNotification");
inline const QString kRVBrushSettingsDidChangeNotification = QStringLiteral("kRVBrushSettingsDidChangeNotification");

class RVBrushSettings : public RVBaseSettings {
public:
    // Posted with the settings as sender when the mask display is switched.
    static inline const QString kShowMaskDidChangeNotification =
        QStringLiteral("kRVBrushSettingsShowMaskDidChangeNotification");

    // Option held swaps the draw state until it is released; other modifier changes do nothing.
    void flagsChanged(const QKeyEvent& event);
    // Only the eraser end of a pen counts.
    void proximityChanged(const QTabletEvent& event);
    // Brings the Option state in line with the keyboard as it is now: a release missed while
    // another mode had the keyboard must not leave the brush erasing.
    void syncAltPressed(bool optionDown);
    // Which end of the pen touched the tablet: a platform may report no proximity for the eraser
    // end, or report it while another mode was on.
    void syncTabletEraser(bool eraserEnd);
    bool altPressed() const { return m_altPressed; }
    void setAltPressed(bool pressed);
    bool isOptionPressed() const { return m_altPressed; }
    bool tabletEraserActivated() const { return m_tabletEraserActivated; }
    void setTabletEraserActivated(bool active) { m_tabletEraserActivated = active; }
    // Erase state without the pen eraser, or draw state with it.
    bool isEraseBrush() const override { return (m_drawState == 1) != m_tabletEraserActivated; }

    // Whether the edited layer's mask is laid over the picture while a mask tool is on.
    bool showMask() const { return m_showMask; }
    void setShowMask(bool show);

    // 0 draws, 1 erases; every set is announced, also of the same state.
    int drawState() const { return m_drawState; }
    void setDrawState(int state);

protected:
    void brushRadiusDidChange() override { postValueChange(); }
    void softnessDidChange() override { postValueChange(); }
    void opacityDidChange() override { postValueChange(); }

private:
    void postValueChange();

    int m_drawState = 0;
    bool m_showMask = false;
    bool m_altPressed = false;
    bool m_tabletEraserActivated = false;
};
