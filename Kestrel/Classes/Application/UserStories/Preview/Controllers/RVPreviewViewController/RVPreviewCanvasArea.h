#pragma once
// Where an area of the canvas lies on the image, so that the on-canvas controls give the filters
// positions on the whole image whatever the zoom, the pan and the crop.
#include "RVPreviewCanvasMath.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>

class QWidget;
class RVImageView;

// Where the cropped picture's region starts on the image of `processor`: the canvas asks for regions
// of the cropped picture, the processor renders regions of the whole (oriented) image.
QPointF RVCroppedPictureOrigin(const RVImageProcessorPtr& processor);

// Pixels of the cropped picture that the canvas shows (y up) to pixels of the oriented image (y up)
// of `working`, through its crop and the crop's turn: the frame the engine renders. Nothing
// without an image.
std::optional<QTransform> RVCroppedPictureOnImage(const RVImageProcessorPtr& working);

// Pixels of `area` (a rectangle of the canvas in its view coordinates, y up), counted from the
// area's bottom left corner, to pixels of the oriented image (y up). Nothing without an image or
// for an empty area.
std::optional<RVCanvasControlPlacement> RVCanvasAreaOnImage(const RVImageView* canvas, const QRectF& area,
                                                            const RVImageProcessorPtr& working);
// The same for a control widget laid over the canvas (a child of it, in the canvas's widget
// coordinates, y down).
std::optional<RVCanvasControlPlacement> RVCanvasWidgetOnImage(const RVImageView* canvas, const QWidget* control,
                                                              const RVImageProcessorPtr& working);
