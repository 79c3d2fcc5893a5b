#pragma once
// Mode numbers of a window and the small mode lists that the mode tests take.
#include <QList>

#include <cstdint>
#include <initializer_list>

enum RVMode : std::uint64_t {
    RVModeUnknown = 0,
    RVModeBrush = 1,
    RVModeHand = 2,
    RVModeClone = 3,
    RVModeTransform = 4,
    RVModeErase = 5,
    RVModeDenoise = 6,
    RVModeCrop = 7,
    RVModeGradient = 9,
    RVModeRadial = 10,
    RVModeOnboarding = 99,
    RVModeLoad = 100,
    RVModeHDRMerge = 200,
    RVModeDocumentSwitch = 300,
    RVModeTransit = 500,
    RVModeVingette = 1001,
    RVModeBiColor = 1002,
    RVModeDodgeBurn = 1003,
    RVModeAdjGradient = 1005,
    RVModePipette = 1006,
    RVModeFilterLensCorrection = 1007,
    RVModeFilterTransform = 1008,
    RVModeSunLightRays = 1009,
};

// Answer of the history lookups when no entry matches (the largest signed 64-bit integer).
inline constexpr std::uint64_t RVModeNotFound = 9223372036854775807ULL;

// A list of modes as the mode tests take it; each element is the signed 32-bit value it was made from.
using RVModeList = QList<qint64>;

// Reads exactly `count` modes from `modes`, in order.
RVModeList modeArray(std::uint64_t count, const std::int32_t* modes);
inline RVModeList modeArray(std::initializer_list<std::int32_t> modes)
{
    return modeArray(modes.size(), modes.begin());
}

// True when `mode` equals the unsigned value of any element; an empty list answers false.
bool RVModeIsIn(std::uint64_t mode, const RVModeList& modes);

// The filter-tuning modes that may be started again while they are current.
bool RVModeIsReenterable(std::uint64_t mode);
