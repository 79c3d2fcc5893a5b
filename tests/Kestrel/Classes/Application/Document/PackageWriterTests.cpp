/*
 * Saves the fixture's edit with different options and checks the package on disk: its entries, its
 * Info.plist, which cached files it keeps and which save level the history records. The failure
 * tests first save a good package, then make a second save fail and compare the package with a
 * listing taken before it. They also look for hidden entries beside the package, because the
 * writer builds its copy there before putting it in place. The last test covers staging folders
 * left by interrupted saves and the notes that lead to them.
 */
#include "PackageTestSupport.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVPackageSaveJournal.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVStandardPaths.h"
#include "FileSizeLimit.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>

#include <unistd.h>

using namespace RVDocumentPackage;

namespace {

// Unlike the helper of the same name in the reader tests, this one leaves the resource flags
// alone, so the cached original and the texture stay in the package.
RVDocumentPackageOptions fullSave()
{
    RVDocumentPackageOptions options;
    options.saveHistory = true;
    return options;
}

QVariantMap readInfo(const QString& package)
{
    return RVPropertyList::readDictionary(package + QStringLiteral("/Contents/Info.plist"));
}

// Staging folders have names such as .edit.crvn.saving-0123456789ab, so after a finished or failed
// save a dot entry in the folder means that something was left behind. Without QDir::Hidden they
// would not be listed at all.
QStringList hiddenSiblings(const QString& folder)
{
    QStringList hidden;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith('.'))
            hidden << name;
    return hidden;
}

} // namespace

TEST(PackageWriter, WritesExactlyTheEntriesOfTheFormat)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());

    // The whole listing is compared, so an entry too many fails the test just as a missing one
    // does.
    EXPECT_EQ(entriesUnder(f.package),
              QStringList({"Contents/", "Contents/History/", "Contents/History/resources/",
                           "Contents/History/resources/Camera.DCP", "Contents/History/resources/orig-1.jpg",
                           "Contents/History/resources/tex-2.png", "Contents/History/steps/",
                           "Contents/History/steps/1.plist", "Contents/Info.plist", "Contents/PkgInfo",
                           "Contents/Thumbnail"}));
    EXPECT_EQ(fileData(f.package + "/Contents/PkgInfo"),
              fileData(RVBundle::pathForResource(kPkgInfo, {}, kTemplateFolder)));
    const QByteArray thumbnail = fileData(f.package + "/Contents/Thumbnail");
    // JPEG data begins with these bytes; the size check after it shows that the image can be
    // decoded too.
    EXPECT_TRUE(thumbnail.startsWith("\xFF\xD8\xFF"));
    EXPECT_EQ(QImage::fromData(thumbnail).size(), QSize(64, 48));
    // Nothing is left beside the package.
    EXPECT_TRUE(hiddenSiblings(f.dir.path()).isEmpty());
}

TEST(PackageWriter, InfoPlistIsXmlWithTheDocumentKeys)
{
    PackageFixture f;
    auto content = f.content();
    // kSaveHistoryKey is one the writer sets itself, here given text in place of a flag, so the
    // test can see which of the two values ends up in the file.
    content.additionalProperties = {{"RVExtra", 7}, {kSaveHistoryKey, "overridden"}};
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, content, fullSave()).ok());

    EXPECT_TRUE(fileData(f.package + "/Contents/Info.plist").startsWith("<?xml version=\"1.0\""));
    const QVariantMap info = readInfo(f.package);
    const QVariantMap bundle = RVBundle::infoDictionary();
    EXPECT_EQ(info.value(kShortVersionKey).toString(), bundle.value(kShortVersionKey).toString());
    EXPECT_EQ(info.value(kBundleVersionKey).toString(), bundle.value(kBundleVersionKey).toString());
    EXPECT_EQ(info.value(kMainBundleIdentifierKey).toString(), RVBundle::bundleIdentifier());
    EXPECT_EQ(info.value(kHistoryDictKey).toMap(), f.history->fullDict);
    EXPECT_EQ(info.value(kOriginalImagePathKey).toString(), f.original);
    // A missing key would give an invalid QVariant, which does not equal false, so this also shows
    // that the key is written when the flag is off.
    EXPECT_EQ(info.value(kDeleteOrigResourcesKey), QVariant(false));
    EXPECT_EQ(info.value(kQuickLookThumbnailSizeKey).toString(), "{64, 48}");
    // The template's own keys are kept; additional properties win over the written ones.
    EXPECT_EQ(info.value("CFBundlePackageType").toString(), "BNDL");
    EXPECT_EQ(info.value("RVExtra").toLongLong(), 7);
    EXPECT_EQ(info.value(kSaveHistoryKey).toString(), "overridden");
}

// Default options save only the current state. The package then gets the manager's current
// dictionary and the folder made for that one step, so neither steps/ nor any of the cached files
// are in it.
TEST(PackageWriter, CurrentStateOnlyUsesTheOneStepFolder)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), {}).ok());
    const QVariantMap info = readInfo(f.package);
    EXPECT_EQ(info.value(kSaveHistoryKey), QVariant(false));
    EXPECT_EQ(info.value(kHistoryDictKey).toMap(), f.history->currentDict);
    EXPECT_EQ(entriesUnder(f.package + "/Contents/History"), QStringList({"resources/", "state.plist"}));
}

// A save meant for copying an edit leaves out the things that belong to one document: PkgInfo, the
// thumbnail and its size, and the path of the original.
TEST(PackageWriter, CopyHasOnlyHistoryAndInfo)
{
    PackageFixture f;
    RVDocumentPackageOptions copy;
    copy.removeOriginalCachedTextures = copy.removeCachedOrigImage = copy.forCopy = true;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), copy).ok());
    EXPECT_EQ(QDir(f.package + "/Contents").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"History", "Info.plist"}));
    const QVariantMap info = readInfo(f.package);
    EXPECT_FALSE(info.contains(kOriginalImagePathKey));
    EXPECT_FALSE(info.contains(kQuickLookThumbnailSizeKey));
}

TEST(PackageWriter, ResourceFlagsLeaveOutCachedFiles)
{
    struct Case {
        bool removeOriginalCachedTextures;
        bool removeCachedOrigImage;
        QStringList kept;
    };
    // Removing only the cached original drops orig-1.jpg. Removing the cached textures drops
    // tex-2.png and orig-1.jpg together, so adding the second flag to it changes nothing.
    const Case cases[] = {
        {false, false, {"Camera.DCP", "orig-1.jpg", "tex-2.png", "uncached.bin"}},
        {false, true, {"Camera.DCP", "tex-2.png", "uncached.bin"}},
        // Camera profiles stay whatever the case of their extension; both flags act as the first.
        {true, false, {"Camera.DCP", "uncached.bin"}},
        {true, true, {"Camera.DCP", "uncached.bin"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.removeOriginalCachedTextures << c.removeCachedOrigImage);
        PackageFixture f;
        // This file is in the resources folder but not in the table of cached files, so neither
        // flag may drop it.
        f.history->addResource("uncached.bin");
        auto options = fullSave();
        options.removeOriginalCachedTextures = c.removeOriginalCachedTextures;
        options.removeCachedOrigImage = c.removeCachedOrigImage;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), options).ok());
        EXPECT_EQ(QDir(f.package + "/Contents/History/resources").entryList(QDir::Files), c.kept);
        // The stored key follows the first flag alone; leaving out only the cached original still
        // writes false.
        EXPECT_EQ(readInfo(f.package).value(kDeleteOrigResourcesKey), QVariant(c.removeOriginalCachedTextures));
        // Only the package loses them.
        EXPECT_EQ(QDir(f.history->resourcesPath()).entryList(QDir::Files).size(), 4);
    }
}

// The level comes from the manager in use and the mark goes on the manager being saved: 5 is set
// on `temporary` and found in f.history->savedLevel. With resaveCurrentState the history is told
// of a resave once and of no ordinary save.
TEST(PackageWriter, MarksTheHistorySavedAtTheLevelInUse)
{
    PackageFixture f;
    auto temporary = std::make_shared<FakeHistoryManager>();
    temporary->currentLevel = 5;
    auto content = f.content();
    content.historyManagerInUse = temporary;
    auto options = fullSave();
    options.resaveCurrentState = true;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, content, options).ok());
    EXPECT_EQ(f.history->savedLevel, 5);
    EXPECT_EQ(f.history->resaves, 1);
    EXPECT_EQ(f.history->saves, 0);
}

TEST(PackageWriter, ReplacesTheOldPackage)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    // A save that merged into the old folder would keep this file, so its absence shows that the
    // package is replaced as a whole.
    writeData(f.package + "/Contents/stale", "from an older save");
    f.history->fullDict.insert("steps", QVariantList{"Load", "Exposure", "Crop"});
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    EXPECT_FALSE(QFile::exists(f.package + "/Contents/stale"));
    EXPECT_EQ(readInfo(f.package).value(kHistoryDictKey).toMap().value("steps").toList().size(), 3);
    EXPECT_TRUE(hiddenSiblings(f.dir.path()).isEmpty());
}

// Every failure reports itself, leaves the last good package as it was and nothing beside it.
TEST(PackageWriter, FailureKeepsTheLastGoodPackage)
{
    struct Case {
        const char* name;
        std::function<void(PackageFixture&, RVDocumentPackageContent&, RVDocumentPackageOptions&)> breakIt;
    };
    const Case cases[] = {
        {"full history folder missing",
         [](PackageFixture& f, RVDocumentPackageContent&, RVDocumentPackageOptions& o) {
             o.saveHistory = true;
             QDir(f.history->historyPath()).removeRecursively();
         }},
        {"one-step folder cannot be made",
         [](PackageFixture& f, RVDocumentPackageContent&, RVDocumentPackageOptions& o) {
             o.saveHistory = false;
             f.history->makesOneStepFolder = false;
         }},
        {"no history manager",
         [](PackageFixture&, RVDocumentPackageContent& c, RVDocumentPackageOptions&) { c.historyManager.reset(); }},
        {"info not a property list",
         [](PackageFixture&, RVDocumentPackageContent& c, RVDocumentPackageOptions&) {
             // A QPoint has no counterpart among the property list types, so turning the
             // dictionary into a file fails.
             c.additionalProperties.insert("RVBad", QVariant::fromValue(QPoint(1, 2)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageFixture f;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
        const QStringList before = entriesUnder(f.package);
        const QByteArray infoBefore = fileData(f.package + "/Contents/Info.plist");
        // The first save has marked the history already. Setting the level to -1 makes any mark by
        // the failing save visible at the end.
        f.history->savedLevel = -1;

        auto content = f.content();
        auto options = fullSave();
        // content() shares the fixture's history, so a case that spoils f.history also spoils the
        // content made two lines earlier.
        c.breakIt(f, content, options);
        const RVDocumentPackageResult result = RVDocumentPackageWriter::writePackage(f.package, content, options);
        EXPECT_FALSE(result.ok());
        // The save message uses the name without its extension, unlike the reader's message, which
        // says "edit.crvn".
        EXPECT_EQ(result.messageText, "The document “edit” could not be saved.");
        EXPECT_FALSE(result.informativeText.isEmpty());
        EXPECT_EQ(entriesUnder(f.package), before);
        EXPECT_EQ(fileData(f.package + "/Contents/Info.plist"), infoBefore);
        EXPECT_TRUE(hiddenSiblings(f.dir.path()).isEmpty());
        EXPECT_EQ(f.history->savedLevel, -1);
    }
}

TEST(PackageWriter, UnwritableFolderKeepsTheOldPackage)
{
    // Root may write to a folder whatever its permission bits say, so the save would succeed and
    // prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    const QStringList before = entriesUnder(f.package);
    // Without write permission on the parent no entry can be added or renamed beside the package,
    // although the package folder itself could still be written to.
    QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const RVDocumentPackageResult result = RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave());
    // Given back straight after the save, so that the temporary folder can be emptied when the
    // fixture goes.
    QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(entriesUnder(f.package), before);
}

// No room on the disk for the package, saved in place and under a new name (Save As): the reason
// the system gave is the alert's text (not "the history could not be copied"), the package saved
// before is untouched, nothing is left beside it, and the edit is not marked saved.
TEST(PackageWriter, AFullDiskNamesTheSystemsReasonAndKeepsTheSavedPackage)
{
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "Save As");
        PackageFixture f;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
        const QStringList before = entriesUnder(f.package);
        const QByteArray infoBefore = fileData(f.package + "/Contents/Info.plist");
        // Written before the limit applies. At 256 KB it is eight times the 32 KB a file may hold
        // during the save, so copying the history is what fails.
        writeData(f.history->resourcesPath() + "/painted.bin", QByteArray(256 * 1024, 'x'));
        f.history->savedLevel = -1;
        const QString copy = f.dir.filePath(QStringLiteral("copy.crvn"));
        RVDocumentPackageResult result;
        {
            const rvtest::ScopedFileSizeLimit full(32 * 1024);
            result = RVDocumentPackageWriter::writePackage(inPlace ? f.package : copy, f.content(), fullSave());
        }
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.systemError, EFBIG);
        EXPECT_TRUE(result.informativeText.startsWith(reason)) << result.informativeText.toStdString();
        // The sentence that the old package was kept makes sense only when there was one at the
        // target, so a save under a new name must not contain it.
        EXPECT_EQ(result.informativeText.contains(QStringLiteral("kept unchanged")), inPlace) << result.informativeText.toStdString();
        EXPECT_EQ(entriesUnder(f.package), before);
        EXPECT_EQ(fileData(f.package + "/Contents/Info.plist"), infoBefore);
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_TRUE(hiddenSiblings(f.dir.path()).isEmpty());
        EXPECT_EQ(f.history->savedLevel, -1);
    }
}

// The zipped form on a disk that has room for each file but not for the archive of them all: the
// compression's refused write names the system's reason too.
TEST(PackageWriter, AFullDiskWhileCompressingNamesTheSystemsReason)
{
    PackageFixture f;
    // Noise does not compress: three files of 24 KB make an archive beyond the 32 KB a file may hold.
    std::mt19937 random(49);
    // Each file stays below the limit, so copying them succeeds and the archive of about 72 KB is
    // the first write to be refused.
    for (int i = 0; i < 3; ++i) {
        QByteArray noise(24 * 1024, '\0');
        for (char& c : noise)
            c = char(random() & 0xff);
        writeData(f.history->resourcesPath() + QStringLiteral("/noise%1.bin").arg(i), noise);
    }
    RVDocumentPackageOptions options = fullSave();
    options.zipped = true;
    RVDocumentPackageResult result;
    {
        const rvtest::ScopedFileSizeLimit full(32 * 1024);
        result = RVDocumentPackageWriter::writePackage(f.package, f.content(), options);
    }
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.systemError, EFBIG);
    EXPECT_TRUE(result.informativeText.startsWith(QString::fromLocal8Bit(std::strerror(EFBIG)))) << result.informativeText.toStdString();
    // Nothing was saved here before, so a failed save must leave the path empty and not a partial
    // archive.
    EXPECT_FALSE(QFileInfo::exists(f.package));
    EXPECT_TRUE(hiddenSiblings(f.dir.path()).isEmpty()) << hiddenSiblings(f.dir.path()).join(' ').toStdString();
}

TEST(PackageWriter, LinksInTheHistoryFolderAreNotCopied)
{
    PackageFixture f;
    ASSERT_TRUE(QFile::link("/etc/hostname", f.history->resourcesPath() + "/link"));
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    EXPECT_FALSE(QFileInfo::exists(f.package + "/Contents/History/resources/link"));
    // exists() follows the link, so a copied link with a missing target would pass the check
    // above; this one looks at the link itself.
    EXPECT_FALSE(QFileInfo(f.package + "/Contents/History/resources/link").isSymLink());
}

// Staging copies of saves that were cut short go with the next save of their package and at the
// next start; nothing else beside the package, and no staging folder of a running save, is touched.
TEST(PackageWriter, LeftoversOfInterruptedSavesAreRemoved)
{
    rvtest::ScopedHome home;
    PackageFixture f;
    // Imitates a save that was cut off: a folder called `name` holding a package folder `inside`
    // with an unfinished Info.plist. Returns the outer folder.
    const auto staging = [&](const QString& name, const QString& inside) {
        const QString path = f.dir.filePath(name);
        writeData(path + "/" + inside + "/Contents/Info.plist", "partial");
        return path;
    };
    // To count as a leftover the name must be a dot, the package's name, ".saving-" and twelve hex
    // digits, and the folder may hold nothing but the package of that name. The cases in notOurs
    // each break one of these conditions for edit.crvn.
    const QString leftover = staging(".edit.crvn.saving-0123456789ab", "edit.crvn");
    const QString emptyLeftover = f.dir.filePath(".edit.crvn.saving-00000000000e");
    // A save can be cut off before it has put anything into its folder, so an empty one counts as
    // a leftover too.
    QDir().mkpath(emptyLeftover);
    const QStringList notOurs = {
        staging(".edit.crvn.saving-notours", "edit.crvn"),          // not the writer's name
        staging(".edit.crvn.saving-abcdefabcdef", "photos"),        // holds something else
        staging(".other.crvn.saving-0123456789ab", "other.crvn"),   // another package's
    };
    const QString elsewhere = staging("elsewhere", "edit.crvn");
    // The link has a fitting name and leads to a folder with fitting content. Neither may be
    // removed: the link is not a staging folder, and its target lies outside the writer's reach.
    ASSERT_TRUE(QFile::link(elsewhere, f.dir.filePath(".edit.crvn.saving-111111111111")));

    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), RVDocumentPackageOptions()).ok());
    EXPECT_FALSE(QFileInfo::exists(leftover));
    // The slash at the end makes the check pass only if the path is still a folder.
    for (const QString& path : notOurs)
        EXPECT_TRUE(QFileInfo::exists(path + "/")) << path.toStdString();
    EXPECT_TRUE(QFileInfo(f.dir.filePath(".edit.crvn.saving-111111111111")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/edit.crvn/Contents/Info.plist"));
    EXPECT_TRUE(QDir(RVStandardPaths::dataDirectory() + "/Saving").isEmpty()) << "a finished save keeps no note";

    // An earlier run noted two saves and was killed; a save running now holds its own note.
    const QString notes = RVStandardPaths::dataDirectory() + "/Saving";
    // The save of edit.crvn left the folder of other.crvn alone, but here a note names it, so the
    // cleanup at start may remove it. The note for notOurs[1] points to a folder holding "photos",
    // and a note alone is not enough to have that deleted.
    writeData(notes + "/a.note", QFile::encodeName(notOurs[2]));
    writeData(notes + "/b.note", QFile::encodeName(emptyLeftover));
    writeData(notes + "/c.note", QFile::encodeName(notOurs[1]));
    const QString running = staging(".third.crvn.saving-222222222222", "third.crvn");
    {
        // The note lives as long as this object and marks the folder as in use. The cleanup has to
        // run inside the block, because after it the folder would no longer be covered.
        const RVPackageSaveJournal::Note live(running);
        RVPackageSaveJournal::removeLeftoversOfEarlierRuns();
        EXPECT_TRUE(QFileInfo::exists(running));
    }
    EXPECT_FALSE(QFileInfo::exists(notOurs[2]));
    EXPECT_FALSE(QFileInfo::exists(emptyLeftover));
    EXPECT_TRUE(QFileInfo::exists(notOurs[1])) << "a noted folder that is not a staging folder stays";
    // The notes of the earlier run are dropped even where the folder was kept, and the live note
    // went with its object at the end of the block.
    EXPECT_TRUE(QDir(notes).isEmpty());
}
