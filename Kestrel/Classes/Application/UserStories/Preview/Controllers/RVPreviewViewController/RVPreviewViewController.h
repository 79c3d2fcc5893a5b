#pragma once
// The canvas controller of one document window: owns the main and compare image views, follows the
// working processor of the window's application state, asks the engine for renders through its
// renderer, and hands each step of the window's mode transitions, and each pointer stroke, to the
// canvas tool of the mode (Controllers/Tools), which may hold a step while it waits for a picture
// or its working copy.
#include "RVObserverSet.h"
#include "RVPreviewBrushStroke.h"
#include "RVPreviewCanvasControlsProtocol.h"
#include "RVPreviewRenderer.h"
#include "RVPreviewToolsProtocol.h"

#include "RVImageView.h"
#include "Views/RVBackgroundColorSelectionMenu/RVBackgroundColorSelectionMenu.h"

#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QPointer>

#include <map>
#include <memory>

class RVAppStateProtocol;
class RVCanvasTool;
class RVDocumentProtocol;
class RVWindowDocumentProtocol;
class RVTransitHold;

class RVPreviewViewController : public RVViewController,
                                public RVPreviewProtocol,
                                public RVImageViewDelegate,
                                public RVColorSelectionMenuDelegate {
    Q_OBJECT
public:
    explicit RVPreviewViewController(QObject* parent = nullptr);
    ~RVPreviewViewController() override;

    // Binding to the document.
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& model) override;
    RVNotificationObserverList notificationObserversForMainModel() override;
    QWidget* contentView() override { return view(); }
    void setTools(std::shared_ptr<RVPreviewToolsProtocol> tools) { m_tools = std::move(tools); }
    void setCanvasControls(std::shared_ptr<RVPreviewCanvasControlsProtocol> controls);

    // RVPreviewProtocol
    void magnifyWithAmount(double amount) { imageView()->magnifyWithAmount(amount); }

    RVImageView* imageView();
    RVImageView* compareImageView();
    RVPreviewRenderer& renderer() { return *m_renderer; }

    // Processors.
    RVImageProcessorPtr workingProcessor() const { return m_renderer->workingProcessor(); }
    void setWorkingProcessor(const RVImageProcessorPtr& processor);
    void configureWithProcessor(const RVImageProcessorPtr& processor);
    std::shared_ptr<RVCloneAndStampProcessorProtocol> cloneAndStampProcessor() const { return m_cloneAndStampProcessor; }
    void setCloneAndStampProcessor(const std::shared_ptr<RVCloneAndStampProcessorProtocol>& processor);
    void observeNotificationsFromImageProcessor(const RVImageProcessorPtr& processor);
    void stopObservingNotificationsFromImageProcessor(const RVImageProcessorPtr& processor);
    RVImagePtr savedCroppedBackground() const { return m_savedCroppedBackground; }
    RVImagePtr notCroppedLowResImage() const { return m_notCroppedLowResImage; }
    RVImagePtr comparePreviewImage() const { return m_comparePreviewImage; }
    // The unedited render of the visible region: the quick-compare picture and, while the split
    // compare shows, the before view's. A null image (a render that did not bring one) keeps it.
    void setComparePreviewImage(const RVImagePtr& image);

    // Mode transitions.
    void appTransitStart(const RVNotification& notification);
    void appTransitPreEscape(const RVNotification& notification);
    void appTransitPostEscape(const RVNotification&) {}
    void appTransitPreEnter(const RVNotification& notification);
    void appTransitPostEnter(const RVNotification& notification);
    void appTransitEnd(const RVNotification& notification);
    void transformModeConfigurationDidFinish(const RVNotification& notification);
    uint64_t segmentMode() const { return m_segmentMode; }
    bool transformModeConfigured() const { return m_transformModeConfigured; }
    RVLayerPtr transformLayer() const { return m_transformLayer; }
    RVPreviewTransformSettingsProtocol* transformSettings() const { return m_tools ? m_tools->transformSettings() : nullptr; }
    QTransform affineTransform() const { return m_affineTransform; }
    QSizeF transformImageSize() const { return m_transformImageSize; }
    QSizeF canvasSize() const { return m_canvasSize; }
    // The working copy of the kind's tool while its mode lasts.
    RVToolConfiguratorProtocol* configurator(RVToolConfiguratorKind kind) const;
    // On entering a mask tool: it paints the active layer, or the mask of one of that layer's
    // filters when one was chosen; a layer left over from earlier work gives way.
    void editActiveLayer();
    // This canvas's tool of the mode, made on first use; the plain canvas for a mode without one.
    RVCanvasTool& toolForMode(uint64_t mode);
    // The registrations of the mode the canvas is set up for.
    const RVObserverSet& modeObservers() const { return m_modeObservers; }

    bool shiftPressed() const { return m_shiftPressed; }
    void setShiftPressed(bool pressed) { m_shiftPressed = pressed; }
    bool isProcessing() const { return m_processing; }

    // RVImageViewDelegate
    std::optional<bool> imageViewShouldResetImageScale(RVImageView*) override;
    bool imageViewDidModifyCropDescription(RVImageView* view, const RVTCropDescription& description) override;
    RVImagePtr imageViewTileForRect(RVImageView* view, const QRectF&, QSizeF, bool) override;
    void imageViewDidUpdateRegion(RVImageView* view, const QRectF& region, double scale) override;
    bool isImageViewPassMouseEvent(RVImageView*) override;
    uint64_t imageViewCurrentMode(RVImageView*) override;
    bool isDrawingOnImageView(RVImageView*) override;
    bool imageViewShouldNavigateWithSpaceBar(RVImageView*) override;
    std::optional<bool> imageViewShouldSmartZoomOnClick(RVImageView*) override;
    bool isImageViewActionRectEqualToImage(RVImageView*) override { return m_segmentMode == 5; }
    void imageViewDidScrollWheelUp(RVImageView*, bool up) override;
    void imageViewDidEventSpaceBar(RVImageView*, QInputEvent* event) override;
    // Inside the picture in brush and clone modes: the brush context menu; beside the picture: the
    // background colour menu.
    void imageViewDidReceiveRightClick(RVImageView* view, QInputEvent* event, bool insidePreview) override;
    void imageViewWillChangeZoom(RVImageView*) override;
    void imageViewDidEndAnimation(RVImageView*) override;
    // The zoom state goes to the application state; a scale change is announced.
    void imageViewDidChangeImageScale(RVImageView* view, double scale) override;
    void previewDidSelectedZoom(const RVNotification& notification);
    void imageViewDidBeginDrawing(RVImageView* view) override;
    void imageViewDidPressTabletTool(RVImageView* view, bool eraserEnd) override;
    void imageViewDidDrawAtRelatedPoint(RVImageView* view, QPointF point, double pressure, bool pressureSensitiveStroke) override;
    void imageViewDidEndDrawing(RVImageView* view) override;
    // Tuning-mode clicks (RVPreviewTuningClicks.cpp): the vignette centre and the pipette's pick.
    void imageViewDidVignetteClick(RVImageView* view, QPointF postCropOffset, QPointF preCropOffset) override;
    void imageViewDidPipetClickAtPoint(RVImageView* view, QPointF point) override;
    double brushRadiusForDrawingInImageView(RVImageView*) override;
    QCursor cursorForDrawingInImageView(RVImageView*) override;
    RVImagePtr originalPreviewImageForImageView(RVImageView*) override { return m_comparePreviewImage; }

    // RVColorSelectionMenuDelegate: a colour chosen from a background menu (the canvas's own or
    // the main menu's) paints both canvases.
    void colorSelectionMenuDidSelectItem(RVColorSelectionMenu* menu, const RVColorSelectionMenuItem& item, qint64 index) override
    {
        controls().selectBackgroundColor(menu, item, index);
    }
    // The canvas of `window` as the delegate of a background menu; null without one.
    static RVColorSelectionMenuDelegate* backgroundMenuDelegateOfWindow(QWidget* window);

    // One brush event of a painting mode (state 0 begin, 1 move, 2 end).
    void drawAtPoint(QPointF point, double scale, double pressure, RVPreviewBrushStroke::DrawingState state);
    bool strokeInProgress() const { return m_strokeInProgress; }
    double lastPressure() const { return m_brushStroke.lastPressure(); }

    // Compare: the unedited picture while quick compare is held, the split view while compare is on.
    void quickCompareDidClick(const RVNotification& notification);
    void compareDidClick(const RVNotification& notification);
    void editedLayerDidChange(const RVNotification& notification);
    void maskVisibilityDidChange(const RVNotification& notification);
    void orientationDidChange(const RVNotification& notification);
    // A slider of the develop or lens and transform editor pressed ("highlighted" YES) or let go.
    void sliderViewHighlighted(const RVNotification& notification);

    // The mask overlay: one render 0.1 s after the last of a burst of changes.
    void updateMaskPreviewIfNeeded();
    void updateMaskPreview(std::function<void()> completion = {});
    // "Image processing..." after 0.1 s of engine work; never in brush mode nor into erase.
    void setProcessing(bool processing);
    void validateProgressInfoVisibility();
    bool isProgressInfoVisible() const { return m_progressInfoVisible; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::shared_ptr<RVDocumentProtocol> document() const;
    std::shared_ptr<RVWindowDocumentProtocol> windowDocument() const;
    std::shared_ptr<RVAppStateProtocol> appState() const { return m_appState.lock(); }
    RVPreviewCanvasControlsProtocol& controls() { return *m_controls; }
    bool isToMode(std::initializer_list<std::int32_t> modes) const;
    uint64_t currentMode() const;
    // The backgrounds the mode's tool shows, rendered again for a new or turned working processor.
    void updateWorkingBackgrounds();
    std::shared_ptr<RVTransitHold> takeHold(const QString& tag);

    void onDocumentLoadStarted(const RVNotification& notification);
    void onDocumentDidLoad(const RVNotification& notification);
    void appStateWorkingProcessorDidChange(const RVNotification& notification);
    void previewConfigureOriginalImage(const RVNotification& notification);
    void croppedLowResShouldBeUpdatedASAP(const RVNotification& notification);
    void stateChanged(const RVNotification& notification);
    void cropDescriptionWillChange(const RVNotification& notification);
    void cropDescriptionDidChange(const RVNotification& notification);
    void showCroppedPicture(const RVTCropDescription& crop, const RVImagePtr& picture, const RVImagePtr& compare,
                            bool endProgress);
    RVImagePtr sourceImage(const RVImageProcessorPtr& processor, bool compare) const;

    void observeMode(const QString& name, const void* sender, void (RVPreviewViewController::*handler)(const RVNotification&));

    std::unique_ptr<RVPreviewRenderer> m_renderer;
    QPointer<RVImageView> m_imageView;
    QPointer<RVImageView> m_compareImageView;
    std::shared_ptr<RVPreviewToolsProtocol> m_tools;
    std::shared_ptr<RVPreviewCanvasControlsProtocol> m_controls;
    std::weak_ptr<RVDocumentProtocol> m_document;
    std::weak_ptr<RVWindowDocumentProtocol> m_windowDocument;
    std::weak_ptr<RVAppStateProtocol> m_appState;

    std::map<uint64_t, std::unique_ptr<RVCanvasTool>> m_canvasTools;
    std::unique_ptr<RVCanvasTool> m_plainTool;
    RVObserverSet m_modeObservers;
    RVObserverSet m_processorObservers;
    std::shared_ptr<RVCloneAndStampProcessorProtocol> m_cloneAndStampProcessor;

    RVImagePtr m_savedCroppedBackground;
    RVImagePtr m_notCroppedLowResImage;
    RVImagePtr m_compareCroppedBackgroundImage;
    RVImagePtr m_comparePreviewImage;
    RVLayerPtr m_transformLayer;
    QTransform m_affineTransform;
    QSizeF m_transformImageSize;
    QSizeF m_canvasSize;
    uint64_t m_segmentMode = 0;
    bool m_transformModeConfigured = false;
    bool m_shiftPressed = false;
    bool m_processing = false;
    bool m_documentDidLoadSeen = false;
    RVOneShotTimer m_regionTimer;
    RVOneShotTimer m_maskTimer;
    RVOneShotTimer m_progressTimer;
    RVPreviewBrushStroke m_brushStroke;
    bool m_strokeInProgress = false;
    bool m_progressInfoVisible = false;

    friend class RVCanvasToolContext;
    friend class RVPreviewCanvasControls;
    friend class RVPreviewCloneAndStamp;
    friend class RVPreviewSunLightRays;
    friend class RVPreviewTopBottomControl;
    friend class RVPreviewPipetLens;
    friend class RVPreviewRadialControl;
    friend class RVPreviewBackgroundColor;
};
