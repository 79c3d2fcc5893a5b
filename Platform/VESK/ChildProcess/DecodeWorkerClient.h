#pragma once
// The parent's side of the decode worker: makes a channel, runs the worker on it and waits.
// Blocking; the engine calls it from one of its own queues, never the main thread.
#include "VESK/ChildProcess/DecodeChannel.h"

#include <atomic>
#include <memory>
#include <string>

namespace vesk {

struct DecodeWorkerResult {
    std::unique_ptr<DecodeChannel> channel;  // holds the pixels while it lives; null on failure
    int exitStatus = -1;                     // the worker's status; -1 when it did not run or was killed
    std::string error;
    bool ok() const { return channel != nullptr; }
};

// workerPath: the decode-worker executable (an argument vector is built; no shell is involved).
// A worker made ready by `prepareDecodeWorker` serves the request when there is one (and another
// is made ready for the next); else one is started for it. Once `cancel` is set the worker is
// killed and the result says "cancelled".
DecodeWorkerResult decodeInWorker(const std::string& workerPath, const DecodeRequest& request,
                                  const std::atomic<bool>* cancel = nullptr);

// Starts a worker that loads and then waits for its request, so that a decode does not wait for
// a process to start (about 20 ms of loading libraries). At most one waits; it ends by itself
// when this process does.
void prepareDecodeWorker(const std::string& workerPath);

} // namespace vesk
