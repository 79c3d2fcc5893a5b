#pragma once
// The pipette loupe of the preview: made when the pipette mode is entered, it samples the edited
// picture under the pointer with a synchronized copy of the working processor, kept until the
// renderer drops it (a new image state, another working processor, a reset).
#include "Controllers/RVPipetLensController/RVPipetLensController.h"

#include "RVCore/Protocols/RVCoreTypes.h"

#include <memory>

class RVPreviewViewController;

class RVPreviewPipetLens : public RVPipetLensControllerDelegate {
public:
    explicit RVPreviewPipetLens(RVPreviewViewController* controller) : m_controller(controller) {}
    ~RVPreviewPipetLens() override;

    void make();
    RVPipetLensController* lensController() const { return m_lens.get(); }

    void getLensImageForPoint(QPoint globalPoint, QSize sampleSize, Result result) override;
    // The sampling itself, on `processor`.
    void getLensImageForPoint(QPoint globalPoint, QSize sampleSize, const RVImageProcessorPtr& processor, Result result);

private:
    RVPreviewViewController* m_controller;
    std::unique_ptr<RVPipetLensController> m_lens;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
