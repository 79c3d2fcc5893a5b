// Filters of our own that exercise the filter host: which one is chosen when the file is built
// (RVTF_INVERT, RVTF_CANCEL, RVTF_THROW, RVTF_OUT_OF_BOUNDS, RVTF_CRASH).
#include "RVPSPlugin/RVPSPluginInterface.h"

#include <csignal>
#include <cstdint>
#include <stdexcept>

namespace {

// Reads the whole image and writes its inverse, with the strides the host answers.
[[maybe_unused]] void invertWith(RVPSFilterRecord* record, RVPSRect rect, int16_t* result)
{
    record->inRect = rect;
    record->outRect = rect;
    record->inLoPlane = record->outLoPlane = 0;
    record->inHiPlane = record->outHiPlane = 2;
    if ((*result = record->advanceState()) != 0)
        return;
    const RVPSRect in = record->inRect;
    const auto* from = static_cast<const uint8_t*>(record->inData);
    auto* to = static_cast<uint8_t*>(record->outData);
    if (!from || !to)
        return;
    for (int y = 0; y < in.bottom - in.top; ++y)
        for (int x = 0; x < in.right - in.left; ++x)
            for (int k = 0; k < 3; ++k)
                to[y * record->outRowBytes + x * record->outColumnBytes + k * record->outPlaneBytes]
                    = uint8_t(255 - from[y * record->inRowBytes + x * record->inColumnBytes + k * record->inPlaneBytes]);
    record->inRect = record->outRect = RVPSRect{0, 0, 0, 0};
}

} // namespace

extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, void* filterRecord, intptr_t*, int16_t* result)
{
    [[maybe_unused]] auto* record = static_cast<RVPSFilterRecord*>(filterRecord);
#if defined(RVTF_CANCEL)
    if (selector == filterSelectorParameters) {
        *result = rvpsUserCanceledErr;
        return;
    }
#endif
    if (selector != filterSelectorStart)
        return;
#if defined(RVTF_THROW)
    throw std::runtime_error("a filter that throws");
#elif defined(RVTF_CRASH)
    std::raise(SIGSEGV);
#elif defined(RVTF_OUT_OF_BOUNDS)
    // Far more than the image on every side, and planes that do not exist.
    record->inLoPlane = 0;
    record->inHiPlane = 30;
    invertWith(record, RVPSRect{-100, -100, int16_t(record->filterRect.bottom + 500), int16_t(record->filterRect.right + 500)}, result);
#else
    invertWith(record, record->filterRect, result);
#endif
}
