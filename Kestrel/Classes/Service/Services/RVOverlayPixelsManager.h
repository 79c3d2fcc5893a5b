#pragma once
// Which clipped-pixel overlay a window wants: 1 (pixels clipped to black) while a slider that
// handles black pixels is dragged with Option held, 2 (clipped to white) for one that handles
// white pixels, 0 otherwise; black wins when both are dragged. The adjustment panel tells it about
// drags and the Option-key listener's notification about the key; one per window, made by the
// application state. A change of type posts RVOverlayPixelsTypeDidChangeNotification on the main
// thread with the manager as sender.
#include "RVFoundation/RVNotificationCenter.h"

#include <QString>

#include <cstdint>

class RVOverlayPixelsManager {
public:
    static inline const QString kTypeDidChangeNotification = QStringLiteral("RVOverlayPixelsTypeDidChangeNotification");
    static inline const QString kTypeDidChangeToTypeKey = QStringLiteral("RVOverlayPixelsTypeDidChangeToTypeKey");
    enum Type : std::uint64_t { None = 0, Black = 1, White = 2 };

    RVOverlayPixelsManager();
    virtual ~RVOverlayPixelsManager() = default;
    RVOverlayPixelsManager(const RVOverlayPixelsManager&) = delete;
    RVOverlayPixelsManager& operator=(const RVOverlayPixelsManager&) = delete;

    bool optionKeyPressed() const { return m_optionKeyPressed; }
    void setOptionKeyPressed(bool pressed);
    bool blackOverlaySliderIsDragging() const { return m_blackDragging; }
    void setBlackOverlaySliderIsDragging(bool dragging);
    bool whiteOverlaySliderIsDragging() const { return m_whiteDragging; }
    void setWhiteOverlaySliderIsDragging(bool dragging);

    std::uint64_t overlayPixelsType() const { return m_overlayPixelsType; }
    void setOverlayPixelsType(std::uint64_t type);

private:
    void refreshOverlayPixelsState();

    bool m_optionKeyPressed = false;
    bool m_blackDragging = false;
    bool m_whiteDragging = false;
    std::uint64_t m_overlayPixelsType = None;
    RVObserverRegistration m_optionObservation;
};
