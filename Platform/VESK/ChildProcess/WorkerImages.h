#pragma once
// The decode worker's libvips half: plain image files. A camera file needs LibRaw alone (its
// JPEG preview goes back undecoded), so the worker leaves libvips (and the hundred libraries it
// brings) unloaded until a request needs it: the worker program loads this half from
// "lib/decode-worker-images.so" beside itself, tests and fuzzing link it in.
#include "VESK/ChildProcess/DecodeChannel.h"

#include <cstddef>
#include <cstdint>

namespace vesk {

// Where decoded pixels go: `allocate` answers page memory for that many bytes, null when it cannot.
struct WorkerPixels {
    void* context = nullptr;
    void* (*allocate)(void* context, std::size_t bytes) = nullptr;
};

struct WorkerImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bands = 0;
    std::uint32_t bytesPerSample = 0;
    char error[kDecodeErrorCapacity] = {};
};

// Each answers a DecodeWorkerStatus; the error is set on failure.
struct WorkerImageDecoders {
    // The file at `path`, no longer than `maxDimension` on its longest side (0: full size).
    int (*decodeFile)(const char* path, std::uint32_t maxDimension, const WorkerPixels* pixels, WorkerImage* image);
};

// The decoders of this half when it is linked in.
const WorkerImageDecoders* linkedWorkerImageDecoders();

} // namespace vesk

// The module's one entry (dlsym name "vesk_worker_image_decoders").
extern "C" const vesk::WorkerImageDecoders* vesk_worker_image_decoders();
