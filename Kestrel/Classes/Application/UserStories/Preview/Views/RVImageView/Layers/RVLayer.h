#pragma once
// A retained layer in the canvas tree. Geometry follows the animation-layer model the canvas code is
// written against: bounds in the layer's own space, a position of the anchor point in the
// superlayer, an affine transform about the anchor point, y pointing up. Only the host flips y.
// Layers never animate on their own: a change applies at once, and only animations added with
// addAnimation() move a layer over time.
#include "RVLayerAnimation.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class RVLayer;
struct RVLayerPaintContext;

// Draws a layer's contents when it is displayed (the view is the delegate of its image layers).
class RVLayerDelegate {
public:
    virtual ~RVLayerDelegate() = default;
    // painter: the layer's bounds, y up; clip set to the part being drawn.
    virtual void drawLayer(RVLayer* layer, QPainter& painter) = 0;
};

// Where a root layer is shown: told when the tree needs compositing again.
class RVLayerHost {
public:
    virtual ~RVLayerHost() = default;
    virtual void layerTreeDidChange() = 0;
};

class RVLayer : public std::enable_shared_from_this<RVLayer> {
public:
    RVLayer();
    virtual ~RVLayer();
    RVLayer(const RVLayer&) = delete;
    RVLayer& operator=(const RVLayer&) = delete;

    static std::shared_ptr<RVLayer> layer() { return std::make_shared<RVLayer>(); }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Geometry
    QRectF bounds() const { return m_bounds; }
    virtual void setBounds(const QRectF& bounds);
    QPointF position() const { return m_position; }
    void setPosition(const QPointF& position);
    QPointF anchorPoint() const { return m_anchorPoint; }
    void setAnchorPoint(const QPointF& anchor);
    QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);
    // The bounding box of the bounds in the superlayer; setting it sets bounds size and position.
    QRectF frame() const;
    void setFrame(const QRectF& frame);
    // Width-and-height autoresizing: the frame follows the superlayer's bounds.
    bool resizesWithSuperlayer() const { return m_resizesWithSuperlayer; }
    void setResizesWithSuperlayer(bool on) { m_resizesWithSuperlayer = on; }

    // Appearance
    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool on);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    const QImage& contents() const { return m_contents; }
    void setContents(const QImage& image);
    bool hasContents() const { return !m_contents.isNull(); }
    double contentsScale() const { return m_contentsScale; }
    void setContentsScale(double scale);
    bool nearestMagnification() const { return m_nearestMagnification; }
    void setNearestMagnification(bool nearest);
    // The alpha of the mask layer (in this layer's space) cuts this layer and its sublayers.
    std::shared_ptr<RVLayer> mask() const { return m_mask; }
    void setMask(std::shared_ptr<RVLayer> mask);
    // A blend filter by name ("CIScreenBlendMode"…) laying this layer on what is below it; used only
    // when the root of the tree applies compositing filters.
    QString compositingFilter() const { return m_compositingFilter; }
    void setCompositingFilter(const QString& filter);
    bool appliesCompositingFilters() const { return m_appliesCompositingFilters; }
    void setAppliesCompositingFilters(bool on);

    // Tree
    RVLayer* superlayer() const { return m_superlayer; }
    const std::vector<std::shared_ptr<RVLayer>>& sublayers() const { return m_sublayers; }
    void addSublayer(std::shared_ptr<RVLayer> layer);
    void insertSublayerBelow(std::shared_ptr<RVLayer> layer, const RVLayer* sibling);
    void removeFromSuperlayer();
    bool isInTree(const RVLayer* ancestor) const;
    RVLayer* rootLayer();
    void setHost(RVLayerHost* host) { m_host = host; }

    // Drawing
    RVLayerDelegate* delegate() const { return m_delegate; }
    void setDelegate(RVLayerDelegate* delegate) { m_delegate = delegate; }
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const QRectF& rect);
    bool needsDisplay() const { return m_needsDisplay; }
    // Redraws the contents now through draw() (the delegate by default) when marked.
    void displayIfNeeded();
    void display();
    QRectF lastDisplayRect() const { return m_lastDisplayRect; }
    // Paints this layer's own contents; the compositor has set the painter to the layer's space.
    virtual void paint(RVLayerPaintContext& context);
    // Gives back what the layer holds in its host's graphics context; the host calls it on the
    // whole tree with that context current, before the context or the host goes.
    virtual void releaseGraphicsResources() {}
    void releaseGraphicsResourcesInTree();

    // Coordinates (model values, not the animated ones)
    QTransform transformToSuperlayer() const;
    QTransform transformToRoot() const;
    QPointF convertPointTo(const QPointF& point, const RVLayer* layer) const;
    QPointF convertPointFrom(const QPointF& point, const RVLayer* layer) const;
    QRectF convertRectTo(const QRectF& rect, const RVLayer* layer) const;
    QRectF convertRectFrom(const QRectF& rect, const RVLayer* layer) const;

    // Animations, keyed; an animation added under a used key replaces the old one.
    void addAnimation(std::shared_ptr<RVLayerAnimation> animation, const QString& key);
    void removeAnimation(const QString& key);
    void removeAllAnimations();
    std::vector<QString> animationKeys() const;
    std::shared_ptr<RVLayerAnimation> animationForKey(const QString& key) const;
    // The values on screen now: the model values with running animations applied.
    QTransform presentationTransform() const;
    QPointF presentationPosition() const;
    double presentationOpacity() const;
    QTransform presentationTransformToSuperlayer() const;

    // Marks the tree for compositing (batched inside a transaction).
    void setNeedsComposite();

protected:
    virtual void boundsDidChange(const QRectF& old) {}
    virtual void draw(QPainter& painter);
    // Renews the contents after display() took the marked rectangle; draws through draw() by default.
    virtual void redraw();
    // Called when the animation set changes (added or finished).
    virtual void animationKeysDidChange() {}

private:
    friend class RVLayerAnimationDriver;
    void finishAnimations(double now);
    void layoutSublayersForSuperlayerBounds(const QRectF& old);

    QString m_name;
    QRectF m_bounds;
    QPointF m_position;
    QPointF m_anchorPoint{0.5, 0.5};
    QTransform m_transform;
    double m_opacity = 1.0;
    bool m_hidden = false;
    bool m_masksToBounds = false;
    bool m_resizesWithSuperlayer = false;
    bool m_nearestMagnification = false;
    bool m_needsDisplay = false;
    QColor m_backgroundColor;
    QImage m_contents;
    double m_contentsScale = 1.0;
    QRectF m_dirtyRect;
    QRectF m_lastDisplayRect;
    std::shared_ptr<RVLayer> m_mask;
    QString m_compositingFilter;
    bool m_appliesCompositingFilters = false;
    RVLayer* m_superlayer = nullptr;
    std::vector<std::shared_ptr<RVLayer>> m_sublayers;
    RVLayerDelegate* m_delegate = nullptr;
    RVLayerHost* m_host = nullptr;
    std::map<QString, std::shared_ptr<RVLayerAnimation>> m_animations;
};


// Moves the anchor point without moving the layer on screen.
void SetAnchorPointAdjustingPosition(RVLayer* layer, const QPointF& anchor);
