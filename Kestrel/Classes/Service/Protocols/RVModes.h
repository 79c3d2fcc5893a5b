#pragma once
// Mode numbers of a window and the small mode lists that the mode tests take.
#include <QList>

#include <cstdint>
#include <initializer_list>

// Number and name of every mode; the name is the enumerator's name, which the UI rules
// ("rvuiC18.plist") and the console's mode list use. A new mode is one line here.
#define RV_MODE_LIST(X) \
    X(0, RVModeUnknown) \
    X(1, RVModeBrush) \
    X(2, RVModeHand) \
    X(3, RVModeClone) \
    X(4, RVModeTransform) \
    X(5, RVModeErase) \
    X(6, RVModeDenoise) \
    X(7, RVModeCrop) \
    X(9, RVModeGradient) \
    X(10, RVModeRadial) \
    X(99, RVModeOnboarding) \
    X(100, RVModeLoad) \
    X(200, RVModeHDRMerge) \
    X(300, RVModeDocumentSwitch) \
    X(500, RVModeTransit) \
    X(1001, RVModeVingette) \
    X(1002, RVModeBiColor) \
    X(1003, RVModeDodgeBurn) \
    X(1005, RVModeAdjGradient) \
    X(1006, RVModePipette) \
    X(1007, RVModeFilterLensCorrection) \
    X(1008, RVModeFilterTransform) \
    X(1009, RVModeSunLightRays)

enum RVMode : std::uint64_t {
#define RV_MODE_ENUMERATOR(value, name) name = value,
    RV_MODE_LIST(RV_MODE_ENUMERATOR)
#undef RV_MODE_ENUMERATOR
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
