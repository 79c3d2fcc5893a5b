#pragma once
// A layer's mask drawn as the radial control's ellipse: full inside the inner ellipse, fading to
// none at the outer one (or the other way round, inverted). The geometry is over the whole turned
// image (relative, y up; radii fractions of its shorter side). History registration is switched
// off around each change and put back as it was: the caller records the drawn mask as one step
// when it applies.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointF>
#include <QSizeF>

// A radial gradient's geometry: tilt in radians, origin relative with y up, radii fractions of the
// shorter side.
struct RVRadialGradientGeometry {
    double tilt = 0;
    QPointF origin;           // relative, y up
    double innerRadius = 0;   // fraction of the shorter side
    double outerRadius = 0;
};

// The turn of the ellipse on the upright mask (radians from x towards the rows below) for a tilt
// over the turned image (radians from x towards y up).
double RVRadialGradientUprightRotation(int orientation, double tilt, QSizeF upright);

class RVRadialGradientMask {
public:
    explicit RVRadialGradientMask(const RVLayerPtr& layer) : m_layer(layer) {}
    RVLayerPtr layer() const { return m_layer.lock(); }

    // False when the layer, its mask or its processor is gone, or the image has no size.
    bool apply(const RVRadialGradientGeometry& overImage, double aspectRatio, bool inverted, bool lowRes);

private:
    std::weak_ptr<RVLayerProtocol> m_layer;
};
