#pragma once
// The canvas of a document window: shows the renders its delegate hands it in a tree of layers,
// zooms and pans them, and turns pointer, wheel and key input into delegate callbacks. It never
// computes pixels. Layer space is y up with the origin at the bottom left; widget positions are
// converted once, in viewPointFromWidget().
#include "RVImageViewDelegate.h"
#include "RVImageViewWheel.h"
#include "Controllers/RVPreviewViewController/RVPreviewRenderTarget.h"
#include "Layers/RVLayer.h"
#include "RVImageViewLayers/RVCropLayer.h"
#include "RVImageViewLayers/RVCroppedImageLayer.h"
#include "RVImageViewLayers/RVOriginalImageLayer.h"
#include "RVImageViewLayers/RVTransformedImageMaskLayer.h"
#include "RVImageViewLayers/PreviewLayers/RVPreviewLayer.h"

#include "RVClasses/RVTCropDescription.h"

#include "RVServices/Views/RVSMouseEventTrackingView.h"

#include <QPointer>

class QNativeGestureEvent;

#include <memory>
#include <optional>
#include <vector>

class RVImagePrepareCGImageOperation;

class RVImageView : public RVSMouseEventTrackingView,
                    public RVLayerDelegate,
                    public RVPreviewLayerDelegate,
                    public RVPreviewRenderTarget {
    Q_OBJECT
public:
    enum Mode : uint64_t { Idle = 0, Crop = 1, Hand = 2, Draw = 3, Pipette = 4, Vignette = 5, None = 6 };
    enum class AnimationKind { None = 0, Linear = 1, Default = 2 };

    // useOpenGL: the preview and mask layers draw with OpenGL when a 3.2 core context can be made.
    explicit RVImageView(bool useOpenGL = false, QWidget* parent = nullptr);
    ~RVImageView() override;

    void setDelegate(RVImageViewDelegate* delegate) { m_delegate = delegate; }
    RVImageViewDelegate* delegate() const { return m_delegate; }
    bool usesOpenGL() const { return m_usesOpenGL; }

    // Layers
    RVLayer* rootLayer() const { return m_rootLayer.get(); }
    RVLayer* rotatingLayer() const { return m_rotatingLayer.get(); }
    RVCroppedImageLayer* croppedImageLayer() const { return m_croppedImageLayer.get(); }
    RVOriginalImageLayer* originalImageLayer() const { return m_originalImageLayer.get(); }
    RVCropLayer* cropLayer() const { return m_cropLayer.get(); }
    RVPreviewLayerProtocol* previewLayer() const { return m_previewLayer; }
    RVLayer* previewLayerAsLayer() const { return m_previewLayer ? m_previewLayer->asLayer() : nullptr; }

    // Configuration
    void configureForOriginalImageWithSize(QSizeF size);
    // Nothing happens without an image; the crop description (when given) is set first.
    void configureForImage(const RVImagePtr& image, QSizeF size, const RVImagePtr& previewImage,
                           const std::optional<RVTCropDescription>& cropDescription, bool display);
    void configureForImage(const RVImagePtr& image, QSizeF size, const RVImagePtr& previewImage, bool display)
    {
        configureForImage(image, size, previewImage, std::nullopt, display);
    }
    void configureForPreview(const RVImagePtr& image, QSizeF size, uint64_t orientation);
    void setOrientation(uint64_t orientation);
    uint64_t orientation() const { return m_orientation; }
    static QTransform orientationTransform(uint64_t orientation);
    void resetContent();
    RVImagePtr croppedPreview() const { return m_croppedPreview; }

    // Renders
    void setPreviewImage(const RVImagePtr& image, const QRectF& changedRect = QRectF()) override;
    void setPreviewImageOfRegion(const RVImagePtr& image, const QRectF& region) override;
    bool isDraggingImage() const override { return m_dragging && (m_mode == Idle || m_mode == Hand); }
    // The low-resolution render of the cropped image: its bitmap is built off the main thread and
    // shown unless a newer one came meanwhile.
    void setProcessedCroppedLowRes(const RVImagePtr& image) override { setProcessedCroppedLowRes(image, false); }
    // afterTransform: the render of the transformed result, which ends the free-transform preview.
    void setProcessedCroppedLowRes(const RVImagePtr& image, bool afterTransform);
    void setProcessedNotCroppedLowResImage(const RVImagePtr& image) override;
    RVImagePtr processedNotCroppedLowResImage() const { return m_processedNotCroppedLowResImage; }
    RVImagePtr previewImage() const { return m_previewImage; }
    void showPreviewLayer() { showPreviewLayerForceAdjustGeometry(false); }
    void showPreviewLayerForceAdjustGeometry(bool force);
    void hidePreviewLayer();
    bool previewLayerHidden() const;
    void adjustPreviewLayerGeometry(RVLayer* layer);
    // Lays a picture of `pictureSize` pixels into `frame` of the rotating layer.
    void adjustPreviewLayerGeometry(RVLayer* layer, const QRectF& frame, const QSizeF& pictureSize);

    // Quick compare: the before-editing picture in place of the preview.
    void setQuickCompareImage(const RVImagePtr& image);
    RVImagePtr quickCompareImage() const { return m_quickCompareImage; }
    void setCompareVisible(bool visible);
    bool isCompareVisible() const { return m_compareVisible; }
    void showQuickCompareLayer();
    void hideQuickCompareLayer();
    RVPreviewLayer* quickCompareLayer() const { return m_quickCompareLayer.get(); }

    // Mask overlay: the full mask above the previews, a low-resolution one while it is hidden.
    void setShowMask(bool show);
    bool isShowMask() const { return m_showMask; }
    void setMaskPreview(const RVImagePtr& image, const QRectF& changedRect = QRectF());
    void updateLowResMaskPreviewWithImage(const RVImagePtr& image, const QRectF& rect = QRectF());
    void validateMaskPreviewLayerVisibility();
    void hideMaskPreviewLayer();
    void clearMask();
    RVLayer* maskPreviewLayerAsLayer() const { return m_maskPreviewLayer ? m_maskPreviewLayer->asLayer() : nullptr; }
    RVPreviewLayer* lowResMaskPreviewLayer() const { return m_lowResMaskPreviewLayer.get(); }
    void validateCroppedImageLayer();

    // Crop: the overlay's state as a description in pixels of the uncropped image, and back.
    RVTCropDescription cropDescription() const;
    void setCropDescription(const RVTCropDescription& description);
    void performCropValidationsAndDisplay();

    // Free transform: the layer being transformed previewed over the image without it.
    void beginTransformModeForLayer(const RVLayerPtr& layer, const RVImagePtr& transformedPreview,
                                    const RVImagePtr& transformedBackground, const RVImagePtr& transformedMask);
    void endTransformMode();
    RVRestrictedBoundsLayer* transformedImageBackgroundLayer() const { return m_transformedImageBackgroundLayer.get(); }
    RVTransformedImageMaskLayer* transformedImageMaskLayer() const { return m_transformedImageMaskLayer.get(); }
    bool layerUsesCoreImageFilters() const { return m_rootLayer->appliesCompositingFilters(); }
    void setLayerUsesCoreImageFilters(bool on) { m_rootLayer->setAppliesCompositingFilters(on); }

    // What the view shows around a point (view coordinates), `sampleSize` pixels; null outside the
    // visible image.
    QImage lensImageForPoint(QPointF point, QSize sampleSize);

    // Zoom and pan
    double imageScale() const { return m_imageScale; }
    void validateImageScale();
    const std::vector<double>& availableScales();
    void adjustAvailableScales();
    double minScale();
    double maxScale() const;
    bool isFit() const { return m_isFit; }
    bool isZoomInAvailable() const { return m_isZoomInAvailable; }
    bool isZoomOutAvailable() const { return m_isZoomOutAvailable; }
    void zoomIn();
    void zoomOut();
    void zoomToPercentage(double percent);
    void actualSizeShouldBeInCenter(bool center);
    void fitToScreenAnimated(bool animated);
    void fitToContainerAnimated(bool animated);
    void smartZoom();
    void magnifyWithAmount(double amount);
    // Before the window enters or leaves full screen: the visible centre stays in the middle.
    void windowWillChangeState();
    void scale(double factor, bool animated, bool anchorPointInCenter);
    void setTransform(const QTransform& working, AnimationKind kind, const QTransform& start);
    void setPosition(const QPointF& position, AnimationKind kind, const QPointF& start);
    void updateAnchorPointForZoomingShouldBeInCenter(bool center);
    void regionDidChange() { regionDidChangeAdjustPreviewGeometry(false); }
    void regionDidChangeAdjustPreviewGeometry(bool adjust);
    // After a pan that carried the shown render along: asks for the new region's render (as a
    // region change does) and leaves the moved render on screen until it comes.
    void regionDidMoveWithPreview();
    QRectF croppedImageRegion() const override;
    QSizeF croppedImageSize() const override;
    double croppedImageLayerSizeScale() const override { return m_croppedImageLayer->visibleSizeScale(); }
    double croppedImageScale() const;
    QRectF frameForImageVisiblePart() const;
    // Pans by a pointer delta in widget pixels (x right, y down), as one drag step.
    void dragImageBy(QPointF widgetDelta);
    bool navigationEnabled() const { return m_navigationEnabled; }
    void setNavigationEnabled(bool on) { m_navigationEnabled = on; }
    // The wheel or trackpad gesture under way: rest, panning or zooming.
    RVImageViewWheel::MovingState movingState() const { return m_movingState; }

    // Modes, pointer and coordinates
    void setMode(uint64_t mode);
    uint64_t mode() const { return m_mode; }
    uint64_t lastMode() const { return m_lastMode; }
    void setLastMode(uint64_t mode) { m_lastMode = mode; }
    bool isDragging() const { return m_dragging; }
    void setDragging(bool dragging);
    bool moveEnabledBySpacebar() const { return m_moveEnabledBySpacebar; }
    double pressure() const { return m_pressure; }
    void pressureChange(double pressure) { m_pressure = pressure; }
    QCursor cursorForCurrentState();
    // While set, the view leaves the cursor to whoever draws over it (the clone-and-stamp view).
    void setIgnoresInvalidateCursor(bool ignores) { m_ignoresInvalidateCursor = ignores; }
    bool ignoresInvalidateCursor() const { return m_ignoresInvalidateCursor; }
    QRectF currentActionRect();
    // The one conversion from Qt's top-left widget space to the view's bottom-left space.
    QPointF viewPointFromWidget(QPointF widgetPoint) const;
    QPointF widgetPointFromView(QPointF viewPoint) const;
    QPointF transformPointToCroppedImageCoordinateSystem(QPointF viewPoint) const;
    QPointF transformPointFromCroppedImageCoordinateSystem(QPointF imagePoint) const;
    // A view point as a fraction of the cropped image (0..1 on both axes, origin bottom left).
    QPointF relativeCroppedImagePoint(QPointF viewPoint) const;

    // Sync view (the compare canvas follows the one the user touches).
    void setSyncView(RVImageView* view);
    RVImageView* syncView() const { return m_syncView; }
    void becomeSendingSyncView();
    void sendSyncEvent();
    bool sendingSyncEvents() const { return m_sendingSyncEvents; }

    // RVLayerDelegate, RVPreviewLayerDelegate
    void drawLayer(RVLayer* layer, QPainter& painter) override;
    bool previewLayerShoulApplyMagnificationFilterNearest(RVLayer* layer) override { return m_imageScale > 1; }

protected:
    void commonInit() override {}
    void leftMouseDown(QMouseEvent* event) override;
    void leftMouseDragged(QMouseEvent* event) override;
    void leftMouseUp(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // In crop mode a move without a button tracks the crop side under the pointer.
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Touchpad gestures: pinch, two-finger double tap, and their end.
    bool nativeGestureEvent(QNativeGestureEvent* event);
    void layoutLayers();
    void rotatingBoundsDidChange(const QRectF& oldBounds, const QRectF& newBounds);
    void setImageScale(double scale);
    void validateZoomAvailability();
    void animationDidStop();
    double contentsScale() const;
    void invalidateCursor();
    void setIsFitAlsoOnSync(bool fit);
    void insertOverlay(const std::shared_ptr<RVLayer>& layer);
    void showCropLayer(bool show);
    void setLowResMaskVisible(bool visible);
    QPointF pointerInRotatingLayer() const;
    QPointF rotatingPointFromWidget(QPointF widgetPoint) const;
    void updateCropSideAt(QPointF rotatingPoint);
    void cropMouseDown(QPointF rotatingPoint);
    void cropMouseDragged(QPointF rotatingPoint);
    void cropMouseUp(QPointF rotatingPoint);
    QCursor cropCursor() const;
    bool isSpaceBar(QKeyEvent* event, bool* mouseInside) const;

    RVImageViewDelegate* m_delegate = nullptr;
    bool m_usesOpenGL = false;
    QWidget* m_surface = nullptr;
    bool m_pictureWasPainted = false;
    std::shared_ptr<RVLayer> m_rootLayer;
    std::shared_ptr<RVLayer> m_rotatingLayer;
    std::shared_ptr<RVOriginalImageLayer> m_originalImageLayer;
    std::shared_ptr<RVCroppedImageLayer> m_croppedImageLayer;
    std::shared_ptr<RVCropLayer> m_cropLayer;
    std::shared_ptr<RVRestrictedBoundsLayer> m_transformedImageBackgroundLayer;
    std::shared_ptr<RVTransformedImageMaskLayer> m_transformedImageMaskLayer;
    std::shared_ptr<RVLayer> m_previewLayerHolder;   // owns the preview layer
    RVPreviewLayerProtocol* m_previewLayer = nullptr;

    std::shared_ptr<RVPreviewLayer> m_quickCompareLayer;
    std::shared_ptr<RVLayer> m_maskPreviewLayerHolder;
    RVPreviewLayerProtocol* m_maskPreviewLayer = nullptr;
    std::shared_ptr<RVPreviewLayer> m_lowResMaskPreviewLayer;
    std::shared_ptr<RVImagePrepareCGImageOperation> m_quickCompareOperation;

    RVImagePtr m_previewImage;
    RVImagePtr m_quickCompareImage;
    RVImagePtr m_maskPreview;
    RVImagePtr m_lowResMaskPreview;
    bool m_compareVisible = false;
    bool m_showMask = false;
    RVImagePtr m_croppedPreview;
    RVImagePtr m_processedNotCroppedLowResImage;
    std::shared_ptr<RVImagePrepareCGImageOperation> m_croppedLowResOperation;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    uint64_t m_mode = Idle;
    uint64_t m_lastMode = Idle;
    QPointer<RVImageView> m_syncView;
    bool m_sendingSyncEvents = false;
    bool m_moveEnabledBySpacebar = false;
    double m_pressure = 1.0;
    RVImageViewWheel::MovingState m_movingState = RVImageViewWheel::MovingState::Idle;
    // Where a gesture happens, in widget pixels, while its zoom anchors there (else the pointer).
    std::optional<QPointF> m_gesturePoint;
    QPointer<QWidget> m_watchedWindow;   // the window whose full-screen changes the view follows
    bool m_navigationEnabled = true;
    bool m_ignoresInvalidateCursor = false;
    bool m_isFit = false;
    bool m_isZoomInAvailable = false;
    bool m_isZoomOutAvailable = false;
    bool m_dragging = false;
    bool m_overlaysMoved = false;   // the shown render was carried along by a pan
    bool m_observing = true;
    std::vector<double> m_availableScales;
    double m_imageScale = 0;
    uint64_t m_orientation = 1;
    QPointF m_lastDragPoint;
    QPointF m_pressPoint;
    // The press was a tuning click (the vignette's centre), whose mode may end before the release:
    // that release is no click of the mode that follows.
    bool m_pressWasTuningClick = false;
    std::optional<QCursor> m_cachedDragCursor;
};
