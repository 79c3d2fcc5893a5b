#pragma once
// Which clipped-pixel overlay a window wants (0 none). The adjustment panel and the Option-key
// listener drive it; one per window, made by the application state.
#include <cstdint>

class RVOverlayPixelsManager {
public:
    virtual ~RVOverlayPixelsManager() = default;
    std::int64_t overlayPixelsType() const { return m_overlayPixelsType; }
    void setOverlayPixelsType(std::int64_t type) { m_overlayPixelsType = type; }
private:
    std::int64_t m_overlayPixelsType = 0;
};
