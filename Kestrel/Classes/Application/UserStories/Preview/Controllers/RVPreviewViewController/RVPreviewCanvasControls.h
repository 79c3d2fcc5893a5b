/*
 * Gathers the canvas overlays behind one protocol, so the preview controller can drive them
 * without knowing each widget. Some calls go straight to helper objects held by value, which look
 * after the radial, sun, top and bottom, clone, pipet, background and zoom label parts. The
 * gradient, transform, grid, compare, blur and hint parts are handled by this class, which makes
 * their views on demand. All of it relies on the one view controller given at construction, which
 * must stay alive as long as this object is used.
 */
#pragma once
// The controls the preview lays over its canvas: the linear gradient control of the gradient mask
// mode, the radial control of the radial mask mode, the free-transform frame and the one-line hint above the picture. Each is made when its
// mode is entered and lives as a child of the main image view, placed over the visible part of
// the picture after every pan, zoom or resize.
#include "RVPreviewCanvasControlsProtocol.h"
#include "RVPreviewBackgroundColor.h"
#include "RVEraseModeController.h"
#include "RVPreviewCloneAndStamp.h"
#include "RVPreviewPipetLens.h"
#include "RVPreviewRadialControl.h"
#include "RVPreviewSunLightRays.h"
#include "RVPreviewTopBottomControl.h"
#include "RVPreviewZoomLabel.h"

#include "Views/RVBlurProgressView/RVBlurProgressView.h"
#include "Views/RVCompareView/RVSCompareViewController.h"
#include "Views/RVGradientControlView/RVGradientControlView.h"
#include "Views/RVGridView/RVGridView.h"
#include "Views/RVTransformView/RVTransformView.h"

#include <QPointer>

#include <memory>

class QLabel;
class RVGradientMaskController;
class RVPreviewViewController;

class RVPreviewCanvasControls : public RVPreviewCanvasControlsProtocol {
public:
    explicit RVPreviewCanvasControls(RVPreviewViewController* controller);
    // Defined in the source file, where RVGradientMaskController is a complete type; the
    // unique_ptr to it could not be destroyed with the forward declaration alone.
    ~RVPreviewCanvasControls() override;

    void configureControlViews() override { layoutControlViews(); }
    void layoutControlViews() override;
    void enterModeGradient() override;
    // Leaving the mode and resetting it are the same here: both delete the control.
    void escapeModeGradient() override { resetModeGradient(); }
    void resetModeGradient() override;

    void enterModeRadial() override { m_radial.enter(); }
    void escapeModeRadial() override { m_radial.escape(); }
    void resetRadialMode() override { m_radial.reset(); }
    RVPreviewRadialControl& radial() { return m_radial; }

    void showImageScale(double scale) override;
    void hideImageScale() override { m_zoomLabel.hide(); }
    RVPreviewZoomLabel& zoomLabel() { return m_zoomLabel; }
    // Returns true whether or not a menu came up, which tells the caller that the request was
    // handled.
    bool showBackgroundColorMenu(QWidget* view, QPoint globalPosition) override
    {
        m_background.showMenu(view, globalPosition);
        return true;
    }
    void applyBackgroundColor() override { m_background.applySavedColor(); }
    void selectBackgroundColor(RVColorSelectionMenu* menu, const RVColorSelectionMenuItem& item, qint64 index) override
    {
        m_background.colorSelectionMenuDidSelectItem(menu, item, index);
    }
    RVPreviewBackgroundColor& backgroundColor() { return m_background; }

    void validateSegmentMode(uint64_t mode) override { validateCompareMode(mode); }
    void validateCompareMode(uint64_t mode) override;
    void changeCompareModeTo(uint64_t mode) override;
    void setCompareMainViewContentFrame(const QRectF& visiblePart) override;
    // This and resetSplitFactor create the compare controller if there is none yet, unlike
    // setCompareMainViewContentFrame.
    void setBeforeAfterLabelsVisible(bool visible) override { compareViewController()->setBeforeAfterLabelsVisible(visible); }
    void resetSplitFactor() override { compareViewController()->resetSplitFactor(); }
    RVSCompareViewController* compareViewController();

    void setTransformViewHidden(bool hidden) override;
    void adjustTransformView() override;
    void configureTransformView(bool locked, double aspectRatio) override;
    void updateTransformSettings() override;
    void layerAffineTransformDidChange() override;
    void transformLockStatusDidChange() override;
    void transformParamChange(const QVariantMap& change) override;
    // The frame's corners as the layer's placement.
    void updateTransform();

    void showGridView() override;
    void hideGridView() override;
    void hideGridViewForZoom() override;
    void showGridViewAfterZoom() override;
    // Creates the grid when needed, so it is no test for whether a grid exists.
    RVGridView* gridView();

    void showSunLightRaysControlView() override { m_sun.show(); }
    void hideSunLightRaysControlView() override { m_sun.hide(); }
    RVPreviewSunLightRays& sunLightRays() { return m_sun; }

    void showTopBottomToningControlView() override { m_topBottom.show(); }
    void hideTopBottomToningControlView() override { m_topBottom.hide(); }
    RVPreviewTopBottomControl& topBottom() { return m_topBottom; }

    void validateCloneAndStampViewVisibility() override { m_clone.validateVisibility(); }
    void adjustCloneAndStampView() override { m_clone.adjust(); }
    void setCloneAndStampViewMode(int mode) override { m_clone.setMode(mode); }
    void observeCloneAndStampSettings(bool observe) override { m_clone.observeSettings(observe); }
    void cloneAndStampHandModeDidChange() override { m_clone.handModeDidChange(); }
    void setCloneAndStampMirrorpointHidden(bool hidden) override
    {
        // Without a clone view there is nothing to hide, and the request is not remembered for a
        // view made later.
        if (RVCloneAndStampView* view = m_clone.view())
            view->setForceHideMirrorpoint(hidden);
    }
    RVPreviewCloneAndStamp& cloneAndStamp() { return m_clone; }

    // The lasso of erase mode, from entry to exit.
    void openEraseMode() override;
    void closeEraseMode() override { m_erase.reset(); }
    // Null outside erase mode, as are the plain accessors below until their view has been made.
    RVEraseModeController* eraseModeController() const { return m_erase.get(); }

    void makePipetLensController() override { m_pipet.make(); }
    RVPreviewPipetLens& pipetLens() { return m_pipet; }

    void showBlur(std::function<void()> shown) override;
    void hideBlur() override;
    RVBlurProgressView* blurView() const { return m_blur; }

    void showBeginDraw(const QString& message) override;
    void hideBeginDraw() override;

    RVGradientControlView* gradientControlView() const { return m_gradient; }
    RVTransformView* transformView() const { return m_transform; }
    QLabel* beginDrawView() const { return m_beginDraw; }

private:
    // Callback of the gradient control; relativeHeight is a fraction of the control's height.
    void gradientDidChange(bool lowRes, double tilt, double relativeHeight);
    void layoutGradientView();
    void layoutGridView();
    // Returns the existing frame or makes a hidden one, so callers need no null check.
    RVTransformView* makeTransformView();

    // Not owned and never checked for null.
    RVPreviewViewController* m_controller;
    // Guarded pointers, because the views have Qt parents that may delete them first; they then
    // read as null and the views are made again on demand.
    QPointer<RVGradientControlView> m_gradient;
    // Bound to one layer. enterModeGradient replaces it when another layer is edited, and
    // resetModeGradient drops it together with the control.
    std::unique_ptr<RVGradientMaskController> m_gradientMask;
    QPointer<RVTransformView> m_transform;
    QPointer<RVGridView> m_grid;
    QPointer<QLabel> m_beginDraw;
    QPointer<RVBlurProgressView> m_blur;
    RVPreviewCloneAndStamp m_clone;
    RVPreviewSunLightRays m_sun;
    RVPreviewTopBottomControl m_topBottom;
    RVPreviewRadialControl m_radial;
    RVPreviewZoomLabel m_zoomLabel;
    RVPreviewPipetLens m_pipet;
    RVPreviewBackgroundColor m_background;
    // Made by compareViewController() on first use; a null value means that compare has not been
    // needed yet.
    QPointer<RVSCompareViewController> m_compare;
    // Exists just while erase mode is open; opening again replaces it.
    std::unique_ptr<RVEraseModeController> m_erase;
    // True only during the editActiveLayer call in enterModeGradient, to stop that method from
    // entering itself.
    bool m_enteringGradient = false;
};
