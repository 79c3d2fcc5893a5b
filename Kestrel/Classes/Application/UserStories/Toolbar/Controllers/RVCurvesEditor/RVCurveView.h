#pragma once
// The curves editor's box: the selected channel's curve over a background, the other channels'
// curves in their colours, the knots, and a strip of black, mid-tone and white adjusters below.
// Presses add or pick knots, drags move them (kept in x order, never within a neighbour's guard
// column), a knot dragged far outside is removed; every change rebuilds the tone curve and calls
// the action. Geometry is kept with y growing upward and turned into widget coordinates here.
#include "Controllers/RVCurvesEditor/RVToneCurve.h"

#include "RVServices/Views/RVSMouseEventTrackingView.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

#include <functional>

class RVCurveView : public RVSMouseEventTrackingView {
    Q_OBJECT
public:
    static constexpr int kNotFound = -1;
    static constexpr int kMaxKnots = 10;

    explicit RVCurveView(QWidget* parent = nullptr);

    QList<QPointF> knots() const { return m_knots; }
    double power() const { return m_power; }
    RVToneCurvePtr toneCurve();
    void setToneCurve(const RVToneCurvePtr& curve);
    void setKnots(const QList<QPointF>& knots, float power);
    void setPower(double power);

    void setAdditionalCurves(const QList<RVToneCurvePtr>& curves, const QList<QColor>& colors);
    QList<RVToneCurvePtr> additionalCurves() const { return m_additionalCurves; }
    QColor curveColor() const { return m_curveColor; }
    void setCurveColor(const QColor& color);
    bool isViewEnabled() const { return m_enabled; }
    void setViewEnabled(bool enabled) { m_enabled = enabled; }
    bool isDragging() const { return m_dragging; }
    int activeKnotIndex() const { return m_activeKnot; }

    // Called after every change with the view.
    void setAction(std::function<void(RVCurveView*)> action) { m_action = std::move(action); }
    // Called with true when a press starts a gesture and with false when its release ends it.
    void setInteractionHandler(std::function<void(bool)> handler) { m_interaction = std::move(handler); }

    static QRectF curveBounds() { return {5, 21, 200, 200}; }
    static QRectF adjustersBounds() { return {5, 0, 200, 2}; }
    // Points in the view's own coordinates (y up) from and to widget coordinates.
    QPointF viewPointFromWidget(const QPointF& widgetPoint) const;
    QPointF widgetPointFromView(const QPointF& viewPoint) const;

    static QPointF convertRelativePoint(const QPointF& relative, const QRectF& rect);
    static QPointF convertPoint(const QPointF& point, const QRectF& rect);

    int addKnot(const QPointF& point);
    int knotIndexAtPoint(const QPointF& point) const;
    int adjusterIndexAtPoint(const QPointF& point) const;
    QRectF rectForAdjusterIndex(int index) const;
    void moveActiveKnotToPoint(const QPointF& point);
    void moveActiveAdjusterToPointX(double x);
    // An end knot's move with the interior knots stretched along; false when it is refused.
    bool moveKnotAnIndex(int index, const QPointF& relative);
    void resetKnotAtIndex(int index);
    void performChanges();

    QSize sizeHint() const override { return {210, 222}; }

protected:
    void leftMouseDown(QMouseEvent* event) override;
    void leftMouseDragged(QMouseEvent* event) override;
    void leftMouseUp(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void drawBackgroundAndGrid(QPainter& painter);
    void drawToneCurve(QPainter& painter, const RVToneCurvePtr& curve, const QColor& color, bool drawKnots);
    void drawAdjusters(QPainter& painter);
    QSizeF adjusterSize(int index) const;

    QList<QPointF> m_knots{{0, 0}, {1, 1}};
    double m_power = 0.5;
    RVToneCurvePtr m_toneCurve;
    QList<RVToneCurvePtr> m_additionalCurves;
    QList<QColor> m_additionalColors;
    QColor m_curveColor;
    QImage m_adjusterImages[3];
    QImage m_pointImage;
    QImage m_backImage;
    QImage m_centerImage;
    bool m_enabled = true;
    bool m_dragging = false;
    int m_activeKnot = kNotFound;
    int m_activeAdjuster = kNotFound;
    int m_lastCreatedKnot = kNotFound;
    std::function<void(RVCurveView*)> m_action;
    std::function<void(bool)> m_interaction;
};
