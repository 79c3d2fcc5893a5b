#pragma once
// The linear gradient control of the gradient mask mode: the base control's geometry, states and
// callback with its own drawing, two outer lines and a centre line broken around a centre handle.
// The readout settings of the angle are kept for whoever shows one; no drawing depends on them.
#include "RVGradientControlView.h"

#include <QImage>
#include <QLineF>

#include <vector>

class RVGraduatedNDControlView : public RVGradientControlView {
    Q_OBJECT
public:
    explicit RVGraduatedNDControlView(QWidget* parent = nullptr);

    QImage centerControlImage() const;
    double shift() const { return m_shift; }
    // A new shift puts the origin at (0.5, 1 - shift).
    void setShift(double shift);
    void setTilt(double tilt, bool needUpdateRelativeOrigin);
    bool angleOnlyAboveZero() const { return m_angleOnlyAboveZero; }
    void setAngleOnlyAboveZero(bool on) { m_angleOnlyAboveZero = on; }
    double deltaAngleForShowing() const { return m_deltaAngleForShowing; }
    void setDeltaAngleForShowing(double delta) { m_deltaAngleForShowing = delta; }
    bool invertAngleTitle() const { return m_invertAngleTitle; }
    void setInvertAngleTitle(bool invert) { m_invertAngleTitle = invert; }

    // The segments drawn, in view coordinates (y up): the bottom line, the top line, then the two
    // halves of the centre line on either side of the handle's gap.
    std::vector<QLineF> lineSegments() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateRelativePoint();

    double m_shift = 0;
    bool m_angleOnlyAboveZero = true;
    double m_deltaAngleForShowing = 0;
    bool m_invertAngleTitle = false;
};
