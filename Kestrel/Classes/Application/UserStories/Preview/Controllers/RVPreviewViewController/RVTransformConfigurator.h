#pragma once
// Entry into free transform: takes the topmost image layer of the document's processor as the
// layer to place, opens the temporary history that the tool's bar applies or cancels on leaving,
// and announces the end with the transform settings' kConfigurationDidFinish. Without an image
// layer it says so and goes back to the hand.
#include "RVPreviewToolsProtocol.h"

#include <memory>

class RVDocument;

class RVTransformConfigurator final : public RVToolConfiguratorProtocol {
public:
    explicit RVTransformConfigurator(std::weak_ptr<RVDocument> document) : m_document(std::move(document)) {}
    void configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) override;

private:
    std::weak_ptr<RVDocument> m_document;
};
