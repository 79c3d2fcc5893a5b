// Filters of our own that exercise the filter host: which one is chosen when the file is built
// (RVTF_INVERT, RVTF_CANCEL, RVTF_THROW, RVTF_OUT_OF_BOUNDS, RVTF_CRASH, RVTF_PROBE, RVTF_HANG,
// RVTF_HUNGRY, RVTF_GARBAGE).
#include "RVPSPlugin/RVPSPluginInterface.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// Keeps the compiler from leaving out an allocation that is only written.
[[maybe_unused]] void* volatile gSink = nullptr;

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
#if defined(RVTF_PROBE)
    // Asks the host's services and writes the answers into the first three rows, 8 pixels wide:
    // row 0 holds (title answered, title length, 0) (EXIF refused, EXIF length low and high byte)
    // (suite refused, pointer kept, 0); row 1 the title's bytes and row 2 the EXIF block's first
    // bytes, one per sample. Every other pixel is left unwritten.
    record->outRect = RVPSRect{0, 0, 3, 8};
    record->outLoPlane = 0;
    record->outHiPlane = 2;
    if ((*result = record->advanceState()) != 0 || !record->outData)
        return;
    auto* out = static_cast<uint8_t*>(record->outData);
    auto at = [&](int x, int y, int k) -> uint8_t& { return out[y * record->outRowBytes + x * record->outColumnBytes + k * record->outPlaneBytes]; };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 8; ++x)
            for (int k = 0; k < 3; ++k)
                at(x, y, k) = 0;
    // A handle's bytes into row `y`, and its size.
    const auto copyRow = [&](RVPSHandle handle, int y) {
        const int32_t size = handle ? record->handleProcs->getSizeProc(handle) : -1;
        if (handle) {
            const auto* bytes = static_cast<const uint8_t*>(record->handleProcs->lockProc(handle, 0));
            for (int32_t i = 0; i < size && i < 24; ++i)
                at(i / 3, y, i % 3) = bytes[i];
            record->handleProcs->disposeProc(handle);
        }
        return size;
    };
    RVPSHandle title = nullptr;
    const RVPSErr titleErr = record->propertyProcs->getPropertyProc(rvpsPropSignature, rvpsPropTitle, 0, nullptr, &title);
    at(0, 0, 0) = titleErr == 0;
    at(0, 0, 1) = uint8_t(copyRow(title, 1));
    RVPSHandle exif = nullptr;
    at(1, 0, 0) = record->propertyProcs->getPropertyProc(rvpsPropSignature, rvpsPropEXIF, 0, nullptr, &exif) == rvpsUnavailableErr;
    const int32_t exifSize = copyRow(exif, 2);
    at(1, 0, 1) = uint8_t(exifSize > 0 ? exifSize & 0xff : 0);
    at(1, 0, 2) = uint8_t(exifSize > 0 ? (exifSize >> 8) & 0xff : 0);
    static const int sentinel = 0;
    const void* suite = &sentinel;
    at(2, 0, 0) = record->sSPBasic->AcquireSuite("No Such Suite", 1, &suite) == rvpsSuiteUnimplemented;
    at(2, 0, 1) = suite == &sentinel;
    record->outRect = RVPSRect{0, 0, 0, 0};
#elif defined(RVTF_HANG)
    // Spins for ever, as a filter stuck in a loop does.
    volatile uint64_t turns = 0;
    for (;;)
        turns = turns + 1;
#elif defined(RVTF_HUNGRY)
    // Asks for 10 GB and uses it; a C filter answers memFullErr when the memory is refused.
    const size_t size = size_t(10) << 30;
    void* block = std::malloc(size);
    if (!block) {
        *result = rvpsMemFullErr;
        return;
    }
    gSink = block;
    std::memset(gSink, 1, size);
    std::free(gSink);
#elif defined(RVTF_GARBAGE)
    // Writes noise where the host would write its answer, and leaves as if all went well.
    int fd = open("/proc/self/cmdline", O_RDONLY);
    std::string line(4096, '\0');
    const ssize_t n = fd >= 0 ? read(fd, line.data(), line.size()) : -1;
    if (fd >= 0)
        close(fd);
    line.resize(n > 0 ? size_t(n) : 0);
    const size_t key = line.find(std::string("--out", 6));
    if (key != std::string::npos) {
        const int out = open(line.c_str() + key + 6, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const char noise[] = "\x89PNG\r\n\x1a\n this is not a picture";
        if (out >= 0) {
            [[maybe_unused]] const ssize_t written = write(out, noise, sizeof noise);
            close(out);
        }
    }
    _exit(0);
#elif defined(RVTF_THROW)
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
