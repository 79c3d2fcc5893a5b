/*
 * Tracks whether the mask brush draws or erases and announces changes to listeners. Option swaps
 * the stored draw state, while the eraser end is a separate flag that isEraseBrush() combines with
 * it, so the two together cancel out. Key and pen events feed these flags, and the sync methods
 * correct them from the current state of the devices.
 */
#include "RVBrushSettings.h"

#include "../Protocols/RVAppStateNotifications.h"

#include <QKeyEvent>
#include <QTabletEvent>

void RVBrushSettings::postValueChange()
{
    RVNotificationCenter& centre = RVNotificationCenter::defaultCenter();
    centre.post(RVCursorDidChangeNotification);
    centre.post(kRVBrushSettingsDidChangeNotification, this);
}

void RVBrushSettings::setDrawState(int state)
{
    m_drawState = state;
    RVNotificationCenter::defaultCenter().post(kRVBrushSettingsStateDidChangeNotification, this);
}

void RVBrushSettings::setShowMask(bool show)
{
    if (show == m_showMask)
        return;
    m_showMask = show;
    RVNotificationCenter::defaultCenter().post(kShowMaskDidChangeNotification, this);
}

void RVBrushSettings::setAltPressed(bool pressed)
{
    // A repeated press must stop here, since each pass below flips the draw state. Drawing (0)
    // becomes 1 on the press and 0 again on the release.
    if (pressed == m_altPressed)
        return;
    m_altPressed = pressed;
    setDrawState(m_drawState == 0 ? 1 : 0);
}

void RVBrushSettings::flagsChanged(const QKeyEvent& event)
{
    // Qt reports the state after the key: a press of Alt carries Alt, its release does not.
    if (event.modifiers().testFlag(Qt::AltModifier)) {
        RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
        setAltPressed(true);
    } else if (m_altPressed) {
        setAltPressed(false);
        RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
    }
}

void RVBrushSettings::syncAltPressed(bool optionDown)
{
    if (optionDown == m_altPressed)
        return;
    // The swap comes before the post, so a listener asking isEraseBrush() for the new cursor gets
    // the new answer.
    setAltPressed(optionDown);
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
}

void RVBrushSettings::syncTabletEraser(bool eraserEnd)
{
    if (eraserEnd == m_tabletEraserActivated)
        return;
    m_tabletEraserActivated = eraserEnd;
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
}

void RVBrushSettings::proximityChanged(const QTabletEvent& event)
{
    if (event.pointerType() != QPointingDevice::PointerType::Eraser)
        return;
    // Any event type other than entering counts as leaving, so callers should pass proximity
    // events only.
    m_tabletEraserActivated = event.type() == QEvent::TabletEnterProximity;
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
}
