#pragma once
// Clone and stamp on a working copy: each stroke paints the mask of a clone layer that shows the
// image shifted from the clone point to where the stroke began.
#include "RVCore/Protocols/RVCloneAndStampProcessorProtocol.h"

#include "RVCore/RVVeskIncludes.h"

class RVImageProcessor;

class RVCloneAndStampProcessor final : public RVCloneAndStampProcessorProtocol {
public:
    explicit RVCloneAndStampProcessor(std::shared_ptr<RVImageProcessor> workingCopy);

    void setClonePoint(QPointF point) override { m_clonePoint = point; }
    QPointF clonePoint() const override { return m_clonePoint; }
    void setBrushRadius(double radius) override { m_radius = radius > 0 ? radius : m_radius; }
    double brushRadius() const override { return m_radius; }
    void beginStroke(QPointF stampPoint, double pressure) override;
    void drawToPoint(QPointF point, double pressure) override;
    void endStroke() override;
    bool hasStrokes() const override { return m_strokes > 0; }
    void cancelPreview() override;
    RVImageProcessorPtr processor() const override;

private:
    std::shared_ptr<RVImageProcessor> m_copy;
    RVLayerPtr m_layer;
    QPointF m_clonePoint;
    double m_radius = 50;   // image pixels
    vesk::BrushStroke m_stroke;
    bool m_inStroke = false;
    int m_strokes = 0;
};
