#pragma once
// The clone and stamp tool's working processor: strokes copy pixels from the clone point's offset.
// Points are pixels of the cropped image as the canvas shows it (origin bottom left).
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointF>

#include <functional>

class RVCloneAndStampProcessorProtocol {
public:
    virtual ~RVCloneAndStampProcessorProtocol() = default;
    virtual void setClonePoint(QPointF point) = 0;
    virtual QPointF clonePoint() const = 0;
    virtual void setBrushRadius(double radius) = 0;    // pixels of the cropped image
    virtual double brushRadius() const = 0;
    // The brush's edge and strength for the next stroke, in percent (0: a hard edge, resp. nothing).
    virtual void setSoftness(double percent) = 0;
    virtual void setOpacity(double percent) = 0;
    virtual void beginStroke(QPointF stampPoint, double pressure) = 0;
    virtual void drawToPoint(QPointF point, double pressure) = 0;
    virtual void endStroke() = 0;
    virtual bool hasStrokes() const = 0;
    // Nothing painted yet: an apply has nothing to add.
    virtual bool enoughChangesForApply() const { return hasStrokes(); }
    virtual void cancelPreview() = 0;
    virtual RVImageProcessorPtr processor() const = 0;
    // A layer, not yet in any processor, holding the painted clone; null when nothing was painted.
    // The completion runs on the main thread.
    virtual void createResultingLayerWithCompletion(std::function<void(RVLayerPtr)> completion) = 0;
};
