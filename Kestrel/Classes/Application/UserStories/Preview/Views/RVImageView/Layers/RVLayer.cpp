/*
 * Keeps a tree of layers with their geometry, contents and animations. A superlayer shares
 * ownership of its sublayers, which point back to it without owning it. Setters store a change and
 * call setNeedsComposite(), which climbs to the root and reports the host there. Contents are
 * renewed separately: a marked layer draws a fresh image in displayIfNeeded(), and paint() lays
 * that image into the layer's space. Animations are kept apart from the stored values; the
 * presentation methods combine the two on request.
 */
#include "RVLayer.h"

#include "RVLayerPaintContext.h"
#include "RVLayerTransaction.h"

#include "RVFoundation/RVScheduler.h"

#include <QPainter>

#include <algorithm>

RVLayer::RVLayer() = default;

RVLayer::~RVLayer()
{
    // The driver was given a plain pointer to this layer, and the sublayers point back at it; one
    // that is owned elsewhere too may outlive it, so both links are cut.
    RVLayerAnimationDriver::shared().untrack(this);
    for (auto& sub : m_sublayers)
        sub->m_superlayer = nullptr;
}

void RVLayer::releaseGraphicsResourcesInTree()
{
    releaseGraphicsResources();
    // The mask is not among the sublayers, so it needs its own visit.
    if (m_mask)
        m_mask->releaseGraphicsResourcesInTree();
    for (const auto& sub : m_sublayers)
        sub->releaseGraphicsResourcesInTree();
}

void RVLayer::setBounds(const QRectF& bounds)
{
    if (bounds == m_bounds)
        return;
    const QRectF old = m_bounds;
    m_bounds = bounds;
    // Needs the new bounds already stored, since it adds their difference from old to the frames;
    // setFrame() then carries the change further down through setBounds().
    layoutSublayersForSuperlayerBounds(old);
    boundsDidChange(old);
    setNeedsComposite();
}

void RVLayer::layoutSublayersForSuperlayerBounds(const QRectF& old)
{
    for (auto& sub : m_sublayers) {
        if (!sub->m_resizesWithSuperlayer)
            continue;
        // Width and height follow the superlayer; margins stay.
        QRectF frame = sub->frame();
        // A superlayer going from 100 to 150 wide takes a width of 60 to 110. Once cut off at 0
        // the margin is lost: from 100 to 30 and back, 60 becomes 0 and then 70.
        frame.setWidth(std::max(0.0, frame.width() + m_bounds.width() - old.width()));
        frame.setHeight(std::max(0.0, frame.height() + m_bounds.height() - old.height()));
        sub->setFrame(frame);
    }
}

void RVLayer::setPosition(const QPointF& position)
{
    if (position == m_position)
        return;
    m_position = position;
    setNeedsComposite();
}

void RVLayer::setAnchorPoint(const QPointF& anchor)
{
    if (anchor == m_anchorPoint)
        return;
    m_anchorPoint = anchor;
    setNeedsComposite();
}

void RVLayer::setTransform(const QTransform& transform)
{
    if (transform == m_transform)
        return;
    m_transform = transform;
    setNeedsComposite();
}

QRectF RVLayer::frame() const
{
    return transformToSuperlayer().mapRect(m_bounds);
}

void RVLayer::setFrame(const QRectF& frame)
{
    // As with the platform's layers, a frame is only meaningful for an untransformed layer.
    setBounds(QRectF(m_bounds.topLeft(), frame.size()));
    // Frame (10, 20, 100, 40) with the anchor at (0.5, 0.5) gives position (60, 40).
    setPosition(QPointF(frame.x() + m_anchorPoint.x() * frame.width(),
                        frame.y() + m_anchorPoint.y() * frame.height()));
}

void RVLayer::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    setNeedsComposite();
}

void RVLayer::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    setNeedsComposite();
}

void RVLayer::setMasksToBounds(bool on)
{
    if (on == m_masksToBounds)
        return;
    m_masksToBounds = on;
    setNeedsComposite();
}

void RVLayer::setBackgroundColor(const QColor& color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    setNeedsComposite();
}

void RVLayer::setContents(const QImage& image)
{
    if (image.isNull() && m_contents.isNull())
        return;
    m_contents = image;
    setNeedsComposite();
}

void RVLayer::setContentsScale(double scale)
{
    if (scale == m_contentsScale)
        return;
    m_contentsScale = scale;
    setNeedsComposite();
}

void RVLayer::setNearestMagnification(bool nearest)
{
    if (nearest == m_nearestMagnification)
        return;
    m_nearestMagnification = nearest;
    setNeedsComposite();
}

void RVLayer::setMask(std::shared_ptr<RVLayer> mask)
{
    m_mask = std::move(mask);
    setNeedsComposite();
}

void RVLayer::addSublayer(std::shared_ptr<RVLayer> layer)
{
    if (!layer || layer.get() == this)
        return;
    // Detaching first keeps a layer in one list at most; adding one that is already here moves it
    // to the end.
    layer->removeFromSuperlayer();
    layer->m_superlayer = this;
    m_sublayers.push_back(std::move(layer));
    setNeedsComposite();
}

void RVLayer::insertSublayerBelow(std::shared_ptr<RVLayer> layer, const RVLayer* sibling)
{
    if (!layer || layer.get() == this)
        return;
    layer->removeFromSuperlayer();
    // Searched only after the removal, which may shift this very list. A sibling that is not found
    // gives end(), so the layer goes last.
    auto it = std::find_if(m_sublayers.begin(), m_sublayers.end(),
                           [sibling](const auto& sub) { return sub.get() == sibling; });
    layer->m_superlayer = this;
    m_sublayers.insert(it, std::move(layer));
    setNeedsComposite();
}

void RVLayer::removeFromSuperlayer()
{
    RVLayer* parent = m_superlayer;
    if (!parent)
        return;
    // Marked through the parent while the link still stands; afterwards this layer would be its
    // own root. The call to shared_from_this() needs a layer owned by a shared_ptr.
    parent->setNeedsComposite();
    // Keep ourselves alive until the erase is done.
    auto self = shared_from_this();
    auto& subs = parent->m_sublayers;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [this](const auto& sub) { return sub.get() == this; }),
               subs.end());
    m_superlayer = nullptr;
}

bool RVLayer::isInTree(const RVLayer* ancestor) const
{
    for (const RVLayer* l = m_superlayer; l; l = l->m_superlayer)
        if (l == ancestor)
            return true;
    return false;
}

RVLayer* RVLayer::rootLayer()
{
    RVLayer* l = this;
    while (l->m_superlayer)
        l = l->m_superlayer;
    return l;
}

void RVLayer::setNeedsComposite()
{
    RVLayerTransaction::noteChanged(rootLayer()->m_host);
}

void RVLayer::setNeedsDisplay()
{
    setNeedsDisplayInRect(m_bounds);
}

void RVLayer::setNeedsDisplayInRect(const QRectF& rect)
{
    m_needsDisplay = true;
    // Marks grow into one enclosing rectangle: (0, 0, 10, 10) and (50, 50, 10, 10) become (0, 0,
    // 60, 60).
    m_dirtyRect = m_dirtyRect.isNull() ? rect : m_dirtyRect.united(rect);
    setNeedsComposite();
}

void RVLayer::displayIfNeeded()
{
    if (m_needsDisplay)
        display();
}

void RVLayer::display()
{
    // The mark is taken and cleared before redraw(), so one set while drawing survives for the
    // next pass. Without a marked rectangle the whole bounds count.
    m_lastDisplayRect = m_dirtyRect.isNull() ? m_bounds : m_dirtyRect;
    m_needsDisplay = false;
    m_dirtyRect = QRectF();
    redraw();
}

void RVLayer::redraw()
{
    // The size in pixels is rounded: 100.4 by 50 at scale 2 makes 201 by 100. An empty result
    // drops the old contents.
    const QSize pixels((m_bounds.size() * m_contentsScale).toSize());
    if (pixels.isEmpty()) {
        setContents(QImage());
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(m_contentsScale);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is handed on. With bounds from 0 to 50
        // in y, 50 lands on the image's top edge and 0 on its bottom edge.
        QPainter painter(&image);
        // y up, in the layer's bounds.
        painter.translate(0, m_bounds.height());
        painter.scale(1, -1);
        painter.translate(-m_bounds.x(), -m_bounds.y());
        draw(painter);
    }
    setContents(image);
}

void RVLayer::draw(QPainter& painter)
{
    if (m_delegate)
        m_delegate->drawLayer(this, painter);
}

void RVLayer::paint(RVLayerPaintContext& context)
{
    QPainter& p = *context.painter;
    if (m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0)
        p.fillRect(m_bounds, m_backgroundColor);
    if (m_contents.isNull())
        return;
    // Contents rows run top first: flip back so the first row shows at the top (max y).
    p.save();
    p.translate(0, m_bounds.top() + m_bounds.bottom());
    p.scale(1, -1);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !m_nearestMagnification);
    p.drawImage(m_bounds, m_contents);
    p.restore();
}

QTransform RVLayer::transformToSuperlayer() const
{
    // Factors apply from left to right: anchor to 0, transform, then position. Bounds of 100 by 40
    // at (0, 0), a centred anchor and position (60, 40) take (0, 0) to (-50, -20) and on to (10,
    // 20).
    const QPointF a(m_bounds.x() + m_anchorPoint.x() * m_bounds.width(),
                    m_bounds.y() + m_anchorPoint.y() * m_bounds.height());
    return QTransform::fromTranslate(-a.x(), -a.y()) * m_transform
         * QTransform::fromTranslate(m_position.x(), m_position.y());
}

QTransform RVLayer::presentationTransformToSuperlayer() const
{
    const QPointF a(m_bounds.x() + m_anchorPoint.x() * m_bounds.width(),
                    m_bounds.y() + m_anchorPoint.y() * m_bounds.height());
    const QPointF pos = presentationPosition();
    return QTransform::fromTranslate(-a.x(), -a.y()) * presentationTransform()
         * QTransform::fromTranslate(pos.x(), pos.y());
}

QTransform RVLayer::transformToRoot() const
{
    QTransform t;
    // Stops below the root, so the root's own position and transform play no part.
    for (const RVLayer* l = this; l && l->m_superlayer; l = l->m_superlayer)
        t = t * l->transformToSuperlayer();
    return t;
}

QPointF RVLayer::convertPointTo(const QPointF& point, const RVLayer* layer) const
{
    const QPointF inRoot = transformToRoot().map(point);
    // Both layers must share a root; a null layer stands for the root's space. A transform that
    // cannot be inverted, such as a scale of 0, yields the identity as its inverse.
    return layer ? layer->transformToRoot().inverted().map(inRoot) : inRoot;
}

QPointF RVLayer::convertPointFrom(const QPointF& point, const RVLayer* layer) const
{
    const QPointF inRoot = layer ? layer->transformToRoot().map(point) : point;
    return transformToRoot().inverted().map(inRoot);
}

QRectF RVLayer::convertRectTo(const QRectF& rect, const RVLayer* layer) const
{
    const QTransform t = transformToRoot() * (layer ? layer->transformToRoot().inverted() : QTransform());
    return t.mapRect(rect);
}

QRectF RVLayer::convertRectFrom(const QRectF& rect, const RVLayer* layer) const
{
    const QTransform t = (layer ? layer->transformToRoot() : QTransform()) * transformToRoot().inverted();
    return t.mapRect(rect);
}

void RVLayer::addAnimation(std::shared_ptr<RVLayerAnimation> animation, const QString& key)
{
    if (!animation)
        return;
    // The replaced animation hears didStop(false) before the new one is stored.
    removeAnimation(key);
    animation->beginTime = RVScheduler::main().now();
    m_animations[key] = std::move(animation);
    RVLayerAnimationDriver::shared().track(this);
    animationKeysDidChange();
    setNeedsComposite();
}

void RVLayer::removeAnimation(const QString& key)
{
    auto it = m_animations.find(key);
    if (it == m_animations.end())
        return;
    auto animation = it->second;
    // The key may refer into the erased entry, as it does from removeAllAnimations(), so it must
    // not be read after this. The local pointer keeps the animation for its callback, which runs
    // last because it may change the map.
    m_animations.erase(it);
    if (m_animations.empty())
        RVLayerAnimationDriver::shared().untrack(this);
    animationKeysDidChange();
    if (animation->didStop)
        animation->didStop(false);
}

void RVLayer::removeAllAnimations()
{
    while (!m_animations.empty())
        removeAnimation(m_animations.begin()->first);
}

std::vector<QString> RVLayer::animationKeys() const
{
    std::vector<QString> keys;
    for (const auto& [key, animation] : m_animations)
        keys.push_back(key);
    return keys;
}

std::shared_ptr<RVLayerAnimation> RVLayer::animationForKey(const QString& key) const
{
    auto it = m_animations.find(key);
    return it == m_animations.end() ? nullptr : it->second;
}

void RVLayer::finishAnimations(double now)
{
    // Callbacks wait until the map is settled, since they may add or remove animations; once they
    // start, no member is read here again.
    std::vector<std::shared_ptr<RVLayerAnimation>> finished;
    for (auto it = m_animations.begin(); it != m_animations.end();) {
        if (it->second->isFinishedAt(now)) {
            finished.push_back(it->second);
            it = m_animations.erase(it);
        } else {
            ++it;
        }
    }
    if (finished.empty())
        return;
    if (m_animations.empty())
        RVLayerAnimationDriver::shared().untrack(this);
    animationKeysDidChange();
    setNeedsComposite();
    for (auto& animation : finished)
        if (animation->didStop)
            animation->didStop(true);
}

namespace {
template <typename T>
T animated(const std::map<QString, std::shared_ptr<RVLayerAnimation>>& animations, const QString& keyPath, T value)
{
    const double now = RVScheduler::main().now();
    for (const auto& [key, animation] : animations) {
        // The match is on keyPath, not on the map's key. Entries run in key order and each hit
        // replaces the value, so the last key wins; with no running animation the stored value
        // comes back.
        if (animation->keyPath != keyPath || animation->isFinishedAt(now))
            continue;
        if (auto* v = std::get_if<T>(&animation->fromValue); v && animation->toValue.index() == animation->fromValue.index())
            value = std::get<T>(animation->valueAt(now));
    }
    return value;
}
} // namespace

QTransform RVLayer::presentationTransform() const { return animated(m_animations, QStringLiteral("transform"), m_transform); }
QPointF RVLayer::presentationPosition() const { return animated(m_animations, QStringLiteral("position"), m_position); }
double RVLayer::presentationOpacity() const { return animated(m_animations, QStringLiteral("opacity"), m_opacity); }

void SetAnchorPointAdjustingPosition(RVLayer* layer, const QPointF& anchor)
{
    if (!layer)
        return;
    const QSizeF b = layer->bounds().size();
    const QPointF old = layer->anchorPoint();
    // The affine part without translation moves the anchor offset.
    const QTransform t = layer->transform();
    const QTransform m(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
    // Swaps the old anchor's offset for the new one: a layer of 100 by 40, untransformed, at (60,
    // 40), going from anchor (0.5, 0.5) to (0, 0) gets position (60 - 50, 40 - 20) = (10, 20).
    const QPointF position = layer->position() - m.map(QPointF(b.width() * old.x(), b.height() * old.y()))
                           + m.map(QPointF(b.width() * anchor.x(), b.height() * anchor.y()));
    RunNoAnimationBlock([&] {
        layer->setPosition(position);
        layer->setAnchorPoint(anchor);
    });
}

void RVLayer::setCompositingFilter(const QString& filter)
{
    if (filter == m_compositingFilter)
        return;
    m_compositingFilter = filter;
    setNeedsComposite();
}

void RVLayer::setAppliesCompositingFilters(bool on)
{
    if (on == m_appliesCompositingFilters)
        return;
    m_appliesCompositingFilters = on;
    setNeedsComposite();
}
