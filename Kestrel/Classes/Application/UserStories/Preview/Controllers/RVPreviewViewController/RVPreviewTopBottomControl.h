#pragma once
// The adjustable gradient of the bi-colour and graduated tuning modes on the canvas: shown over
// the visible picture while the mode lasts, bound to the tuned filter through the application
// state's active filter model. The controller is kept between entries.
#include "Controllers/RVTopBottomControl/RVTopBottomControlViewController.h"

#include <memory>

class RVPreviewViewController;

class RVPreviewTopBottomControl {
public:
    explicit RVPreviewTopBottomControl(RVPreviewViewController* controller) : m_controller(controller) {}

    void show();
    void hide();
    void layout();
    RVTopBottomControlViewController* controller() const { return m_control.get(); }

private:
    RVPreviewViewController* m_controller;
    std::unique_ptr<RVTopBottomControlViewController> m_control;
};
