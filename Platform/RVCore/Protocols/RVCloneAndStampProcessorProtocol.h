#pragma once
// The clone and stamp tool's working processor: strokes copy pixels from the clone point's offset.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointF>

class RVCloneAndStampProcessorProtocol {
public:
    virtual ~RVCloneAndStampProcessorProtocol() = default;
    virtual void setClonePoint(QPointF point) = 0;     // image pixels
    virtual QPointF clonePoint() const = 0;
    virtual void setBrushRadius(double radius) = 0;
    virtual double brushRadius() const = 0;
    virtual void beginStroke(QPointF stampPoint, double pressure) = 0;
    virtual void drawToPoint(QPointF point, double pressure) = 0;
    virtual void endStroke() = 0;
    virtual bool hasStrokes() const = 0;
    virtual void cancelPreview() = 0;
    virtual RVImageProcessorPtr processor() const = 0;
};
