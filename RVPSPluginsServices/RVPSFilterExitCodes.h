#pragma once
// How psfilter-run tells the launcher the end of a run.
namespace RVPSFilterExitCodes {
constexpr int kFiltered = 0;      // the result was written
constexpr int kNoImage = 1;       // the filter gave none (refused, cancelled, threw, not a filter)
constexpr int kBadInput = 2;      // bad arguments or input
constexpr int kOutOfMemory = 3;   // the filter, or the host for it, could not have the memory it asked for
} // namespace RVPSFilterExitCodes
