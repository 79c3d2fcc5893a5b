// libFuzzer target: every input is read as a saved edit in each form: the flat form, the
// Info.plist of a package folder, and a zipped package. Whatever it holds, the reader writes only
// into the history manager's folder, which holds no links afterwards, and leaves nothing in the
// temporary folder.
//   RV_FUZZ_WRITE_SEEDS=DIR ./fuzz   writes packages of a real edit (history, masks, steps) into DIR
//                                    and ends.
#include "../support/Scratch.h"
#include "FakeHistoryManager.h"
#include "../history/HistoryEdit.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageReader.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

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
        root = QString::fromStdString(fuzzscratch::path("package"));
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

// Seeds from a real edit: its Info.plist (full history, and one step) and the zipped package
// holding its history folder (History.plist, masks, contents, the original's cached copy). The
// original is the sandbox's "a.jpg" cache, whose path the reader finds a regular file.
void writeSeeds(int* argc, char*** argv, const QString& dir)
{
    using namespace RVDocumentPackage;
    const QString root = fuzzedit::startSandbox(argc, argv, "package-seeds");
    std::shared_ptr<RVImageProcessor> keep;
    const fuzzedit::Edit edit = fuzzedit::makeEdit(keep);
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    const QString original = QStringLiteral("%1/package-fuzz-original.jpg").arg(QString::fromLatin1(shm));
    QVariantMap history = edit.historyDict;
    history.insert(QStringLiteral("cachedTexturesDict"), QVariantMap{{original, QStringLiteral("a.jpg")}});
    const QVariantMap info{{kShortVersionKey, QStringLiteral("1.2.2")}, {kHistoryDictKey, history},
                           {kOriginalImagePathKey, original}, {kSaveHistoryKey, true}, {kDeleteOrigResourcesKey, false}};
    QDir().mkpath(dir);
    QString error;
    RVPropertyList::writeFile(dir + QStringLiteral("/full-history.bplist"), info, RVPropertyListFormat::Binary, &error);
    QVariantMap oneStep = history;
    const QVariantList steps = history.value(QStringLiteral("Steps")).toList();
    oneStep.insert(QStringLiteral("Steps"), QVariantList{steps.value(history.value(QStringLiteral("CurrentLevel")).toInt())});
    oneStep.insert(QStringLiteral("CurrentLevel"), 0);
    QVariantMap oneStepInfo = info;
    oneStepInfo.insert(kHistoryDictKey, oneStep);
    RVPropertyList::writeFile(dir + QStringLiteral("/one-step.bplist"), oneStepInfo, RVPropertyListFormat::Binary, &error);

    const QString package = root + QStringLiteral("/zip/edit.crvn/Contents");
    const QString stored = package + QStringLiteral("/History");
    for (const char* folder : {"masks", "contents"}) {
        QDir().mkpath(stored + QLatin1Char('/') + QLatin1String(folder));
        for (const QString& name : QDir(edit.folder + QLatin1Char('/') + QLatin1String(folder)).entryList(QDir::Files))
            QFile::copy(edit.folder + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name,
                        stored + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + name);
    }
    QDir().mkpath(stored + QStringLiteral("/resources"));
    QFile cached(stored + QStringLiteral("/resources/a.jpg"));
    cached.open(QIODevice::WriteOnly);
    cached.write("cached");
    cached.close();
    RVPropertyList::writeFile(stored + QStringLiteral("/History.plist"), history, RVPropertyListFormat::Binary, &error);
    RVPropertyList::writeFile(package + QStringLiteral("/Info.plist"), info, RVPropertyListFormat::Binary, &error);
    RVZipArchiveHelper::zipFolder(root + QStringLiteral("/zip"), dir + QStringLiteral("/full-history.crvn"));
    QDir(root).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (const char* seeds = getenv("RV_FUZZ_WRITE_SEEDS")) {
        writeSeeds(argc, argv, QString::fromLocal8Bit(seeds));
        std::exit(0);
    }
    // The original a seed names: a regular file, as the reader asks.
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    QFile original(QStringLiteral("%1/package-fuzz-original.jpg").arg(QString::fromLatin1(shm)));
    if (original.open(QIODevice::WriteOnly))
        original.write("original");
    return 0;
}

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
