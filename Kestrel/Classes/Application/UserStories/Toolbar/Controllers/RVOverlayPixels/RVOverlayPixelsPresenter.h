#pragma once
// Shows on the canvas what the document's overlay pixels manager asks for: while its type is black
// or white the image processor paints the pixels clipped that way, on top of what the histogram's
// clipping buttons show, and the canvas renders again.
#include "RVFoundation/RVNotificationCenter.h"

#include <memory>

class RVMainModelProtocol;

class RVOverlayPixelsPresenter {
public:
    explicit RVOverlayPixelsPresenter(const std::shared_ptr<RVMainModelProtocol>& document);

    void overlayPixelsTypeDidChange(std::uint64_t type);

private:
    std::weak_ptr<RVMainModelProtocol> m_document;
    RVObserverRegistration m_observation;
};
