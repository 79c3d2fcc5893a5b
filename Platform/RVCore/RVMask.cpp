/*
 * Holds one layer's mask and tells the engine and the history about each change. The setters drop
 * values that change nothing, store the rest and end in changed(). Operations on the pixels make a
 * new buffer and pass it to setBuffer(), so they share its checks and its notification. A null
 * buffer means the layer applies everywhere. rendered() derives what the engine takes from the
 * buffer, the inverted flag, feather and density.
 */
#include "RVCore/RVMask.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVEnginePost.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kFeatherShareOfShorterSide = 0.05;   // at feather 100
}

QSize RVMask::size() const
{
    return m_buffer ? QSize(m_buffer->width(), m_buffer->height()) : QSize();
}

QSize RVMask::targetSize() const
{
    if (m_owner && m_owner->processor()) {
        const QSizeF s = m_owner->processor()->imageSize();
        if (!s.isEmpty())
            return s.toSize();
    }
    return size();
}

void RVMask::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed(RVLayerMaskDidChangeEnabledStateNotification);
}

void RVMask::setInverted(bool inverted)
{
    if (inverted == m_inverted)
        return;
    m_inverted = inverted;
    changed(kRVLayerMaskDidChangeNotification);
}

// Null is accepted and removes the mask. Buffers are compared by pointer: equal pixels in another
// buffer still count as a change.
void RVMask::setBuffer(std::shared_ptr<const vesk::MaskBuffer> buffer)
{
    if (buffer && buffer->isEmpty())
        return;   // a mask without pixels would apply nowhere and draw nothing
    if (buffer == m_buffer)
        return;
    m_buffer = std::move(buffer);
    changed(kRVLayerMaskDidChangeNotification);
}

// Does nothing while no size is known, that is with neither a processor image nor a buffer.
void RVMask::fill(unsigned char value)
{
    const QSize s = targetSize();
    if (s.isEmpty())
        return;
    setBuffer(vesk::makeMask(s.width(), s.height(), value));
}

void RVMask::clear()
{
    setBuffer(nullptr);
}

void RVMask::invert()
{
    if (!m_buffer) {
        fill(0);   // "everywhere" inverted is "nowhere"
        return;
    }
    setBuffer(vesk::invertMask(*m_buffer));
}

// Buffers of different sizes are not scaled to fit; the mask then stays as it was.
void RVMask::unionMask(const RVMaskBufferPtr& other)
{
    if (!other)
        return;
    if (!m_buffer) {
        setBuffer(other);
        return;
    }
    if (other->width() != m_buffer->width() || other->height() != m_buffer->height())
        return;
    setBuffer(vesk::unionMask(*m_buffer, *other));
}

// 130 becomes 100 and -5 becomes 0. The setters pass their current value as the fallback, so NaN
// or infinity ends as "no change" and posts nothing.
double RVMask::clampedValue(double value, double fallback)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : fallback;
}

void RVMask::setDensity(double density)
{
    density = clampedValue(density, m_density);
    if (density == m_density)
        return;
    m_density = density;
    changed(kRVLayerMaskDidChangeNotification);
}

void RVMask::setFeather(double feather)
{
    feather = clampedValue(feather, m_feather);
    if (feather == m_feather)
        return;
    m_feather = feather;
    changed(kRVLayerMaskDidChangeNotification);
}

// Feather 50 on a 4000 x 3000 mask gives 0.5 * 0.05 * 3000 = 75 pixels.
double RVMask::featherRadiusPixels(double feather, QSize size)
{
    if (size.isEmpty())
        return 0;
    return feather / 100 * kFeatherShareOfShorterSide * std::min(size.width(), size.height());
}

RVMask::Rendered RVMask::rendered() const
{
    if (!m_buffer || (m_density == kDefaultDensity && m_feather == kDefaultFeather))
        return {m_buffer, m_inverted};
    // The cache holds on to its source buffer, so a new buffer cannot turn up at the same address
    // and match by accident. The flag is returned as false because the inversion is already in the
    // pixels; passing m_inverted would invert twice.
    const RenderedCache& c = m_cache;
    if (c.result && c.source == m_buffer && c.inverted == m_inverted && c.density == m_density && c.feather == m_feather)
        return {c.result, false};
    // Inverted first, so density caps what the layer applies rather than what it leaves out.
    RVMaskBufferPtr mask = m_inverted ? vesk::invertMask(*m_buffer) : m_buffer;
    const double radius = featherRadiusPixels(m_feather, size());
    if (radius > 0)
        mask = vesk::featherMask(*mask, radius);
    if (m_density != kDefaultDensity)
        mask = vesk::maskWithDensity(*mask, m_density / 100);
    m_cache = {m_buffer, m_inverted, m_density, m_feather, mask};
    return {mask, false};
}

// Call it after the new value is stored, since it notifies first and then records the step.
// Without an owner the processor is null.
void RVMask::changed(const QString& notification)
{
    auto* processor = m_owner ? m_owner->processor() : nullptr;
    RVEnginePost::post(notification, static_cast<const RVMaskProtocol*>(this), processor);
    RVEnginePost::recordChange(processor, RVEnginePost::stepName(m_owner, QStringLiteral("Mask")));
}
