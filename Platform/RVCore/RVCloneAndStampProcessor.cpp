#include "RVCore/RVCloneAndStampProcessor.h"

#include "RVCore/RVImageProcessor.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <algorithm>

RVCloneAndStampProcessor::RVCloneAndStampProcessor(std::shared_ptr<RVImageProcessor> workingCopy)
    : m_copy(std::move(workingCopy))
{
}

RVImageProcessorPtr RVCloneAndStampProcessor::processor() const { return m_copy; }

void RVCloneAndStampProcessor::beginStroke(QPointF stampPoint, double pressure)
{
    const QSizeF size = m_copy->imageSize();
    if (size.isEmpty())
        return;
    if (!m_layer) {
        m_layer = m_copy->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("CloneStampAdjustmentLayer"),
                                                                              m_copy->activeLayer().get());
        if (!m_layer || !m_copy->activeLayer())
            return;
        m_copy->activeLayer()->addLayer(m_layer);
        m_layer->mask()->fill(0);
    }
    // The offset is fixed by the first stroke's start, as the tool shows it.
    if (m_strokes == 0)
        for (const auto& e : m_layer->effects()) {
            if (auto p = e->parameterWithIdentifier(QStringLiteral("OffsetX")))
                p->setValue(stampPoint.x() - m_clonePoint.x());
            if (auto p = e->parameterWithIdentifier(QStringLiteral("OffsetY")))
                p->setValue(stampPoint.y() - m_clonePoint.y());
        }
    m_stroke = {};
    m_stroke.radius = m_radius / std::min(size.width(), size.height());
    m_inStroke = true;
    drawToPoint(stampPoint, pressure);
}

void RVCloneAndStampProcessor::drawToPoint(QPointF point, double pressure)
{
    if (!m_inStroke)
        return;
    const QSizeF size = m_copy->imageSize();
    m_stroke.points.push_back({point.x() / size.width(), point.y() / size.height(), std::clamp(pressure, 0.0, 1.0)});
}

void RVCloneAndStampProcessor::endStroke()
{
    if (!m_inStroke || !m_layer)
        return;
    m_inStroke = false;
    if (auto buffer = m_layer->mask()->buffer()) {
        m_layer->mask()->setBuffer(vesk::paintStroke(*buffer, m_stroke));
        ++m_strokes;
    }
}

void RVCloneAndStampProcessor::cancelPreview()
{
    if (m_layer && m_copy->activeLayer())
        m_copy->activeLayer()->removeLayer(m_layer);
    m_layer.reset();
    m_strokes = 0;
    m_inStroke = false;
}
