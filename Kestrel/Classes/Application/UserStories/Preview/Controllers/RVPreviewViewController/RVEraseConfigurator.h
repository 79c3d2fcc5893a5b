#pragma once
// Prepares erase mode: waits for the document's image, makes the rasterized working copy with its
// marking layer and an alternate history, and makes it the application state's working processor.
// The completion runs once: when the copy is ready, when the engine fails, or when it stays silent
// past the time-out; on failure the window says so and the mode is left.
#include "RVPreviewToolsProtocol.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <memory>

class RVDocumentProtocol;

class RVEraseConfigurator final : public RVToolConfiguratorProtocol {
public:
    static constexpr double kTimeoutSeconds = 120;

    // `prepareBrush` gets the marking layer the canvas paints.
    RVEraseConfigurator(std::weak_ptr<RVDocumentProtocol> document, std::function<void(RVLayerPtr)> prepareBrush);
    ~RVEraseConfigurator() override;

    void configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) override;

private:
    struct Run;
    void start();

    std::weak_ptr<RVDocumentProtocol> m_document;
    std::function<void(RVLayerPtr)> m_prepareBrush;
    std::shared_ptr<Run> m_run;
    RVObserverRegistration m_loadObserver;
};
