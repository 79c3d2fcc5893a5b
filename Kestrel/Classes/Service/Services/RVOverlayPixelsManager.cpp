/*
 * Turns three inputs, the Option key and two slider drags, into one overlay type. Each input
 * setter ignores an unchanged value, then has the type worked out afresh from all three. Observers
 * are told only when the resulting type differs, so a drag without Option posts nothing.
 */
#include "RVOverlayPixelsManager.h"

#include "RVKeyboardListener.h"

RVOverlayPixelsManager::RVOverlayPixelsManager()
{
    // By name: the listener is the only poster, and it need not exist yet.
    m_optionObservation = RVNotificationCenter::defaultCenter().observe(
        RVKeyboardListener::kOptionKeyDidChangeStateNotification, nullptr, [this](const RVNotification& n) {
            // A missing key reads as 0, which counts as not pressed.
            setOptionKeyPressed(n.userInfo.value(RVKeyboardListener::kOptionKeyDidChangeStateKey).toInt() != 0);
        });
}

void RVOverlayPixelsManager::setOptionKeyPressed(bool pressed)
{
    if (pressed == m_optionKeyPressed)
        return;
    m_optionKeyPressed = pressed;
    refreshOverlayPixelsState();
}

void RVOverlayPixelsManager::setBlackOverlaySliderIsDragging(bool dragging)
{
    if (dragging == m_blackDragging)
        return;
    m_blackDragging = dragging;
    refreshOverlayPixelsState();
}

void RVOverlayPixelsManager::setWhiteOverlaySliderIsDragging(bool dragging)
{
    if (dragging == m_whiteDragging)
        return;
    m_whiteDragging = dragging;
    refreshOverlayPixelsState();
}

void RVOverlayPixelsManager::setOverlayPixelsType(std::uint64_t type)
{
    if (type == m_overlayPixelsType)
        return;
    m_overlayPixelsType = type;
    RVNotificationCenter::defaultCenter().postOnMainThread(kTypeDidChangeNotification, this,
                                                           {{kTypeDidChangeToTypeKey, QVariant::fromValue<qulonglong>(type)}});
}

void RVOverlayPixelsManager::refreshOverlayPixelsState()
{
    // With Option held and both sliders dragged the type is 1; when the black drag ends it goes
    // straight to 2, and letting Option go makes it 0.
    if (!m_optionKeyPressed || (!m_blackDragging && !m_whiteDragging))
        setOverlayPixelsType(None);
    else
        setOverlayPixelsType(m_blackDragging ? Black : White);
}
