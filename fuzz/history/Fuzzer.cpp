// libFuzzer target: every input is read as a stored history dictionary (a History.plist, or the
// one a package's Info.plist carries) and restored as the editor restores a saved edit: into a
// fresh manager whose folder holds the edit's mask and content files, bound to a processor of the
// photo, each level restored and rendered, then saved again. What is saved must read back.
//   RV_FUZZ_WRITE_SEEDS=DIR ./fuzz   writes seeds made from a real edit into DIR and ends.
#include "HistoryEdit.h"

#include "RVFoundation/RVPropertyList.h"

#include <cstdint>
#include <cstdlib>

namespace {

QString g_template;   // masks/ and contents/ of the edit

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(path, target);
    }
}

void writeSeeds(const QString& dir, const QVariantMap& dict)
{
    QDir().mkpath(dir);
    QString error;
    RVPropertyList::writeFile(dir + QStringLiteral("/full.bplist"), dict, RVPropertyListFormat::Binary, &error);
    // At an undone level, as a package saved after an undo holds it.
    QVariantMap undone = dict;
    undone.insert(QStringLiteral("CurrentLevel"), 2);
    RVPropertyList::writeFile(dir + QStringLiteral("/undone.bplist"), undone, RVPropertyListFormat::Binary, &error);
    // A one-step save: the current step only, at level 0; also as XML from before temperature and
    // tint were normalized.
    const QVariantList steps = dict.value(QStringLiteral("Steps")).toList();
    QVariantMap one = dict;
    one.insert(QStringLiteral("Steps"), QVariantList{steps.value(dict.value(QStringLiteral("CurrentLevel")).toInt())});
    one.insert(QStringLiteral("CurrentLevel"), 0);
    RVPropertyList::writeFile(dir + QStringLiteral("/one-step.bplist"), one, RVPropertyListFormat::Binary, &error);
    one.remove(QStringLiteral("NormalizedTemperatureAndTint"));
    RVPropertyList::writeFile(dir + QStringLiteral("/one-step-old.plist"), one, RVPropertyListFormat::Xml, &error);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const QString root = fuzzedit::startSandbox(argc, argv, "history");
    std::shared_ptr<RVImageProcessor> keep;
    const fuzzedit::Edit edit = fuzzedit::makeEdit(keep);
    g_template = root + QStringLiteral("/template");
    copyFolder(edit.folder + QStringLiteral("/masks"), g_template + QStringLiteral("/masks"));
    copyFolder(edit.folder + QStringLiteral("/contents"), g_template + QStringLiteral("/contents"));
    if (const char* seeds = getenv("RV_FUZZ_WRITE_SEEDS")) {
        writeSeeds(QString::fromLocal8Bit(seeds), edit.historyDict);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes), qsizetype(size));
    const RVPropertyListResult plist = RVPropertyList::fromData(data);
    if (!plist.ok() || plist.value.typeId() != QMetaType::QVariantMap)
        return 0;
    {
        auto history = std::make_shared<RVHistoryManager>();
        copyFolder(g_template, history->historyPath());
        if (!history->applyHistoryDict(plist.value.toMap(), false))
            return 0;
        auto processor = RVImageProcessor::make();
        processor->setHistoryManager(history);   // as a document binds the manager it read
        processor->setSource(fuzzedit::photo());
        history->restoreHistory();
        const int64_t levels = history->levelsOfHistory();
        if (history->currentLevelOfHistory() < 0 || history->currentLevelOfHistory() >= levels)
            std::abort();
        for (int64_t level = 0; level < std::min<int64_t>(levels, 8); ++level) {
            history->setCurrentLevelOfHistory(level);
            fuzzedit::renderSmall(*processor);
        }
        fuzzedit::settle();
        const QVariantMap saved = history->historyDictWithResourcesData(false, true);
        auto again = std::make_shared<RVHistoryManager>();
        if (!again->applyHistoryDict(saved, false))
            std::abort();   // what we save we must read
        fuzzedit::settle();
    }
    vesk::clearCache();
    return 0;
}
