#pragma once
// A layer's mask drawn as a linear gradient: full on the `from` side, none beyond `to`, a ramp
// between. Points are relative to the cropped image with the origin at the bottom left, as the
// canvas reports them. The low-resolution steps of one drag and its final step make one history
// step, named "<layer>: Gradient Mask".
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointF>

class RVGradientMaskController {
public:
    explicit RVGradientMaskController(const RVLayerPtr& layer) : m_layer(layer) {}
    ~RVGradientMaskController() { endChange(); }
    RVLayerPtr layer() const { return m_layer.lock(); }

    // False when the layer, its mask or its processor is gone, or the two points coincide.
    bool applyLinearGradient(QPointF from, QPointF to, bool lowRes);

private:
    void endChange();

    std::weak_ptr<RVLayerProtocol> m_layer;
    RVHistoryManagerPtr m_openHistory;   // holds the drag's step open until its final report
};
