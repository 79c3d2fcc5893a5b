#pragma once
// The history of the modes a window has entered, newest first. It answers where to go when a tool
// is left (navigation mode) and where an Apply or Cancel returns (revert mode).
#include "../Protocols/RVModes.h"

#include <cstdint>
#include <mutex>

class RVModeService {
public:
    void addMode(std::uint64_t mode);

    // Each answers RVModeNotFound when nothing matches.
    std::uint64_t navigationMode() const;
    std::uint64_t revertMode() const;
    std::uint64_t previousMode() const;
    std::uint64_t modeForPattern(const RVModeList& pattern) const;

    RVModeList modes() const;
    void setModes(const RVModeList& modes);

private:
    void clipModes();

    mutable std::recursive_mutex m_mutex;
    RVModeList m_modes;
};
