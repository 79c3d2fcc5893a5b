#pragma once
// Where an area of the canvas lies on the image, so that the on-canvas controls give the filters
// positions on the whole image whatever the zoom, the pan and the crop.
#include "RVPreviewCanvasMath.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QRectF>

#include <optional>

class QWidget;
class RVImageView;

// Pixels of `area` (a rectangle of the canvas in its view coordinates, y up), counted from the
// area's bottom left corner, to pixels of the oriented image (y up). Nothing without an image or
// for an empty area.
std::optional<RVCanvasControlPlacement> RVCanvasAreaOnImage(const RVImageView* canvas, const QRectF& area,
                                                            const RVImageProcessorPtr& working);
// The same for a control widget laid over the canvas (a child of it, in the canvas's widget
// coordinates, y down).
std::optional<RVCanvasControlPlacement> RVCanvasWidgetOnImage(const RVImageView* canvas, const QWidget* control,
                                                              const RVImageProcessorPtr& working);
