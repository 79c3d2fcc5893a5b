/*
 * Keeps a newest-first list of modes and answers lookups by scanning it from the front. Each
 * addition may cut the list to two entries, so lookups reach back no further than the last return
 * to brush or hand. One mutex guards the list; it is recursive because addMode() holds it while
 * clipModes() and previousMode() lock it again.
 */
#include "RVModeService.h"

void RVModeService::addMode(std::uint64_t mode)
{
    std::lock_guard lock(m_mutex);
    m_modes.prepend(qint64(mode));
    clipModes();
}

// Returning to brush or hand starts the history afresh, keeping only the mode just left, so tool
// modes entered from there accumulate until the next return.
void RVModeService::clipModes()
{
    std::lock_guard lock(m_mutex);
    if (m_modes.isEmpty())
        return;
    const std::uint64_t newest = std::uint64_t(m_modes.first());
    if (newest != RVModeBrush && newest != RVModeHand)
        return;
    // With RVModeBrush added to RVModeVingette, RVModeGradient, RVModeHand, only RVModeBrush and
    // RVModeVingette remain.
    RVModeList clipped{m_modes.first()};
    const std::uint64_t previous = previousMode();
    if (previous != RVModeNotFound)
        clipped.append(qint64(previous));
    m_modes = clipped;
}

std::uint64_t RVModeService::navigationMode() const
{
    return modeForPattern(modeArray({RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial, RVModeTransform,
                                     RVModeClone, RVModeErase, RVModeDenoise, RVModeCrop}));
}

std::uint64_t RVModeService::revertMode() const
{
    return modeForPattern(modeArray({RVModeHand, RVModeBrush}));
}

std::uint64_t RVModeService::previousMode() const
{
    std::lock_guard lock(m_mutex);
    return m_modes.size() < 2 ? RVModeNotFound : std::uint64_t(m_modes.at(1));
}

// The newest matching entry wins; the order inside the pattern has no effect.
std::uint64_t RVModeService::modeForPattern(const RVModeList& pattern) const
{
    std::lock_guard lock(m_mutex);
    for (qint64 entry : m_modes)
        if (RVModeIsIn(std::uint64_t(entry), pattern))
            return std::uint64_t(entry);
    return RVModeNotFound;
}

RVModeList RVModeService::modes() const
{
    std::lock_guard lock(m_mutex);
    return m_modes;
}

void RVModeService::setModes(const RVModeList& modes)
{
    std::lock_guard lock(m_mutex);
    m_modes = modes;
}
