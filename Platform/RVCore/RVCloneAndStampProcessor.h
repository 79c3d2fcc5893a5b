#pragma once
// Clone and stamp on a working copy: each stroke paints the mask of a clone layer that shows the
// image shifted from the clone point to where the first stroke began. A stroke is one step of the
// copy's history; the clone layer is looked up in the copy at every use, so that an undo or redo
// of the copy's steps is what the next stroke and the result start from.
#include "RVCore/Protocols/RVCloneAndStampProcessorProtocol.h"

#include "RVCore/RVVeskIncludes.h"

#include <algorithm>
#include <cmath>

class RVImageProcessor;

class RVCloneAndStampProcessor final : public RVCloneAndStampProcessorProtocol {
public:
    explicit RVCloneAndStampProcessor(std::shared_ptr<RVImageProcessor> workingCopy);

    // Kept inside the cropped image; a point that is not a number is ignored.
    void setClonePoint(QPointF point) override;
    QPointF clonePoint() const override { return m_clonePoint; }
    void setBrushRadius(double radius) override { m_radius = radius > 0 ? radius : m_radius; }
    double brushRadius() const override { return m_radius; }
    // Kept within 0 to 100; a value that is not a number is ignored.
    void setSoftness(double percent) override { m_softness = clampedPercent(percent, m_softness); }
    void setOpacity(double percent) override { m_opacity = clampedPercent(percent, m_opacity); }
    void beginStroke(QPointF stampPoint, double pressure) override;
    void drawToPoint(QPointF point, double pressure) override;
    void endStroke() override;
    // The first stroke adds the clone layer: with it gone (undone) nothing is painted.
    bool hasStrokes() const override { return cloneLayer() != nullptr; }
    void cancelPreview() override;
    RVImageProcessorPtr processor() const override;
    void createResultingLayerWithCompletion(std::function<void(RVLayerPtr)> completion) override;

    // A point of the cropped image (pixels, origin bottom left) relative to the upright source
    // (0..1, origin top left), where masks and offsets lie.
    QPointF uprightRelativePoint(QPointF croppedPoint) const;

private:
    static double clampedPercent(double value, double old) { return std::isnan(value) ? old : std::clamp(value, 0.0, 100.0); }

    // The copy's clone layer, among the active layer's filters; null before the first stroke.
    RVLayerPtr cloneLayer() const;
    RVLayerPtr addCloneLayer();

    std::shared_ptr<RVImageProcessor> m_copy;
    QString m_layerUUID;
    QPointF m_offset;   // of the clone layer a first stroke adds
    QPointF m_clonePoint;
    double m_radius = 50;
    double m_softness = 100, m_opacity = 100;
    vesk::BrushStroke m_stroke;
    bool m_inStroke = false;
};
