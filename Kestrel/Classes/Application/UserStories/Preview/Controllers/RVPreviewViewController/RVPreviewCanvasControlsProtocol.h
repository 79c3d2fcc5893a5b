#pragma once
// The on-canvas controls and overlays the preview controller shows and hides at mode transitions:
// gradient, radial, toning and sun-ray controls, the grid, the transform and clone-and-stamp views,
// the erase mode, the begin-draw prompt, the compare labels and the blur cover. Each does nothing
// by default; the blur cover calls its completion at once.
#include <QVariantMap>
#include <QPoint>
#include <QRectF>
#include <QString>

class QWidget;
class RVColorSelectionMenu;
struct RVColorSelectionMenuItem;

#include <cstdint>
#include <functional>

class RVPreviewCanvasControlsProtocol {
public:
    virtual ~RVPreviewCanvasControlsProtocol() = default;

    virtual void configureControlViews() {}
    // Places the shown controls over the visible picture again (after a pan, zoom or resize).
    virtual void layoutControlViews() {}
    virtual void escapeModeRadial() {}
    virtual void escapeModeGradient() {}
    virtual void enterModeRadial() {}
    virtual void enterModeGradient() {}
    virtual void resetRadialMode() {}
    virtual void resetModeGradient() {}
    virtual void showTopBottomToningControlView() {}
    virtual void hideTopBottomToningControlView() {}
    virtual void showSunLightRaysControlView() {}
    virtual void hideSunLightRaysControlView() {}
    // The alignment grid over the visible picture (a lens or transform slider held).
    virtual void showGridView() {}
    virtual void hideGridView() {}
    // A zoom hides the grid; its end shows it again when it was shown before.
    virtual void hideGridViewForZoom() {}
    virtual void showGridViewAfterZoom() {}
    virtual void startListenLayerDidChangeSublayers() {}
    virtual void stopListenLayerDidChangeSublayers() {}
    virtual void validateSegmentMode(uint64_t mode) { (void)mode; }
    // The split as the mode shows it: on in the hand mode while compare is on, off in every other.
    virtual void validateCompareMode(uint64_t mode) { (void)mode; }
    virtual void validateCloneAndStampViewVisibility() {}
    virtual void validateProgressInfoVisibility() {}
    virtual void brushSettingsStateDidChange() {}
    virtual void showImageScale(double scale) { (void)scale; }
    virtual void hideImageScale() {}
    // The background colour menu of a right click at `globalPosition`; false when there is none.
    virtual bool showBackgroundColorMenu(QWidget* view, QPoint globalPosition) { (void)view, (void)globalPosition; return false; }
    virtual void applyBackgroundColor() {}
    virtual void selectBackgroundColor(RVColorSelectionMenu* menu, const RVColorSelectionMenuItem& item, qint64 index)
    {
        (void)menu, (void)item, (void)index;
    }
    // 0 compare off, 1 the before picture beside the after one, split by a line the user drags.
    virtual void changeCompareModeTo(uint64_t mode) { (void)mode; }
    // Where the picture now lies on the main view (view space, y up): the split line keeps to it.
    virtual void setCompareMainViewContentFrame(const QRectF& visiblePart) { (void)visiblePart; }

    virtual void setTransformViewHidden(bool hidden) { (void)hidden; }
    virtual void adjustTransformView() {}
    virtual void updateTransformSettings() {}
    virtual void configureTransformView(bool locked, double aspectRatio) { (void)locked; (void)aspectRatio; }
    // Changes of the transformed layer and of the transform settings while free transform runs.
    virtual void layerAffineTransformDidChange() {}
    virtual void transformLockStatusDidChange() {}
    virtual void transformParamDidChange() {}
    // The bar's request: any of "width", "height" (pixels) and "angle" (degrees).
    virtual void transformParamChange(const QVariantMap& change) { (void)change; }
    virtual void adjustCloneAndStampView() {}
    virtual void setCloneAndStampViewMode(int mode) { (void)mode; }
    virtual void observeCloneAndStampSettings(bool observe) { (void)observe; }
    virtual void cloneAndStampHandModeDidChange() {}
    // The source marker hides while the view zooms.
    virtual void setCloneAndStampMirrorpointHidden(bool hidden) { (void)hidden; }
    // The clone-and-stamp processor's point, history and begin-draw notifications (name given).
    virtual void cloneAndStampProcessorDidPost(const QString& name) { (void)name; }
    virtual void openEraseMode() {}
    virtual void closeEraseMode() {}
    virtual void makePipetLensController() {}

    virtual void showBeginDraw(const QString& message) { (void)message; }
    virtual void hideBeginDraw() {}
    virtual void setBeforeAfterLabelsVisible(bool visible) { (void)visible; }
    virtual void resetSplitFactor() {}
    // Covers the canvas with a blurred picture of itself; `shown` runs once it is on screen.
    virtual void showBlur(std::function<void()> shown) { if (shown) shown(); }
    virtual void hideBlur() {}

    // Usage events of the brush ("maskingBrushApplied", "maskingBrushCancelled").
    virtual void fireUsageEvent(const QString& event) { (void)event; }
};
