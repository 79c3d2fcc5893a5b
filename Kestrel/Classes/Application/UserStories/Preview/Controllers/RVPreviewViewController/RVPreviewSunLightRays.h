#pragma once
// The sun of the sun-rays tuning mode on the canvas: shown over the preview while the mode lasts,
// placed over the visible picture, and kept in step with the filter's position parameters through
// the crop and the user's turns and flips (the filter keeps the position on the stored image).
#include "Views/RVSunLightRaysControlView/RVSunLightRaysControlView.h"

#include "RVObserverSet.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointer>

class RVPreviewViewController;

class RVPreviewSunLightRays {
public:
    explicit RVPreviewSunLightRays(RVPreviewViewController* controller) : m_controller(controller) {}
    ~RVPreviewSunLightRays();

    void show();
    void hide();
    void layout();
    // The sun where the filter's parameters put it.
    void configure();
    RVSunLightRaysControlView* view() const { return m_view; }

private:
    // The tuned sun-rays effect: in the mode's filter layer, else in the active layer's filters.
    RVImageEffectPtr effect() const;
    int64_t orientation() const;
    void sunDidMove(QPointF displayed, bool lowRes);
    // A position relative to the control's picture (y down) as one relative to the whole oriented
    // image, or back; unchanged when the canvas cannot tell.
    QPointF displayedOnImage(QPointF displayed, bool toImage) const;

    QRectF m_visible;   // the picture under the control, canvas view coordinates (y up)

    RVPreviewViewController* m_controller;
    QPointer<RVSunLightRaysControlView> m_view;
    RVObserverSet m_observers;
};
