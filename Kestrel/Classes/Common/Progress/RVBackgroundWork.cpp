/*
 * Runs a piece of work on its own thread while the caller waits in a local event loop, so the
 * interface keeps responding and a progress sheet can appear. The worker and the poll timer meet
 * in the atomics of Shared: progress and completion go one way, cancellation the other. Away from
 * the application's thread, or without an application, the work runs directly and without a sheet.
 */
#include "Common/Progress/RVBackgroundWork.h"

#include "Common/Progress/RVProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <memory>
#include <thread>

namespace {
// Short work finishes before a sheet would be seen.
constexpr int kSheetDelayMs = 300;
constexpr int kPollMs = 30;

struct Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<int> permille{0};
};
} // namespace

namespace RVBackgroundWork {

bool run(const QString& title, const std::function<bool(RVBackgroundJob& job)>& work)
{
    // The sheet's cancel handler may outlive this call.
    const auto shared = std::make_shared<Shared>();
    // Progress travels as whole thousandths in one atomic int: 0.5 is stored as 500 and divided
    // back for the sheet.
    RVBackgroundJob job{shared->cancelled, [shared](double fraction) { shared->permille = int(fraction * 1000); }};
    bool ok = false;

    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return work(job);

    std::thread worker([&] {
        ok = work(job);
        shared->done = true;
    });
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer elapsed;
    elapsed.start();
    RVProgressRequestID sheet = 0;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (shared->done) {
            loop.quit();
            return;
        }
        if (!sheet && elapsed.elapsed() >= kSheetDelayMs)
            sheet = RVProgress::beginProgressWithPercentsForWindow(nullptr, title, [shared] { shared->cancelled = true; });
        if (sheet)
            RVProgress::setProgress(shared->permille / 1000.0);
    });
    poll.start(kPollMs);
    // Quitting the application also ends this loop; the work then stops.
    if (!shared->done)
        loop.exec();
    // Cancelling is a request; the join still waits until the work returns.
    if (!shared->done)
        shared->cancelled = true;
    // The worker uses ok and job on this stack, so it must end before the return; the join also
    // makes its write to ok visible here.
    worker.join();
    if (sheet)
        RVProgress::endProgress(sheet, false);
    return ok;
}

} // namespace RVBackgroundWork
