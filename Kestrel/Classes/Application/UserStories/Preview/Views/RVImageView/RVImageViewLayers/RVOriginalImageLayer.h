#pragma once
// The uncropped image of crop mode: scaled to fit with 40-point margins, centred on the crop
// rectangle's centre and turned under the upright crop frame.
#include "RVRestrictedBoundsLayer.h"

#include "Service/Settings/RVCropRules.h"

class RVCropLayer;

class RVOriginalImageLayer : public RVTiledLayer {
public:
    double fitScale() const;
    static QSizeF minCropSize() { return RVCropRules::minCropSize(); }
    // relativeRect: the crop rectangle in unit coordinates of the image; rotation in radians.
    void validatePositioningWithCrop(const QRectF& relativeRect, double rotation);
    void validatePositioningWithCropLayer(const RVCropLayer& cropLayer);
};
