#pragma once
// Prepares the denoise mode: the flattened working copy of the image with one layer of the
// engine's noise reduction above the active layer, its own history, and the canvas at 200 %. It
// holds the mode transition until the copy is ready, and lets it go also when the engine fails
// or does not answer in time.
#include "RVPreviewToolsProtocol.h"

#include "RVFoundation/RVScheduler.h"

class RVDocumentProtocol;

class RVDenoiseConfigurator final : public RVToolConfiguratorProtocol {
public:
    // How long the mode waits for the working copy.
    static constexpr double kConfigureTimeout = 60;

    explicit RVDenoiseConfigurator(std::weak_ptr<RVDocumentProtocol> mainModel) : m_mainModel(std::move(mainModel)) {}
    ~RVDenoiseConfigurator() override;
    void configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) override;
    // The noise-reduction layer on the working processor, stored in the denoise settings.
    void configureDenoiseLayer();

private:
    void finish(const RVImageProcessorPtr& copy);
    std::weak_ptr<RVDocumentProtocol> m_mainModel;
    std::shared_ptr<bool> m_waiting;
    RVTaskToken m_timeout = 0;
};
