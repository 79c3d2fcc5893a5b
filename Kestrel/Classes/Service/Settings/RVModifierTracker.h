#pragma once
// Follows the Option key and the eraser end of a pen for a brush-like tool, announcing each change
// of cursor with RVCursorDidChangeNotification.
class QKeyEvent;
class QTabletEvent;

class RVModifierTracker {
public:
    void flagsChanged(const QKeyEvent& event);
    void proximityChanged(const QTabletEvent& event);
    // The Option state as the keyboard has it now, for a release another mode saw.
    void syncOptionPressed(bool optionDown);
    // Which end of the pen touched the tablet, for a platform that reported no proximity.
    void syncEraserInProximity(bool eraserEnd);
    bool isOptionPressed() const { return m_optionPressed; }
    bool isEraseBrush() const { return m_eraserInProximity; }
private:
    bool m_optionPressed = false;
    bool m_eraserInProximity = false;
};
