#pragma once
// Long work of one command (unpacking a document or a look pack, copying a package's history) on
// a worker thread. On the main thread the event loop keeps running meanwhile (the window repaints,
// quit requests arrive) and work that lasts longer than a moment shows the percentage sheet, whose
// cancel button stops it. Off the main thread, or without an application, the work runs in place.
#include <QString>

#include <atomic>
#include <functional>

struct RVBackgroundJob {
    const std::atomic<bool>& cancelled;         // set by the sheet's cancel button or by quitting
    std::function<void(double)> progress;       // 0…1, from any thread
};

namespace RVBackgroundWork {

// Runs `work` as described above under the sheet's `title`; answers what `work` answered.
bool run(const QString& title, const std::function<bool(RVBackgroundJob& job)>& work);

} // namespace RVBackgroundWork
