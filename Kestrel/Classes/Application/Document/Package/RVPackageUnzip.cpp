#include "Application/Document/Package/RVPackageUnzip.h"

#include "Common/Progress/RVProgress.h"
#include "RVServices/RVSLocalization.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace {
// Short extractions finish before a sheet would be seen.
constexpr int kSheetDelayMs = 300;
constexpr int kPollMs = 30;

struct Shared {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<int> permille{0};
};
} // namespace

namespace RVPackageUnzip {

bool run(const std::function<bool(RVZipExtraction& job)>& extractInto, const QString& name, RVZipFailure* failure)
{
    const QString title = RVSLocalization::localizedStringForKey(QStringLiteral("Opening “%@”…")).replace(QStringLiteral("%@"), name);
    // The sheet's cancel handler may outlive this call.
    const auto shared = std::make_shared<Shared>();
    RVZipExtraction job;
    job.cancelled = &shared->cancelled;
    job.progress = [shared](double fraction) { shared->permille = int(fraction * 1000); };
    bool ok = false;
    const auto extract = [&] { ok = extractInto(job); };

    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        extract();
    } else {
        std::thread worker([&] {
            extract();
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
        // Quitting the application also ends this loop; the extraction then stops.
        if (!shared->done)
            loop.exec();
        if (!shared->done)
            shared->cancelled = true;
        worker.join();
        if (sheet)
            RVProgress::endProgress(sheet, false);
    }
    if (failure)
        *failure = job.failure;
    return ok;
}

} // namespace RVPackageUnzip
