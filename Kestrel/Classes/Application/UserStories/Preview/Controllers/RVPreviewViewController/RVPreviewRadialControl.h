#pragma once
// The radial mask mode on the canvas: the elliptical control over the visible picture, the prompt
// until the first drag, and the control's geometry turned into the edited layer's mask. Leaving for
// the vignette centre or the pipette after a drawn gradient only hides the control, so that coming
// back shows the same ellipse.
#include "RVObserverSet.h"
#include "RVPreviewCanvasMath.h"

#include "RVCore/RVRadialGradientMask.h"

#include "Views/RVRadialGradientControlView/RVRadialGradientControlView.h"

#include <QPointer>

#include <memory>

class RVPreviewViewController;

class RVPreviewRadialControl {
public:
    explicit RVPreviewRadialControl(RVPreviewViewController* controller) : m_controller(controller) {}
    ~RVPreviewRadialControl();

    void enter();
    void escape();
    void reset();
    void layout();
    RVRadialGradientControlView* view() const { return m_view; }
    RVRadialGradientMask* mask() const { return m_mask.get(); }

    // The control's report: the geometry over the displayed picture, made the mask of the layer.
    void gradientDidChange(bool inverted, bool lowRes, double tilt, double inner, double outer, double aspectRatio, QPointF origin);

private:
    RVPreviewViewController* m_controller;
    QPointer<RVRadialGradientControlView> m_view;
    std::unique_ptr<RVRadialGradientMask> m_mask;
    RVObserverSet m_observers;
    bool m_entering = false;
};
