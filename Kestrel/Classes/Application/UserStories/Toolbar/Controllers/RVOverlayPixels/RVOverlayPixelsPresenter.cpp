/*
 * Listens to one document's overlay pixels manager and turns its type changes into the image
 * processor's cold and hot pixel switches.
 */
#include "Controllers/RVOverlayPixels/RVOverlayPixelsPresenter.h"

#include "Common/Controllers/RVMainModelProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVOverlayPixelsManager.h"

RVOverlayPixelsPresenter::RVOverlayPixelsPresenter(const std::shared_ptr<RVMainModelProtocol>& document) : m_document(document)
{
    const auto state = document ? document->appState() : nullptr;
    if (!state)
        return;
    m_observation = RVNotificationCenter::defaultCenter().observe(
        RVOverlayPixelsManager::kTypeDidChangeNotification, &state->overlayPixelsManager(), [this](const RVNotification& n) {
            overlayPixelsTypeDidChange(n.userInfo.value(RVOverlayPixelsManager::kTypeDidChangeToTypeKey).toULongLong());
        });
}

void RVOverlayPixelsPresenter::overlayPixelsTypeDidChange(std::uint64_t type)
{
    // The document is held weakly, so a notification that comes after it is gone changes nothing.
    const auto document = m_document.lock();
    const auto state = document ? document->appState() : nullptr;
    const auto processor = document ? document->imageProcessor() : nullptr;
    if (!state || !processor)
        return;
    // Combining with the app state keeps the histogram's choice: with cold shown and hot hidden,
    // White turns both on, and a later type that is neither leaves cold on alone.
    processor->setShowColdPixels(state->isColdPixelsShown() || type == RVOverlayPixelsManager::Black);
    processor->setShowHotPixels(state->isHotPixelsShown() || type == RVOverlayPixelsManager::White);
    processor->setNeedsDisplay();
}
