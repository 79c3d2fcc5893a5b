#pragma once
// The on-canvas control of a linear gradient: a centre line through the origin and two lines at
// equal distance above and below it, with a move thumb at the origin. Dragging across the view
// draws a new gradient; afterwards the pointer's place picks what a drag does: move by the origin,
// turn by the centre line, widen or narrow by the outer lines. Every change is reported through
// one callback. Geometry is kept with the origin at the bottom left, as the canvas keeps it.
#include <QPointF>
#include <QWidget>

#include <functional>

class RVGradientControlView : public QWidget {
    Q_OBJECT
public:
    enum State : unsigned { Draw = 0, Away = 1, Move = 2, Rotate = 3, StretchUpper = 4, StretchLower = 5 };
    // (gradientMode, lowRes, tilt, relativeHeight, relativeOrigin)
    using Callback = std::function<void(bool, bool, double, double, QPointF)>;

    explicit RVGradientControlView(QWidget* parent = nullptr);

    double tilt() const { return m_tilt; }
    void setTilt(double tilt);
    QPointF relativeOrigin() const { return m_origin; }
    void setRelativeOrigin(QPointF origin);
    double relativeHeight() const { return m_height; }
    void setRelativeHeight(double height);
    bool gradientMode() const { return m_gradientMode; }
    void setGradientMode(bool mode) { m_gradientMode = mode; }
    State state() const { return m_state; }
    bool waitForBeginning() const { return m_waitForBeginning; }
    void setWaitForBeginning(bool wait);
    bool exists() const { return m_origin.x() <= 1; }
    bool isDrawn() const { return m_drawn; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    void reset();
    void resetExceptMode();
    void invert() { setTilt(m_tilt + kPi); }
    void turnToDragState() { m_state = Move; }
    void sendCallbackForLowRes(bool lowRes);
    void sendCallback() { sendCallbackForLowRes(false); }

    // Frame point (lines horizontal) to view point about the origin; backwards maps view to frame.
    QPointF tiltedPoint(QPointF p, bool backwards) const;
    // The state a pointer at `p` (view coordinates, y up) selects.
    void updateStateForPoint(QPointF p);
    // Pointer steps in view coordinates (y up), as the mouse events hand them on.
    void pressAt(QPointF p);
    void dragTo(QPointF p);
    void releaseAt();

    static constexpr double kPi = 3.141592653589793;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF originInView() const { return {m_origin.x() * width(), m_origin.y() * height()}; }
    QPointF viewPoint(QPointF widget) const { return {widget.x(), height() - widget.y()}; }
    void updateCursor(bool pressed);

    double m_tilt = 0;
    QPointF m_origin{1.2, 1.2};
    double m_height = 0;
    bool m_gradientMode = false;
    bool m_waitForBeginning = false;
    bool m_pressed = false;
    bool m_drawn = true;
    State m_state = Draw;
    QPointF m_lastDragLocation;
    double m_lastAngle = 0;
    QPointF m_beginPoint;
    Callback m_callback;
};
