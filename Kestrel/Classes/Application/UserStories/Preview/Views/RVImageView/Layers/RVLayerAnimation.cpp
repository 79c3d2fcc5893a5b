/*
 * Interpolates a value between two endpoints over time and keeps animating layers redrawn.
 * Tracking a layer arms a one-shot timer; each tick asks the tracked layers to composite, finishes
 * what is due at one shared time, then arms the next tick until no layer is left. The driver holds
 * plain pointers, so a layer must be untracked before it is destroyed.
 */
#include "RVLayerAnimation.h"

#include "RVLayer.h"

#include "RVFoundation/RVScheduler.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<RVLayerAnimation> RVLayerAnimation::basic(const QString& keyPath, RVAnimatedValue from,
                                                          RVAnimatedValue to)
{
    auto animation = std::make_shared<RVLayerAnimation>();
    animation->keyPath = keyPath;
    animation->fromValue = std::move(from);
    animation->toValue = std::move(to);
    return animation;
}

double RVLayerAnimation::progressAt(double now) const
{
    // Avoids dividing by zero: an animation without length is at its end value from the start.
    if (duration <= 0)
        return 1.0;
    // Begun at 10 with duration 0.2, time 10.05 gives t = 0.25, which eases to 0.15625.
    const double t = std::clamp((now - beginTime) / duration, 0.0, 1.0);
    if (timing == RVAnimationTiming::Linear)
        return t;
    return t * t * (3.0 - 2.0 * t);   // smooth in and out
}

namespace {
QTransform mix(const QTransform& a, const QTransform& b, double t)
{
    // Entries are mixed one by one, not as angles: halfway between 0 and 180 degrees the linear
    // part is all zero.
    auto m = [t](double x, double y) { return x + (y - x) * t; };
    return QTransform(m(a.m11(), b.m11()), m(a.m12(), b.m12()), m(a.m13(), b.m13()),
                      m(a.m21(), b.m21()), m(a.m22(), b.m22()), m(a.m23(), b.m23()),
                      m(a.m31(), b.m31()), m(a.m32(), b.m32()), m(a.m33(), b.m33()));
}
} // namespace

RVAnimatedValue RVLayerAnimation::valueAt(double now) const
{
    const double t = progressAt(now);
    // Two kinds of value have no midpoint, so the end value applies at once; this also keeps
    // std::get below from throwing.
    if (fromValue.index() != toValue.index())
        return toValue;
    if (auto* from = std::get_if<QTransform>(&fromValue))
        return mix(*from, std::get<QTransform>(toValue), t);
    if (auto* from = std::get_if<QPointF>(&fromValue))
        return *from + (std::get<QPointF>(toValue) - *from) * t;
    const double from = std::get<double>(fromValue);
    return from + (std::get<double>(toValue) - from) * t;
}

RVLayerAnimationDriver& RVLayerAnimationDriver::shared()
{
    static RVLayerAnimationDriver driver;
    return driver;
}

void RVLayerAnimationDriver::track(RVLayer* layer)
{
    if (std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
        m_layers.push_back(layer);
    schedule();
}

void RVLayerAnimationDriver::untrack(RVLayer* layer)
{
    m_layers.erase(std::remove(m_layers.begin(), m_layers.end(), layer), m_layers.end());
}

void RVLayerAnimationDriver::schedule()
{
    if (m_token != 0 || m_layers.empty())
        return;
    m_token = RVScheduler::main().after(1.0 / 60.0, [this] {
        // Cleared before the tick, or schedule() at its end would take this spent call for a
        // pending one.
        m_token = 0;
        tick();
    });
}

void RVLayerAnimationDriver::tick()
{
    const double now = RVScheduler::main().now();
    // Finishing may add or remove animations (and layers): work on a copy.
    const auto layers = m_layers;
    for (RVLayer* layer : layers) {
        // An earlier layer's callback may have untracked this one, so its pointer is checked
        // before use.
        if (std::find(m_layers.begin(), m_layers.end(), layer) == m_layers.end())
            continue;
        layer->setNeedsComposite();
        layer->finishAnimations(now);
    }
    schedule();
}
