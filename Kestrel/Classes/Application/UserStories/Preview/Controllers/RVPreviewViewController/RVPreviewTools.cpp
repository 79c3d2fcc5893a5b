#include "RVPreviewTools.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

bool RVPreviewTools::isMaskStrokeInProgress(const RVLayerPtr& layer)
{
    return m_brush && layer && m_brush->layer() == layer && (m_brush->strokeInProgress() || m_painted);
}

void RVPreviewTools::createBrushController(const RVLayerPtr& layer)
{
    if (m_brush && m_brush->layer() == layer)
        return;
    m_brush = layer ? std::make_unique<RVMaskBrushController>(layer) : nullptr;
    m_painted = false;
}

void RVPreviewTools::finishDrawing(const RVImageProcessorPtr&)
{
    if (m_brush)
        m_brush->endStroke();
    m_brush.reset();
    m_painted = false;
}

RVMaskBrushController* RVPreviewTools::brushController()
{
    if (m_brush && !m_brush->layer())
        m_brush.reset();
    if (m_brush && m_brush->strokeInProgress())
        m_painted = true;
    return m_brush.get();
}
