#pragma once
// A layer told its original size and transform that keeps a backing store of at most 1700 points
// on its longer side, and converts between the two sizes.
#include "../Layers/RVLayer.h"

class RVRestrictedBoundsLayer : public RVLayer {
public:
    static constexpr double kMaxBackingSide = 1700.0;

    QRectF oBounds() const { return m_oBounds; }
    // Also re-adapts the real transform to the new backing size.
    void setOBounds(const QRectF& bounds);
    QTransform oTransform() const { return m_oTransform; }
    void setOTransform(const QTransform& transform);

    QTransform adaptTransform(const QTransform& transform) const;
    QRectF convertRectToOriginal(const QRectF& rect) const;
    QPointF convertPointToOriginal(const QPointF& point) const;
    QRectF convertRectFromOriginal(const QRectF& rect) const;
    QPointF convertPointFromOriginal(const QPointF& point) const;

private:
    QSizeF toOriginalFactors() const;
    QRectF m_oBounds;
    QTransform m_oTransform;
};

// Base of the image layers: the rotating layer above it and the view's layer above that.
class RVAbstractImageLayer : public RVRestrictedBoundsLayer {
public:
    RVLayer* rotatingLayer() const { return superlayer(); }
    RVLayer* viewLayer() const { return superlayer() ? superlayer()->superlayer() : nullptr; }
};

// Base of the cropped and original image layers: announces changes of its animation set, so that
// an observer learns when animations start and end.
class RVTiledLayer : public RVAbstractImageLayer {
public:
    static double fadeDuration() { return 0; }
    void setAnimationKeysObserver(std::function<void()> observer) { m_animationKeysObserver = std::move(observer); }
protected:
    void animationKeysDidChange() override
    {
        if (m_animationKeysObserver)
            m_animationKeysObserver();
    }
private:
    std::function<void()> m_animationKeysObserver;
};
