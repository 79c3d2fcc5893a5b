#pragma once
// Entry into free transform: under a "Preparing..." sheet, and holding the mode transition, it
// waits for the image to load, takes the topmost image layer of the document's processor as the
// layer to place, opens the tool's own history (RVInPlaceToolHistory) that the bar closes on
// leaving, and announces the end with the transform settings' kConfigurationDidFinish. Without an image
// layer it says so: before the mode is entered when the image is loaded, else once it loads, and
// goes back to the hand.
#include "RVPreviewToolsProtocol.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <memory>

class RVDocumentProtocol;

class RVTransformConfigurator final : public RVToolConfiguratorProtocol {
public:
    explicit RVTransformConfigurator(std::weak_ptr<RVDocumentProtocol> document) : m_document(std::move(document)) {}
    ~RVTransformConfigurator() override;
    void configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) override;
    // Whether the document's loaded image has no image layer to place; when so, an alert says so.
    static bool refusesWithoutImageLayer(const std::shared_ptr<RVDocumentProtocol>& document);

private:
    void obtainImageProcessor();
    // Ends the sheet and the hold, once.
    void finishPreparing();

    std::weak_ptr<RVDocumentProtocol> m_document;
    RVObserverRegistration m_imageDidLoad;
    bool m_preparing = false;
};
