// Files from outside: image facts, zipped packages and packs, looks and workspaces on disk.
#include "CoreTestSupport.h"

#include "RVCore/RVFileNameValidator.h"
#include "RVCore/RVImageUtils.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"
#include "TestPaths.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

using namespace rvtest;

namespace {
// Creates missing parent folders first, so tests can name deep paths directly. A failed ASSERT
// leaves only this helper, not the calling test, though the failure is still recorded.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Maps each file's path relative to the folder to its bytes, so two trees in different places can
// be compared with ==. Folders are not listed, so an empty one has to be checked separately.
QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        tree.insert(QDir(folder).relativeFilePath(path), f.readAll());
    }
    return tree;
}

// An archive with the given entries; a link entry's data is its target.
void makeZip(const QString& path, const QList<std::tuple<QString, QByteArray, bool>>& entries)
{
    int err = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the path already holds one.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_TRUE(za);
    for (const auto& [name, data, link] : entries) {
        // libzip keeps no buffer of an empty entry, so only data is handed over.
        char* copy = nullptr;
        if (!data.isEmpty()) {
            // The copy must come from malloc, because libzip releases it with free. It must also
            // outlive this pass of the loop, since libzip reads the data only in zip_close.
            copy = static_cast<char*>(malloc(size_t(data.size())));
            memcpy(copy, data.constData(), size_t(data.size()));
        }
        // The last argument hands ownership of the copy to libzip; it is 0 for an empty entry,
        // which has nothing to free.
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(data.size()), copy ? 1 : 0);
        // The name goes in exactly as given, so tests can store entries with "..", a leading slash
        // or backslashes.
        const zip_int64_t index = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name.toStdString();
        // Unix file modes sit in the upper 16 bits of the external attributes. S_IFLNK there is
        // what turns the entry into a symbolic link.
        if (link)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
    }
    // The archive is written to disk only here, so a failure in any source shows up at this point.
    ASSERT_EQ(zip_close(za), 0);
}
} // namespace

// The .jpg holds text and the .png has no bytes, so the answer has to come from the content. A
// missing file gives the same zero size as an unreadable one.
TEST(RVImageUtils, SizeIsZeroForWhatIsNotAnImage)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("notes.jpg"), "this is text, not a JPEG");
    writeFile(dir.filePath("empty.png"), "");
    QImage picture(30, 20, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(dir.filePath("real.png")));
    struct Case { const char* file; QSizeF size; } cases[] = {
        {"notes.jpg", {0, 0}}, {"empty.png", {0, 0}}, {"missing.tif", {0, 0}}, {"real.png", {30, 20}},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.file);
        EXPECT_EQ(RVImageUtils::sizeForImageWithPath(path), c.size) << c.file;
        // The expected answer follows from the size: 0 by 0 is empty and must not open, 30 by 20
        // must.
        EXPECT_EQ(RVImageUtils::canOpenImageAtURL(QUrl::fromLocalFile(path)), !c.size.isEmpty()) << c.file;
    }
    EXPECT_FALSE(RVImageUtils::thumbnailJPEGFromImageAtPath(dir.filePath("real.png"), QSizeF(10, 10)).isNull());
    EXPECT_TRUE(RVImageUtils::thumbnailJPEGFromImageAtPath(dir.filePath("notes.jpg"), QSizeF(10, 10)).isNull());
}

// None of these files exist, so only the name can decide. Letter case is ignored, the last
// extension counts ("e.nef.txt" is not raw), and a bare "dng" without a dot has no extension.
TEST(RVImageUtils, RawIsToldByExtension)
{
    for (const char* f : {"a.NEF", "b.cr2", "c.dng", "d.ARW", "e.raf"})
        EXPECT_TRUE(RVImageUtils::isRawImage(f)) << f;
    for (const char* f : {"a.jpg", "b.tiff", "c.psd", "dng", "e.nef.txt"})
        EXPECT_FALSE(RVImageUtils::isRawImage(f)) << f;
}

TEST(RVZipArchiveHelper, APackageFolderRoundTrips)
{
    QTemporaryDir dir;
    const QString package = dir.filePath("Edit.crvn");
    writeFile(package + "/Contents/Info.plist", "<plist/>");
    writeFile(package + "/Contents/History/resources/paper.jpg", QByteArray(5000, 'x'));
    writeFile(package + "/Contents/History/History.plist", "steps");
    // An empty folder is easily lost in an archive, and treeOf would not notice, so it gets its
    // own check after unzipping.
    QDir().mkpath(package + "/Contents/History/masks");
    // Taken before zipping, because zipping replaces the package folder.
    const auto before = treeOf(package);

    // The archive takes the package's own path: what was a folder there is a single file
    // afterwards.
    ASSERT_TRUE(RVZipArchiveHelper::zipDocumentAtURL(QUrl::fromLocalFile(package)));
    EXPECT_TRUE(QFileInfo(package).isFile());
    QTemporaryDir scratch;
    const QUrl unzipped = RVZipArchiveHelper::unzipDocumentAtURL(QUrl::fromLocalFile(package), scratch.path());
    ASSERT_FALSE(unzipped.isEmpty());
    // The trailing slash keeps a sibling folder whose name merely begins like the scratch folder
    // from passing.
    EXPECT_TRUE(unzipped.toLocalFile().startsWith(scratch.path() + "/"));
    EXPECT_EQ(treeOf(unzipped.toLocalFile()), before);
    EXPECT_TRUE(QDir(unzipped.toLocalFile() + "/Contents/History/masks").exists());
    // What is unpacked is the user's alone.
    EXPECT_EQ(QFileInfo(scratch.filePath("archive")).permissions() & 0x0077, 0);
}

// Limits are checked before anything is written, and every refusal leaves nothing behind.
TEST(RVZipArchiveHelper, ArchivesBeyondTheLimitsAreRefused)
{
    QList<std::tuple<QString, QByteArray, bool>> many;
    // The <= makes this one entry more than maxEntries, the smallest count that must be refused.
    for (int i = 0; i <= RVZipLimits().maxEntries; ++i)
        many.append({QStringLiteral("f%1").arg(i), QByteArray(), false});
    // Two MiB of zeros deflate to a few KB. The same content can thus break the size cap, break
    // the ratio limit or pass, depending only on the limits given.
    const QList<std::tuple<QString, QByteArray, bool>> zeros{{"blank.pgm", QByteArray(2 << 20, '\0'), false}};
    RVZipLimits small;
    // A cap of 1 MiB lies below the 2 MiB that the blank file expands to.
    small.maxExpandedBytes = 1 << 20;
    RVZipLimits strict;
    // The ratio counts only beyond this many expanded bytes. With 1 MiB free the 2 MiB blank file
    // is judged by its ratio and refused; under the default limits the same file passes, as the
    // last case shows.
    strict.ratioFreeBytes = 1 << 20;
    struct Case {
        const char* name;
        QList<std::tuple<QString, QByteArray, bool>> entries;
        RVZipLimits limits;
        bool lieAboutSize;
        RVZipFailure failure;
    } cases[] = {
        {"more entries than allowed", many, RVZipLimits(), false, RVZipFailure::TooManyEntries},
        {"expands beyond the size cap", zeros, small, false, RVZipFailure::TooLarge},
        {"expands too many times its size", zeros, strict, false, RVZipFailure::TooCompressed},
        {"an entry bigger than it declares", zeros, RVZipLimits(), true, RVZipFailure::Unreadable},
        {"blank masks within the free size", zeros, RVZipLimits(), false, RVZipFailure::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString zip = dir.filePath("bomb.zip");
        makeZip(zip, c.entries);
        if (c.lieAboutSize) {
            // The uncompressed size in the local header (offset 22) and the central directory (24).
            QFile f(zip);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // These are the signatures of a local file header and of a central directory header.
            // The archive in this case holds one entry, so the first match of each is the right
            // one.
            const int local = int(bytes.indexOf("PK\x03\x04")), central = int(bytes.indexOf("PK\x01\x02"));
            ASSERT_TRUE(local >= 0 && central >= 0);
            // The size is overwritten in both headers so that the two agree. The new value is 16,
            // stored little-endian, while the data still expands to 2 MiB. The explicit length of
            // 4 keeps the zero bytes, which would otherwise end the string.
            for (int at : {local + 22, central + 24})
                bytes.replace(at, 4, QByteArray("\x10\0\0\0", 4));
            // Reading moved the position to the end. The patched bytes have the same length, so
            // writing from the start replaces the whole file, which is closed at the end of this
            // block, before extraction opens it.
            f.seek(0);
            f.write(bytes);
        }
        RVZipExtraction job;
        job.limits = c.limits;
        const QString target = dir.filePath("out/target");
        // The return value and job.failure must agree: true goes with None only.
        EXPECT_EQ(RVZipArchiveHelper::unzipArchive(zip, target, nullptr, &job), c.failure == RVZipFailure::None);
        EXPECT_EQ(job.failure, c.failure);
        if (c.failure != RVZipFailure::None) {
            EXPECT_FALSE(QFileInfo::exists(target));
            // Looks beside the target as well, hidden names included, so a leftover working folder
            // or partial file would be found. The list is also empty when "out" was never created.
            EXPECT_TRUE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
            // A refusal must have a text to show; only Unreadable may come without one.
            EXPECT_FALSE(RVZipArchiveHelper::failureText(c.failure).isEmpty() && c.failure != RVZipFailure::Unreadable);
        }
    }
}

TEST(RVZipArchiveHelper, ExtractionReportsProgressAndStopsWhenCancelled)
{
    QTemporaryDir dir;
    QList<std::tuple<QString, QByteArray, bool>> entries;
    for (int i = 0; i < 50; ++i)
        entries.append({QStringLiteral("pkg/f%1").arg(i), QByteArray(100, 'x'), false});
    makeZip(dir.filePath("a.zip"), entries);

    QList<double> reported;
    // The job keeps a pointer to this flag, so the flag has to outlive each extraction that uses
    // the job.
    std::atomic<bool> cancelled{false};
    RVZipExtraction job;
    job.cancelled = &cancelled;
    // Cancels from inside the tenth report, while work remains. With 50 entries to unpack, the
    // stop falls in the middle of the extraction.
    job.progress = [&](double f) {
        reported << f;
        if (reported.size() == 10 && f < 1)
            cancelled = true;
    };
    EXPECT_FALSE(RVZipArchiveHelper::unzipArchive(dir.filePath("a.zip"), dir.filePath("out"), nullptr, &job));
    EXPECT_EQ(job.failure, RVZipFailure::Cancelled);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out")));
    // Only the source archive remains, so files unpacked before the cancel are gone, wherever next
    // to the target they were put.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"a.zip"});

    reported.clear();
    // The job still points to this flag; left set, it would stop the second run too.
    cancelled = false;
    job.progress = [&](double f) { reported << f; };
    ASSERT_TRUE(RVZipArchiveHelper::unzipArchive(dir.filePath("a.zip"), dir.filePath("out"), nullptr, &job));
    ASSERT_FALSE(reported.isEmpty());
    // Equal neighbours are allowed, but progress may not go back.
    EXPECT_TRUE(std::is_sorted(reported.cbegin(), reported.cend()));
    // Compared exactly: the last report has to be 1.0, not a rounded sum just below it.
    EXPECT_EQ(reported.last(), 1.0);
}

TEST(RVZipArchiveHelper, EntriesThatWouldLandOutsideAreRefusedAndNothingIsLeft)
{
    // One bad entry refuses the whole archive: in the first case ok.txt must not appear either.
    // The nested path goes down two folders and up three, ending one above the target. The link
    // case first plants a link to /etc and then writes a file through it.
    struct Case { const char* name; QList<std::tuple<QString, QByteArray, bool>> entries; } cases[] = {
        {"dot-dot", {{"ok.txt", "fine", false}, {"../escaped.txt", "bad", false}}},
        {"nested dot-dot", {{"pkg/Contents/../../../escaped.txt", "bad", false}}},
        {"absolute", {{"/tmp/escaped.txt", "bad", false}}},
        {"backslash", {{"..\\escaped.txt", "bad", false}}},
        {"link", {{"pkg/link", "/etc", true}, {"pkg/link/passwd", "bad", false}}},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString zip = dir.filePath("evil.zip");
        makeZip(zip, c.entries);
        const QString target = dir.filePath("out/target");
        // The parent exists beforehand, so the emptiness check below speaks of leftovers and not
        // of a missing folder.
        QDir().mkpath(dir.filePath("out"));
        EXPECT_FALSE(RVZipArchiveHelper::unzipArchive(zip, target)) << c.name;
        EXPECT_FALSE(QFileInfo::exists(target)) << c.name;
        EXPECT_TRUE(QDir(dir.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty()) << c.name;
        // One step up from out/target is "out", two steps up is the temporary folder itself; both
        // are searched for the escaped file.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("escaped.txt"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("out/escaped.txt"))) << c.name;
    }
    // An existing target is never merged into.
    QTemporaryDir dir;
    makeZip(dir.filePath("good.zip"), {{"a.txt", "a", false}});
    QDir().mkpath(dir.filePath("existing"));
    // The existing folder is empty and is still refused. The same archive then unpacks into a new
    // folder, so the target alone caused the refusal.
    EXPECT_FALSE(RVZipArchiveHelper::unzipArchive(dir.filePath("good.zip"), dir.filePath("existing")));
    EXPECT_TRUE(RVZipArchiveHelper::unzipArchive(dir.filePath("good.zip"), dir.filePath("fresh")));
}

// Spaces around a name are accepted, but a name of spaces only is not. The length limit is tested
// on both sides: 120 characters pass, 121 do not.
TEST(RVFileNameValidator, TypedNamesBecomeFileNamesOnlyWhenSafe)
{
    struct Case { QString name; bool ok; } cases[] = {
        {"My Look", true}, {"  Warm  ", true}, {"", false}, {"   ", false}, {"../up", false}, {"a/b", false},
        {"a\\b", false}, {".hidden", false}, {"tab\tname", false}, {QString(121, 'x'), false}, {QString(120, 'x'), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RVFileNameValidator::isValidName(c.name), c.ok) << c.name.toStdString();
}

// Tests built on this fixture write looks, packs and workspaces through the real services, so each
// one runs with its own ScopedHome.
class RVStoreFolders : public ::testing::Test {
protected:
    ScopedHome home;
    // SetUp runs after the home member has been constructed, so both reloads happen with the
    // scoped home in place. Without them, values held in memory from an earlier test could carry
    // over.
    void SetUp() override { RVUserDefaults::standard().reload(); RVWorkspaceService::reloadLocalWorkspaceInfos(); }
    // The smallest look the tests store: a file name with the look extension, from which the
    // service takes the name, and one exposure layer.
    static QVariantMap look(const QString& name)
    {
        return {{"kRVPresetIdentifierKey", name + "." + RVPresetConstants::presetFileExtension()},
                {"AdjustmentLayers", QVariantList{QVariantMap{{"Identifier", "ExposureAdjustmentLayer"}}}}};
    }
};

TEST_F(RVStoreFolders, ALookInstallsItsFiltersWithTheirStoredValuesAsOneStep)
{
    RVPresetModelPtr enhancer;
    for (const auto& p : RVPresetService::loadPresetsFromGroupIdentifier("bundle.Professional"))
        if (p->name() == "AI Auto Enhancer")
            enhancer = p;
    ASSERT_TRUE(enhancer);
    auto processor = makeLoadedProcessor();
    // Counted after loading, so that the difference below belongs to the look alone.
    const auto levels = processor->historyManager()->levelsOfHistory();
    RVPresetHelpers::installLayersCreatedWithPreset(enhancer, processor.get());   // the plain-pointer form: at once
    QStringList identifiers;
    // Starts at 0, so a missing layer cannot be mistaken for the stored -30.
    double highlights = 0;
    for (const auto& layer : processor->activeLayer()->subLayers()) {
        identifiers << layer->identifier();
        if (layer->identifier() == "HighlightsShadowsAdjustmentLayer")
            highlights = layer->effects().first()->parameterWithIdentifier("Highlights")->value();
    }
    EXPECT_TRUE(identifiers.contains("StructureAdjustmentLayer")) << identifiers.join(", ").toStdString();
    EXPECT_TRUE(identifiers.contains("ContrastAdjustmentLayer"));
    EXPECT_DOUBLE_EQ(highlights, -30);
    EXPECT_EQ(processor->activeLayer()->presetUUID(), enhancer->uuid());
    // However many layers the look adds, the history grows by one level, so a single undo removes
    // them together.
    EXPECT_EQ(processor->historyManager()->levelsOfHistory(), levels + 1);
}

TEST_F(RVStoreFolders, TheBundleHasAIAutoEnhancerInProfessionalAndGroupsKeepStoreOrder)
{
    auto professional = RVPresetService::loadPresetsFromGroupIdentifier("bundle.Professional");
    ASSERT_FALSE(professional.isEmpty()) << RVPresetService::bundlePresetsPath().toStdString();
    bool found = false;
    // The assignment binds last, so one look has to meet all three conditions. A bundled look lies
    // outside the container's group and must carry layers.
    for (const auto& p : professional)
        found |= p->name() == "AI Auto Enhancer" && !p->isInContainersGroup() && !p->layersInfo().isEmpty();
    EXPECT_TRUE(found);

    // Gives the Custom group a look of its own, so that all three kinds of group turn up in the
    // list.
    RVPresetService::createPresetWithDic(look("Mine"));
    QTemporaryDir dir;
    // A pack is a zip archive of look files. This one holds a single look with a known UUID, by
    // which it is looked up below.
    makeZip(dir.filePath("Pack One." + RVPresetConstants::presetPackFileExtension()),
            {{"Pack One/Cool.crvlook", RVPropertyList::toData(QVariantMap{{"UUID", "pack-cool"}, {"Name", "Cool"},
                                                                          {"AdjustmentLayers", QVariantList{}}}), false}});
    ASSERT_TRUE(RVPresetService::addPresetPackWithContentOfURL(QUrl::fromLocalFile(dir.filePath("Pack One.crvlooks"))));
    // Adding the same pack again is refused rather than installed twice.
    EXPECT_FALSE(RVPresetService::addPresetPackWithContentOfURL(QUrl::fromLocalFile(dir.filePath("Pack One.crvlooks"))));
    QStringList kinds;
    for (const auto& g : RVPresetService::loadGroups())
        kinds << g->identifier().section('.', 0, 0);
    // Keeps the first of each kind, so the comparison checks the order in which the kinds first
    // appear: "bundle.Professional" counts as "bundle".
    kinds.removeDuplicates();
    EXPECT_EQ(kinds, (QStringList{"bundle", "pack", "Custom"}));
    ASSERT_TRUE(RVPresetService::extractPresetWithUUID("pack-cool"));
    // The group identifier is "pack." followed by the name of the pack.
    EXPECT_EQ(RVPresetService::extractPresetWithUUID("pack-cool")->groupIdentifier(), "pack.Pack One");
    EXPECT_FALSE(RVPresetService::extractPresetWithUUID("no-such-look"));
}

TEST_F(RVStoreFolders, LooksAreCreatedUnderCheckedNamesOnly)
{
    const QString uuid = RVPresetService::createPresetWithDic(look("Warm"));
    ASSERT_FALSE(uuid.isEmpty());
    // Names are compared without regard to case, so "Warm" also blocks "warm".
    EXPECT_TRUE(RVPresetService::isPresetNameAlreadyTaken("warm"));
    EXPECT_TRUE(RVPresetService::createPresetWithDic(look("Warm")).isEmpty());   // taken
    // The extension is appended to each of these, so even the nameless look arrives as ".crvlook"
    // and has to be refused for its missing name.
    for (const char* bad : {"../Escape", ".hidden", "sub/dir", ""})
        EXPECT_TRUE(RVPresetService::createPresetWithDic(look(bad)).isEmpty()) << bad;
    EXPECT_FALSE(QFileInfo::exists(RVPresetService::containerPresetsPath() + "/Escape.crvlook"));

    auto preset = RVPresetService::extractPresetWithUUID(uuid);
    ASSERT_TRUE(preset);
    EXPECT_TRUE(preset->isInContainersGroup());
    EXPECT_EQ(preset->serialize().value("kRVPresetIdentifierKey").toString(), "Warm.crvlook");
    // The flag is set by UUID, and the look is fetched again to see that it was stored and not
    // just changed on an object in hand.
    RVPresetService::setFavorite(true, uuid);
    EXPECT_TRUE(RVPresetService::extractPresetWithUUID(uuid)->isFavorite());
    // A refused rename must leave the look as it was: the same object is renamed successfully
    // right after.
    EXPECT_FALSE(RVPresetService::updatePreset(preset, "../Moved"));
    ASSERT_TRUE(RVPresetService::updatePreset(preset, "Warmer"));
    // The UUID survives the rename, so references to the look stay valid while its name changes.
    EXPECT_EQ(RVPresetService::extractPresetWithUUID(uuid)->name(), "Warmer");
    EXPECT_TRUE(RVPresetService::deletePreset(RVPresetService::extractPresetWithUUID(uuid)));
    EXPECT_FALSE(RVPresetService::extractPresetWithUUID(uuid));
}

TEST_F(RVStoreFolders, ALookNeverNamesAFileOutsideItsFolder)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("paper.jpg"), "texture");
    QVariantMap withTexture = look("Textured");
    // The resource lies outside the looks folder. Creating the look copies it in and rewrites the
    // entry to name the copy.
    withTexture.insert("CachedResources", QVariantMap{{"/original/paper.jpg", dir.filePath("paper.jpg")}});
    const QString uuid = RVPresetService::createPresetWithDic(withTexture);
    ASSERT_FALSE(uuid.isEmpty());
    const QString copied = RVPresetService::extractPresetWithUUID(uuid)->serialize().value("CachedResources").toMap()
                               .value("/original/paper.jpg").toString();
    EXPECT_TRUE(copied.startsWith(RVPresetService::customGroupPath())) << copied.toStdString();
    EXPECT_TRUE(QFileInfo::exists(copied));

    // A look file written elsewhere that points outside its folder loses those entries.
    writeFile(dir.filePath("secret.txt"), "secret");
    // One entry climbs out with "..", the other is a plain absolute path. The file they name
    // exists, so they cannot be dropped merely because it is missing.
    const QVariantMap planted{{"UUID", "planted"}, {"Name", "Planted"}, {"AdjustmentLayers", QVariantList{}},
                              {"CachedResources", QVariantMap{{"a", "../../../../../../../" + dir.filePath("secret.txt")},
                                                              {"b", dir.filePath("secret.txt")}}}};
    // Written straight to disk, because going through createPresetWithDic would skip the case
    // meant here: a look file that the service did not write.
    ASSERT_TRUE(RVPropertyList::writeFile(RVPresetService::customGroupPath() + "/Planted.crvlook", planted));
    // The look itself still loads; only its resource entries are dropped.
    EXPECT_TRUE(RVPresetService::extractPresetWithUUID("planted")->serialize().value("CachedResources").toMap().isEmpty());
}

TEST_F(RVStoreFolders, WorkspacesBuiltInAndOwn)
{
    QStringList ids;
    for (const auto& w : RVWorkspaceService::bundleWorkspaceInfos())
        ids << w.toMap().value("RVWorkspaceInfoIdKey").toString();
    for (const char* id : {"empty", "default", "essentials"})
        EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_TRUE(RVWorkspaceService::loadEmptyWorkspace().layers.isEmpty());

    auto p = makeLoadedProcessor();
    // Saving the default changes only what a later reset uses. The layer takes on the workspace in
    // the next call.
    RVWorkspaceService::saveDefaultWorkspaceByIdentifier("essentials");
    RVWorkspaceService::resetActiveLayerToDefaultWorkspaceInProcessor(p.get());
    auto layer = p->activeLayer();
    EXPECT_EQ(layer->workspace().identifier, "essentials");
    // The extra layer is the develop layer, which is not part of the workspace's list and has to
    // stay last.
    ASSERT_EQ(layer->subLayers().size(), RVWorkspaceService::loadWorkspaceWithIdentifier("essentials", p.get()).layers.size() + 1);
    EXPECT_EQ(layer->subLayers().last(), layer->developLayer());

    // A name that cannot be a file name gives an invalid workspace instead of an error to catch.
    EXPECT_FALSE(RVWorkspaceService::createWithName("../x", layer->visibleLayers()).isValid());
    const RVWorkspace mine = RVWorkspaceService::createWithName("Mine", layer->visibleLayers());
    ASSERT_TRUE(RVWorkspaceService::save(mine));
    ASSERT_EQ(RVWorkspaceService::localWorkspaceInfos().size(), 1);
    EXPECT_EQ(RVWorkspaceService::loadWorkspaceWithIdentifier(mine.identifier, p.get()).name, "Mine");
    // The identifier behind the "../" is a real one, so the refusal is due to the path. The plain
    // identifier then deletes the workspace.
    EXPECT_FALSE(RVWorkspaceService::deleteById("../" + mine.identifier));
    EXPECT_TRUE(RVWorkspaceService::deleteById(mine.identifier));
    EXPECT_TRUE(RVWorkspaceService::localWorkspaceInfos().isEmpty());
}
