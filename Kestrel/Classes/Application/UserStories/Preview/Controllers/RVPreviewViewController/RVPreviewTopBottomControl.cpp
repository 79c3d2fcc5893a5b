#include "RVPreviewTopBottomControl.h"

#include "RVPreviewCanvasArea.h"
#include "RVPreviewViewController.h"

#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"

namespace {
constexpr std::int64_t kZoomFit = 3;
} // namespace

void RVPreviewTopBottomControl::show()
{
    RVImageView* canvas = m_controller->imageView();
    canvas->setMode(RVImageView::None);
    const auto state = m_controller->appState();
    if (state)
        state->zoomWithType(kZoomFit);
    if (!m_control) {
        // The filter keeps its line on the upright picture; the canvas shows it through the
        // user's turns and flips.
        RVPreviewViewController* controller = m_controller;
        m_control = std::make_unique<RVTopBottomControlViewController>(
            [controller] {
                const RVImageProcessorPtr working = controller->workingProcessor();
                return working ? working->userOrientation() : std::int64_t(1);
            },
            [this]() -> std::optional<RVCanvasControlPlacement> {
                return RVCanvasWidgetOnImage(m_controller->imageView(), m_control ? m_control->controlView() : nullptr,
                                             m_controller->workingProcessor());
            });
    }
    m_control->setActiveFilterModel(state ? state->activeFilterModel() : nullptr);
    RVAdjustableGradientControlView* view = m_control->controlView(canvas);
    m_control->reloadUI();
    view->show();
    layout();
    view->raise();
    canvas->setIgnoresInvalidateCursor(true);
}

void RVPreviewTopBottomControl::hide()
{
    if (RVAdjustableGradientControlView* view = m_control ? m_control->controlView() : nullptr)
        view->hide();
    m_controller->imageView()->setIgnoresInvalidateCursor(false);
}

void RVPreviewTopBottomControl::layout()
{
    RVAdjustableGradientControlView* view = m_control ? m_control->controlView() : nullptr;
    if (!view || view->isHidden())
        return;
    RVImageView* canvas = m_controller->imageView();
    const QRectF visible = canvas->frameForImageVisiblePart();
    if (visible.isEmpty())
        return;
    // The visible picture in view coordinates (y up) as this child's widget rectangle.
    view->setGeometry(QRectF(visible.x(), canvas->height() - visible.y() - visible.height(), visible.width(),
                             visible.height())
                          .toRect());
    m_control->reloadUI();
}
