#pragma once
// The on-canvas control of an elliptical gradient: the inner ellipse where the effect is full, the
// outer one where it has faded out, four handles on the outer ellipse and one at the centre. The
// first drag draws a new gradient; afterwards the pointer's place picks what a drag does (move,
// turn, stretch an axis, resize a ring). Every change goes out through one callback with the
// whole geometry in relative units. Points are in view coordinates with y up, as the canvas keeps
// them; radii are fractions of the shorter side.
#include "RVFoundation/RVNotificationCenter.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

class RVRadialGradientControlView : public QWidget {
    Q_OBJECT
public:
    enum State : int {
        None = 0, Move = 1, Rotate = 2, InnerTop = 3, OuterTop = 4, InnerBottom = 5, OuterBottom = 6,
        InnerLeft = 7, OuterLeft = 8, InnerRight = 9, OuterRight = 10, InnerRing = 11, OuterRing = 12, Waiting = 13,
    };
    // (inverted, gradientMode, lowRes, tilt, relativeInnerRadius, relativeOuterRadius, aspectRatio, originX, originY)
    using Callback = std::function<void(bool, bool, bool, double, double, double, double, double, double)>;

    explicit RVRadialGradientControlView(QWidget* parent = nullptr);
    ~RVRadialGradientControlView() override;

    QPointF relativeOrigin() const { return m_origin; }
    void setRelativeOrigin(QPointF origin) { m_origin = origin; update(); }
    double relativeInnerRadiusX() const { return m_inner; }
    void setRelativeInnerRadiusX(double r) { m_inner = r; update(); }
    double relativeOuterRadiusX() const { return m_outer; }
    void setRelativeOuterRadiusX(double r) { m_outer = r; update(); }
    double aspectRatio() const { return m_aspect; }
    void setAspectRatio(double a) { m_aspect = a; update(); }
    double tilt() const { return m_tilt; }
    void setTilt(double tilt);   // kept within (-2π, 2π)
    bool inverted() const { return m_inverted; }
    void setInverted(bool inverted) { setInverted(inverted, false); }
    // A silent change sends no callback (the mask was inverted elsewhere).
    void setInverted(bool inverted, bool silent);
    bool gradientMode() const { return m_gradientMode; }
    void setGradientMode(bool mode) { m_gradientMode = mode; }
    bool waitForBeginning() const { return m_waitForBeginning; }
    void setWaitForBeginning(bool wait) { m_waitForBeginning = wait; update(); }
    bool userInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled) { m_interaction = enabled; }
    bool cursorDisabled() const { return m_cursorDisabled; }
    void setCursorDisabled(bool disabled) { m_cursorDisabled = disabled; }
    State state() const { return m_state; }
    void setCallback(Callback callback) { m_callback = std::move(callback); }

    void reset();
    // The blur-area tool's stored geometry; an empty map resets.
    void configureWithDictionary(const QVariantMap& values);
    void sendCallbackForLowRes(bool lowRes);
    void sendCallback() { sendCallbackForLowRes(false); }

    double minSide() const { return std::min(width(), height()); }
    double innerRadiusX() const { return m_inner * minSide(); }
    double outerRadiusX() const { return m_outer * minSide(); }
    QPointF convertPointToControlCoordinates(QPointF p) const;
    // Control coordinates to the view: turn by tilt, then move to the origin.
    QPointF controlToView(QPointF c) const;
    double ellipticalDistance(QPointF control) const;
    static QRectF controlPointRectForPoint(QPointF p) { return {p.x() - 5.5, p.y() - 5.5, 11, 11}; }
    QPointF handlePoint(State handle) const;   // control coordinates; None for the centre
    double angleOfPoint(QPointF p) const;
    double angleOfCursor(QPointF p) const;

    // Pointer steps in view coordinates (y up), as the mouse events hand them on.
    void hoverAt(QPointF p);
    void pressAt(QPointF p);
    void dragTo(QPointF p);
    void releaseAt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF originInView() const { return {m_origin.x() * width(), m_origin.y() * height()}; }
    QPointF viewPoint(QPointF widget) const { return {widget.x(), height() - widget.y()}; }
    void observeCommands();
    // A command's change (size, feather, rotation, height, width, move), then redraw and report.
    void commandStep(const QString& name, const QVariantMap& info);
    void setInnerKeepingRatio(double relativeInner);
    void updateCursor(bool pressed);

    QPointF m_origin{0.5, 0.5};
    double m_inner = 0.2, m_outer = 0.4, m_aspect = 1, m_tilt = 0;
    bool m_inverted = false;
    bool m_gradientMode = false;
    bool m_waitForBeginning = false;
    bool m_interaction = true;
    bool m_cursorDisabled = false;
    bool m_pressed = false;
    bool m_pointerInside = true;
    State m_state = None;
    QPointF m_lastDragLocation;
    double m_lastAngle = 0;
    Callback m_callback;
    std::vector<RVObserverRegistration> m_observers;
};
