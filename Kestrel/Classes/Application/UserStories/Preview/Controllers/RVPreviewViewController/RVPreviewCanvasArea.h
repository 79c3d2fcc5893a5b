#pragma once
// Where an area of the canvas lies on the image, so that the on-canvas controls give the filters
// positions on the whole image whatever the zoom, the pan and the crop.
#include "RVPreviewCanvasMath.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QRectF>

#include <optional>

class RVImageView;

// Pixels of `area` (a rectangle of the canvas in its view coordinates, y up), counted from the
// area's bottom left corner, to pixels of the oriented image (y up). Nothing without an image or
// for an empty area.
std::optional<RVCanvasControlPlacement> RVCanvasAreaOnImage(const RVImageView* canvas, const QRectF& area,
                                                            const RVImageProcessorPtr& working);
