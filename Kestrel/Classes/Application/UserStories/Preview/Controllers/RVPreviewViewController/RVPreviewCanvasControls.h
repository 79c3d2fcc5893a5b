#pragma once
// The controls the preview lays over its canvas: the linear gradient control of the gradient mask
// mode, the free-transform frame and the one-line hint above the picture. Each is made when its
// mode is entered and lives as a child of the main image view, placed over the visible part of
// the picture after every pan, zoom or resize.
#include "RVPreviewCanvasControlsProtocol.h"
#include "RVEraseModeController.h"
#include "RVPreviewCloneAndStamp.h"
#include "RVPreviewSunLightRays.h"

#include "Views/RVGradientControlView/RVGradientControlView.h"
#include "Views/RVTransformView/RVTransformView.h"

#include <QPointer>

#include <memory>

class QLabel;
class RVGradientMaskController;
class RVPreviewViewController;

class RVPreviewCanvasControls : public RVPreviewCanvasControlsProtocol {
public:
    explicit RVPreviewCanvasControls(RVPreviewViewController* controller);
    ~RVPreviewCanvasControls() override;

    void configureControlViews() override { layoutControlViews(); }
    void layoutControlViews() override;
    void enterModeGradient() override;
    void escapeModeGradient() override { resetModeGradient(); }
    void resetModeGradient() override;

    void setTransformViewHidden(bool hidden) override;
    void adjustTransformView() override;
    void configureTransformView(bool locked, double aspectRatio) override;

    void showSunLightRaysControlView() override { m_sun.show(); }
    void hideSunLightRaysControlView() override { m_sun.hide(); }
    RVPreviewSunLightRays& sunLightRays() { return m_sun; }

    void validateCloneAndStampViewVisibility() override { m_clone.validateVisibility(); }
    void adjustCloneAndStampView() override { m_clone.adjust(); }
    void setCloneAndStampViewMode(int mode) override { m_clone.setMode(mode); }
    void observeCloneAndStampSettings(bool observe) override { m_clone.observeSettings(observe); }
    void cloneAndStampHandModeDidChange() override { m_clone.handModeDidChange(); }
    void setCloneAndStampMirrorpointHidden(bool hidden) override
    {
        if (RVCloneAndStampView* view = m_clone.view())
            view->setForceHideMirrorpoint(hidden);
    }
    RVPreviewCloneAndStamp& cloneAndStamp() { return m_clone; }

    // The lasso of erase mode, from entry to exit.
    void openEraseMode() override;
    void closeEraseMode() override { m_erase.reset(); }
    RVEraseModeController* eraseModeController() const { return m_erase.get(); }

    void showBeginDraw(const QString& message) override;
    void hideBeginDraw() override;

    RVGradientControlView* gradientControlView() const { return m_gradient; }
    RVTransformView* transformView() const { return m_transform; }
    QLabel* beginDrawView() const { return m_beginDraw; }

private:
    void gradientDidChange(bool lowRes, double tilt, double relativeHeight);
    void layoutGradientView();
    RVTransformView* makeTransformView();

    RVPreviewViewController* m_controller;
    QPointer<RVGradientControlView> m_gradient;
    std::unique_ptr<RVGradientMaskController> m_gradientMask;
    QPointer<RVTransformView> m_transform;
    QPointer<QLabel> m_beginDraw;
    RVPreviewCloneAndStamp m_clone;
    RVPreviewSunLightRays m_sun;
    std::unique_ptr<RVEraseModeController> m_erase;
    bool m_enteringGradient = false;
};
