#pragma once
// What the image view tells and asks the preview controller. Every method is optional: the
// defaults do nothing; the questions the view asks before relying on them answer nullopt when the
// delegate does not answer them.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVClasses/RVTCropDescription.h"

#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <optional>

class RVImageView;
class QInputEvent;

class RVImageViewDelegate {
public:
    virtual ~RVImageViewDelegate() = default;

    virtual void imageViewDidUpdateRegion(RVImageView*, const QRectF& region, double scale) {}
    virtual void imageViewDidReceiveRightClick(RVImageView*, QInputEvent*, bool insidePreview) {}
    virtual void imageViewDidDrawAtRelatedPoint(RVImageView*, QPointF point, double pressure, bool pressureSensitiveStroke) {}
    virtual void imageViewDidBeginDrawing(RVImageView*) {}
    // A pen touched the view, before the stroke it begins: its eraser end or its tip.
    virtual void imageViewDidPressTabletTool(RVImageView*, bool eraserEnd) {}
    virtual void imageViewDidEndDrawing(RVImageView*) {}
    virtual void imageViewDidPipetClickAtPoint(RVImageView*, QPointF point) {}
    virtual void imageViewDidVignetteClick(RVImageView*, QPointF postCropOffset, QPointF preCropOffset) {}
    virtual void imageViewDidChangePipetMode(RVImageView*, bool showLens) {}
    virtual void imageViewDidEndAnimation(RVImageView*) {}
    virtual void imageViewWillChangeZoom(RVImageView*) {}
    virtual RVImagePtr imageViewTileForRect(RVImageView*, const QRectF& rect, QSizeF size, bool originalSource) { return nullptr; }
    virtual RVImagePtr originalPreviewImageForImageView(RVImageView*) { return nullptr; }
    virtual QCursor cursorForDrawingInImageView(RVImageView*) { return Qt::ArrowCursor; }
    virtual QCursor cursorForIdleModeInImageView(RVImageView*) { return Qt::ArrowCursor; }
    virtual double brushRadiusForDrawingInImageView(RVImageView*) { return 0; }
    virtual bool isImageViewActionRectEqualToImage(RVImageView*) { return false; }
    virtual std::optional<bool> imageViewShouldResetImageScale(RVImageView*) { return std::nullopt; }
    virtual void imageViewDidChangeImageScale(RVImageView*, double scale) {}
    virtual bool isDrawingOnImageView(RVImageView*) { return false; }
    virtual uint64_t imageViewCurrentMode(RVImageView*) { return 0; }
    virtual bool isImageViewPassMouseEvent(RVImageView*) { return false; }
    // Double clicks reach the delegate only when it answers true here.
    virtual bool answersDidEventDoubleClick() const { return false; }
    virtual void imageViewDidEventDoubleClick(RVImageView*, QInputEvent*) {}
    virtual void imageViewDidEventSpaceBar(RVImageView*, QInputEvent*) {}
    virtual void imageViewDidScrollWheelUp(RVImageView*, bool up) {}
    virtual void imageViewDidPassScrollWheel(RVImageView*, QInputEvent*) {}
    virtual bool imageViewShouldNavigateWithSpaceBar(RVImageView*) { return true; }
    virtual std::optional<bool> imageViewShouldSmartZoomOnClick(RVImageView*) { return std::nullopt; }
    // Whether zooming is enabled in the window's mode (the UI rules of the zoom-in command).
    virtual bool isZoomEnabledInImageView(RVImageView*) { return true; }
    // A new crop of the overlay; true when accepted.
    virtual bool imageViewDidModifyCropDescription(RVImageView*, const RVTCropDescription&) { return false; }
};
