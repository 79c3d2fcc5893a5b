/*
 * Builds mode lists and tests membership in them.
 */
#include "RVModes.h"

// The pointer must cover count values; with a count of zero it is not read.
RVModeList modeArray(std::uint64_t count, const std::int32_t* modes)
{
    RVModeList list;
    list.reserve(qsizetype(count));
    for (std::uint64_t i = 0; i < count; ++i)
        list.append(qint64(modes[i]));
    return list;
}

bool RVModeIsIn(std::uint64_t mode, const RVModeList& modes)
{
    // Compared as unsigned, so a stored -1 matches the mode with all 64 bits set.
    for (qint64 m : modes)
        if (std::uint64_t(m) == mode)
            return true;
    return false;
}

bool RVModeIsReenterable(std::uint64_t mode)
{
    return RVModeIsIn(mode, modeArray({RVModeVingette, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient,
                                       RVModePipette, RVModeSunLightRays}));
}
