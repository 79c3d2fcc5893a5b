#pragma once
// The controls the preview lays over its canvas: the linear gradient control of the gradient mask
// mode, the free-transform frame and the one-line hint above the picture. Each is made when its
// mode is entered and lives as a child of the main image view, placed over the visible part of
// the picture after every pan, zoom or resize.
#include "RVPreviewCanvasControlsProtocol.h"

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
    bool m_enteringGradient = false;
};
