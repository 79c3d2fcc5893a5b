#pragma once
// Settings of the erase tool: the draw mode (0 none, 1 brush marks, 2 brush eraser removes marks,
// 3 polygon lasso, 4 motion), the brush radius, hand mode, and the lasso frame and visible image
// region the canvas keeps. Option and the eraser end of a pen matter only while drawing (draw modes
// 1 and 2): Option swaps brush and brush eraser while held, the pen's eraser end turns one into the
// other while near the tablet.
#include "RVModifierTracker.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "../Protocols/RVBrushStepsProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

class RVAppStateProtocol;

class RVEraseSettings : public RVBrushStepsProtocol {
public:
    static inline const QString kModeDidChangeNotification = QStringLiteral("kRVEraseSettingsModeDidChangeNotification");
    static inline const QString kHandModeDidChangeNotification = QStringLiteral("kRVEraseSettingsHandModeDidChangeNotification");
    static inline const QString kModeNeedInvalidateCursorNotification =
        QStringLiteral("kRVEraseSettingsModeNeedInvalidateCursorNotification");
    static constexpr int kSizeMin = 20, kSizeMax = 200, kSizeDefault = 20;   // the bar's size: twice the radius

    explicit RVEraseSettings(RVAppStateProtocol* appState) : m_appState(appState) {}

    RVAppStateProtocol* appState() const { return m_appState; }
    int drawMode() const { return m_drawMode; }
    void setDrawMode(int mode)
    {
        if (mode == m_drawMode)
            return;
        m_drawMode = mode;
        RVNotificationCenter::defaultCenter().post(kModeDidChangeNotification, this);
    }
    void showBrushMode() { setDrawMode(1); }
    void showEraseMode() { setDrawMode(2); }
    void showPoligonMode() { setDrawMode(3); }
    void hidePoligonMode() { setDrawMode(1); }
    void showMotionMode() { setDrawMode(4); }

    double brushRadius() const { return m_brushRadius; }
    // Not clamped: the callers keep it in range.
    void setBrushRadius(double radius)
    {
        if (radius == m_brushRadius)
            return;
        m_brushRadius = radius;
        RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification, this);
    }
    // 6 pixels per unit, in single precision, kept between 10 and 100.
    void changeEraseBrushRadiusWithStep(int step)
    {
        setBrushRadius(std::clamp(float(m_brushRadius) + 6.0f * float(step), float(kMinRadius), float(kMaxRadius)));
    }
    // The keys step the radius by whole units; the erase brush has no softness.
    void stepBrushSize(double step) override { changeEraseBrushRadiusWithStep(int(std::trunc(step))); }
    void stepBrushSoftness(double) override {}
    bool isEraseBrushRadiusMax() const { return m_brushRadius >= kMaxRadius; }
    bool isEraseBrushRadiusMin() const { return m_brushRadius <= kMinRadius; }
    // The brush-reset command: the radius only, so a tool in use keeps drawing.
    void resetSettings() { setBrushRadius(kDefaultRadius); }
    // The bar's size: twice the radius, 20 to 200.
    double size() const { return 2 * m_brushRadius; }
    void setSize(double size)
    {
        if (std::isfinite(size))
            setBrushRadius(std::clamp(size, double(kSizeMin), double(kSizeMax)) / 2);
    }

    bool isHandMode() const { return m_handMode; }
    void setHandMode(bool on)
    {
        if (on == m_handMode)
            return;
        m_handMode = on;
        RVNotificationCenter::defaultCenter().post(kHandModeDidChangeNotification, this);
    }

    // The lasso overlay's frame in the canvas view and the image region it shows (image pixels).
    QRectF polygonRect() const { return m_polygonRect; }
    void setPolygonRect(const QRectF& rect) { m_polygonRect = rect; }
    QRectF visibleRegion() const { return m_visibleRegion; }
    void setVisibleRegion(const QRectF& region) { m_visibleRegion = region; }

    void flagsChanged(const QKeyEvent& event)
    {
        if (!isDrawing())
            return;
        const bool was = m_modifiers.isOptionPressed();
        m_modifiers.flagsChanged(event);
        altPressedDidChange(was);
    }
    void proximityChanged(const QTabletEvent& event)
    {
        if (isDrawing())
            m_modifiers.proximityChanged(event);
    }
    void syncTabletEraser(bool eraserEnd)
    {
        if (isDrawing())
            m_modifiers.syncEraserInProximity(eraserEnd);
    }
    // The Option state as the keyboard has it on entering the mode, so it never sticks.
    void syncAltPressed(bool optionDown)
    {
        const bool was = m_modifiers.isOptionPressed();
        m_modifiers.syncOptionPressed(optionDown && isDrawing());
        altPressedDidChange(was);
    }
    bool isOptionPressed() const { return m_modifiers.isOptionPressed(); }
    // The brush removes marks: brush eraser mode, unless the pen's eraser end turns it round.
    bool isEraseBrush() const { return (m_drawMode == 2) != m_modifiers.isEraseBrush(); }

    void invalidateCursor() { RVNotificationCenter::defaultCenter().post(kModeNeedInvalidateCursorNotification, this); }

private:
    static constexpr double kMinRadius = 10, kMaxRadius = 100, kDefaultRadius = 10;
    bool isDrawing() const { return m_drawMode == 1 || m_drawMode == 2; }
    // Holding Option swaps brush and brush eraser; letting go swaps back.
    void altPressedDidChange(bool was)
    {
        if (was != m_modifiers.isOptionPressed())
            setDrawMode(m_drawMode == 1 ? 2 : 1);
    }

    RVAppStateProtocol* m_appState;   // owns these settings
    int m_drawMode = 0;
    double m_brushRadius = 10;
    bool m_handMode = false;
    QRectF m_polygonRect;
    QRectF m_visibleRegion;
    RVModifierTracker m_modifiers;
};
