#pragma once
// The worker's side of a decode channel: opens the request the parent left in shared memory,
// decodes the file (a camera file with LibRaw, which also finds a camera's JPEG preview; a plain
// file with the libvips half, WorkerImages.h) and writes the pixels (or the preview's bytes) and
// the outcome back into the segment.
#include <cstddef>
#include <functional>
#include <memory>

namespace vesk {

struct RawPreview;
struct WorkerImageDecoders;
struct WorkerImage;
struct WorkerPixels;

// Where the libvips half comes from, asked when a request first needs it; null: there is none
// (plain files are then refused).
using WorkerImageDecodersSource = const WorkerImageDecoders* (*)();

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

    static void setImageDecodersSource(WorkerImageDecodersSource source);
    // For a process that ends right after its context: the pixel pages stay mapped for the exit,
    // which takes them down at once, where an unmap of their own flushes the TLB of every core the
    // decode's threads ran on (milliseconds for a large picture, on the parent's wait).
    static void setPagesLeftToProcessExit(bool left);

private:
    static const WorkerImageDecoders* imageDecoders();
    int runRaw();
    bool writePreview(const RawPreview& preview);
    // The segment grown to hold `bytes` of pixels after the header, mapped; null when it cannot.
    void* pixelPages(std::size_t bytes);
    int decodeWith(const std::function<int(const WorkerPixels*, WorkerImage*)>& decode);
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vesk
