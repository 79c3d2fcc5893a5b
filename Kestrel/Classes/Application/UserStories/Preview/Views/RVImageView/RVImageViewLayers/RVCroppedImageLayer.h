#pragma once
// The cropped image: its transform is the zoom, its position the pan. Knows its visible part, the
// scales used to ask for renders, the pan limits (40-point margin) and whether the visible geometry
// changed since the last render request.
#include "RVRestrictedBoundsLayer.h"

class RVCroppedImageLayer : public RVTiledLayer {
public:
    static constexpr double kPanMargin = 40.0;

    struct Parameters {
        QRectF overlayerFrame;
        QRectF visibleRegion;
        double currentScale = 0;   // already times the contents scale
    };

    QRectF overlayerFrame() const;
    double fitToContainerScale() const;
    double currentScale() const { return oTransform().m11(); }
    QRectF getVisibleRegionWithAppliedRounding(bool rounding) const;
    QRectF visibleRegion() const { return getVisibleRegionWithAppliedRounding(true); }
    QSizeF visibleSize() const;
    double visibleSizeScale() const;
    bool isAnimating() const;

    QPointF offsetForFrame(const QRectF& frame) const;
    QPointF newPosition(const QPointF& position) const;
    QPointF calculatedPosition() const { return newPosition(position()); }
    void updatePosition(const QPointF& position);
    bool canMoveInOffsetDirection(const QSizeF& direction) const;
    bool isImageMoveable() const;
    QPointF anchorPointForVisibleCenter() const;
    QPointF adjustedDeltaForDeltaPoint(const QPointF& delta) const;

    void updatePreviuosParameters();
    void resetPreviuosParameters() { m_previuosParameters = Parameters{}; }
    bool isParametersNotChange() const;
    Parameters previuosParameters() const { return m_previuosParameters; }

private:
    QRectF containerBounds() const;
    double viewContentsScale() const;
    Parameters m_previuosParameters;
};
