#pragma once
// The editing tools as the canvas meets them: the edited layer's brush and the end of drawing.
// Tools with a working copy of their own (free transform, denoise, erase, clone) are made by their
// panels; without them the canvas lets its transitions go on.
#include "RVPreviewToolsProtocol.h"

#include "RVCore/RVMaskBrushController.h"

class RVToolSettingsProtocol;

class RVPreviewTools : public RVPreviewToolsProtocol {
public:
    // Clone and stamp paints on a copy of the document's processor; the other tools bring their own.
    bool refusesTransform(const std::shared_ptr<RVMainModelProtocol>& mainModel) override;
    std::unique_ptr<RVToolConfiguratorProtocol> makeConfigurator(RVToolConfiguratorKind kind,
                                                                 const std::shared_ptr<RVMainModelProtocol>& mainModel) override;
    void setMainModel(const std::shared_ptr<RVMainModelProtocol>& mainModel) override;
    // The application state's crop settings while the document lives.
    RVPreviewCropSettingsProtocol* cropSettings() override;
    // The application state's free transform settings while the document lives.
    RVPreviewTransformSettingsProtocol* transformSettings() override { return m_transformSettings.get(); }

    bool isMaskStrokeInProgress(const RVLayerPtr& layer) override;
    void createBrushController(const RVLayerPtr& layer) override;
    void finishDrawing(const RVImageProcessorPtr& processor) override;

    // The brush of the layer last given to createBrushController(), while that layer lives.
    RVMaskBrushController* brushController() override;
    // The dodge-and-burn settings' painted layer while mode 1003 runs.
    RVLayerPtr dodgeBurnLayer() override;
    void prepareDodgeLayer() override;

private:
    std::weak_ptr<RVToolSettingsProtocol> m_state;
    std::unique_ptr<RVPreviewCropSettingsProtocol> m_cropSettings;
    std::unique_ptr<RVPreviewTransformSettingsProtocol> m_transformSettings;
    std::unique_ptr<RVMaskBrushController> m_brush;
    bool m_painted = false;
};
