/*
 * Turns key and pen events into two flags, Option held and eraser end near the tablet, each stored
 * before the cursor notification goes out so that observers read the new state.
 */
#include "RVModifierTracker.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QKeyEvent>
#include <QTabletEvent>

void RVModifierTracker::flagsChanged(const QKeyEvent& event)
{
    // Qt reports the state after the key: a press of Alt carries Alt, its release does not.
    const bool option = event.modifiers().testFlag(Qt::AltModifier);
    // Events of other keys also arrive without Alt, so the second branch posts only if Option was
    // held until now.
    if (option) {
        m_optionPressed = true;
        RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
    } else if (m_optionPressed) {
        m_optionPressed = false;
        RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
    }
}

void RVModifierTracker::proximityChanged(const QTabletEvent& event)
{
    if (event.pointerType() != QPointingDevice::PointerType::Eraser)
        return;
    // Only the eraser end gets this far; any event type other than entering proximity clears the
    // flag.
    m_eraserInProximity = event.type() == QEvent::TabletEnterProximity;
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
}

void RVModifierTracker::syncEraserInProximity(bool eraserEnd)
{
    if (eraserEnd == m_eraserInProximity)
        return;
    m_eraserInProximity = eraserEnd;
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
}

void RVModifierTracker::syncOptionPressed(bool optionDown)
{
    if (optionDown == m_optionPressed)
        return;
    m_optionPressed = optionDown;
    RVNotificationCenter::defaultCenter().post(RVCursorDidChangeNotification);
}
