#pragma once
// The worker's side of a decode channel: opens the request the parent left in shared memory,
// decodes the image with libvips (a camera file with LibRaw, or its own preview) and writes the
// pixels and the outcome back into the segment.
#include <memory>

namespace vips {
class VImage;
}

namespace vesk {

struct RawPreview;

// Exit statuses of the worker, as the parent sees them.
enum DecodeWorkerStatus : int {
    kDecodeWorkerSuccess = 0,
    kDecodeWorkerNoRequest = 1,    // no channel, or no valid request in it
    kDecodeWorkerDecodeFailed = 2, // the file could not be decoded (message in the channel)
    kDecodeWorkerNoMemory = 3,     // the pixels did not fit in shared memory
};

class ProcessChildContext {
public:
    explicit ProcessChildContext(unsigned long channel);
    ~ProcessChildContext();
    ProcessChildContext(const ProcessChildContext&) = delete;
    ProcessChildContext& operator=(const ProcessChildContext&) = delete;

    // True when the channel holds a request this worker can serve.
    bool initialize();
    // Serves the request; answers the exit status (DecodeWorkerStatus).
    int run();

private:
    int runRaw();
    bool writePreview(const RawPreview& preview);
    int writeImage(const vips::VImage& image);
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vesk
