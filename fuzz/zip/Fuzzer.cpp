// libFuzzer target: every input is unpacked as an archive into a fresh folder of a sandbox. What
// lands anywhere else in the sandbox, a link, or a failed extraction that leaves files is a fault.
#include "../support/Scratch.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVLog.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

struct Sandbox {
    QString root;
    Sandbox()
    {
        root = QString::fromStdString(fuzzscratch::path("zip"));
        QDir(root).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/inner"));
    }
    ~Sandbox() { QDir(root).removeRecursively(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Sandbox sandbox;
    static const bool quiet = [] {
        // Refusals are expected by the thousand; above every level nothing is written.
        RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
        return true;
    }();
    (void)quiet;
    const QString inner = sandbox.root + QStringLiteral("/inner");
    const QString zip = inner + QStringLiteral("/input.zip");
    const QString target = inner + QStringLiteral("/out");
    QFile file(zip);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
    file.close();

    RVZipExtraction job;
    job.limits.maxExpandedBytes = 64 << 20;   // a fuzzing machine's disk, not a user's
    const bool ok = RVZipArchiveHelper::unzipArchive(zip, target, nullptr, &job);
    if (ok != (job.failure == RVZipFailure::None))
        std::abort();
    QDirIterator all(sandbox.root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    while (all.hasNext()) {
        const QString path = all.next();
        const QFileInfo info(path);
        const bool inTarget = path == target || path.startsWith(target + QLatin1Char('/'));
        if (path == inner || path == zip)
            continue;
        if (!ok || !inTarget || info.isSymLink())
            std::abort();   // outside the target, left after a failure, or a link
    }
    QDir(target).removeRecursively();
    return 0;
}
