// libFuzzer target: every input is read as a saved edit in each form: the flat form, the
// Info.plist of a package folder, and a zipped package. Whatever it holds, the reader writes only
// into the history manager's folder, which holds no links afterwards, and leaves nothing in the
// temporary folder.
#include "FakeHistoryManager.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageReader.h"
#include "RVFoundation/RVLog.h"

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
        const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        root = QStringLiteral("%1/package-fuzz-%2").arg(QString::fromLatin1(shm)).arg(getpid());
        QDir(root).removeRecursively();
        QDir().mkpath(root + QStringLiteral("/tmp"));
        QDir().mkpath(root + QStringLiteral("/in/edit.crvn/Contents/History/resources"));
        QFile resource(root + QStringLiteral("/in/edit.crvn/Contents/History/resources/a.jpg"));
        resource.open(QIODevice::WriteOnly);
        resource.write("cached");
        // The reader's temporary folders, and the history managers', go here.
        setenv("TMPDIR", QFile::encodeName(root + QStringLiteral("/tmp")).constData(), 1);
        RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
    }
    ~Sandbox() { QDir(root).removeRecursively(); }
    QString in(const char* name) const { return root + QStringLiteral("/in/") + QLatin1String(name); }
};

void write(const QString& path, const uint8_t* bytes, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), qint64(size)) != qint64(size))
        std::abort();
}

// Everything in the sandbox lies in the inputs or in `history`'s own folder, and holds no link.
void checkSandbox(const Sandbox& sandbox, const QString& historyRoot)
{
    QDirIterator all(sandbox.root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
    const QString in = sandbox.root + QStringLiteral("/in");
    const QString tmp = sandbox.root + QStringLiteral("/tmp");
    while (all.hasNext()) {
        const QString path = all.next();
        if (path == in || path.startsWith(in + QLatin1Char('/')) || path == tmp)
            continue;
        const bool inHistory = !historyRoot.isEmpty() && (path == historyRoot || path.startsWith(historyRoot + QLatin1Char('/')));
        if (!inHistory || QFileInfo(path).isSymLink())
            std::abort();
    }
}

void readOnce(const Sandbox& sandbox, const QString& path, const QByteArray* flat)
{
    std::shared_ptr<FakeHistoryManager> made;
    RVDocumentPackageReadRequest request;
    request.typeName = kDocumentType;
    request.makeHistoryManager = [&made] {
        made = std::make_shared<FakeHistoryManager>();
        return made;
    };
    const RVDocumentPackageReadResult read = flat ? RVDocumentPackageReader::readFromData(*flat, QStringLiteral("edit.crvn"), request)
                                                  : RVDocumentPackageReader::readFromPath(path, request);
    if (read.ok() && !read.historyManager)
        std::abort();
    // Only a regular file outside the system's folders is offered as the original.
    if (read.originalImageURL.isValid()) {
        const QString original = read.originalImageURL.toLocalFile();
        if (!QFileInfo(original).isFile() || original.startsWith(QLatin1String("/proc")) || original.startsWith(QLatin1String("/dev"))
            || original.startsWith(QLatin1String("/sys")))
            std::abort();
    }
    checkSandbox(sandbox, made ? QFileInfo(made->historyPath()).absolutePath() : QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    static Sandbox sandbox;
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    readOnce(sandbox, {}, &data);

    write(sandbox.in("edit.crvn/Contents/Info.plist"), bytes, size);
    readOnce(sandbox, sandbox.in("edit.crvn"), nullptr);

    write(sandbox.in("zipped.crvn"), bytes, size);
    readOnce(sandbox, sandbox.in("zipped.crvn"), nullptr);

    // With every history manager gone, the temporary folder is empty again.
    if (!QDir(sandbox.root + QStringLiteral("/tmp")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        std::abort();
    return 0;
}
