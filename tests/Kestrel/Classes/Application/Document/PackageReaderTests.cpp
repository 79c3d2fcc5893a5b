/*
 * Saves real packages with the writer, or builds archives and property lists by hand, damages or
 * edits them on disk, and checks what the reader makes of them. Reading supplies the request, and
 * its factory records whether the reader got as far as asking for a history manager, which is how
 * the refusal tests see that nothing was installed. Table-driven tests build a new fixture or
 * folder for each case that needs one, so no case sees the files of another. The unzip test and
 * the reads need the QApplication to exist already, because the main thread is looked up through
 * qApp.
 */
#include "PackageTestSupport.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageReader.h"
#include "Application/Document/Package/RVPackageUnzip.h"
#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVLocalFileName.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVServices/RVServiceUtils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <unistd.h>

using namespace RVDocumentPackage;

namespace {

// Hands out a read request whose factory keeps a second reference to the manager it makes. `made`
// stays null until the reader calls the factory, so a test can inspect what was installed after a
// success, or show with a null pointer that a refusal came first.
struct Reading {
    std::shared_ptr<FakeHistoryManager> made;
    RVDocumentPackageReadRequest request()
    {
        RVDocumentPackageReadRequest r;
        r.typeName = kDocumentType;
        // The lambda holds `this`, so the Reading has to stay where it is and outlive every read
        // made with this request.
        r.makeHistoryManager = [this] {
            made = std::make_shared<FakeHistoryManager>();
            return made;
        };
        return r;
    }
};

// Packages saved with these options carry the whole history but leave out the cached original and
// the texture. Of the fixture's three resources only Camera.DCP reaches the package, which the
// expected listings below depend on.
RVDocumentPackageOptions fullSave()
{
    RVDocumentPackageOptions options;
    options.saveHistory = true;
    options.removeOriginalCachedTextures = true;
    return options;
}

// Reads the stored dictionary, lets `edit` change it and writes it back, so keys that `edit`
// leaves alone survive. It returns void because ASSERT_TRUE demands that; a failed write marks the
// test as failed but returns only from this helper.
void editInfo(const QString& package, const std::function<void(QVariantMap&)>& edit)
{
    const QString path = package + "/Contents/Info.plist";
    QVariantMap info = RVPropertyList::readDictionary(path);
    edit(info);
    ASSERT_TRUE(RVPropertyList::writeFile(path, info));
}

// The message names the last path component with its extension, so a package at <dir>/edit.crvn is
// reported as "edit.crvn".
QString couldNotOpen(const QString& name)
{
    return QStringLiteral("The file \"%1\" could not be opened.").arg(name);
}

} // namespace

TEST(PackageReader, ReadsBackWhatWasWritten)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());

    Reading reading;
    const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
    // These two are ASSERTs because the lines after them dereference reading.made, which is null
    // when the read fails or keeps an existing manager.
    ASSERT_TRUE(read.ok()) << read.result.informativeText.toStdString();
    ASSERT_TRUE(read.historyManagerIsNew);
    EXPECT_EQ(read.historyManager, reading.made);
    EXPECT_EQ(reading.made->appliedDict, f.history->fullDict);
    // needSaveFullHistory is an optional, so comparing it with true also fails when the reader
    // found no value.
    EXPECT_EQ(read.needSaveFullHistory, true);
    EXPECT_EQ(read.deleteOrigResources, true);
    EXPECT_EQ(read.originalImagePath, f.original);
    EXPECT_EQ(read.originalImageName, "photo.jpg");
    EXPECT_EQ(read.originalImageURL, QUrl::fromLocalFile(f.original));
    // The thumbnail from content() is 64 by 48 and the original 80 by 60, so this size shows that
    // the preview came from the package and not from the photo.
    EXPECT_EQ(read.preview.size(), QSize(64, 48));
    // Written by this build: no migration.
    EXPECT_FALSE(read.migrated);
    EXPECT_EQ(reading.made->migrations, 0);
    // The stored history folder is merged into the new manager's.
    EXPECT_EQ(entriesUnder(reading.made->historyPath()),
              QStringList({"resources/", "resources/Camera.DCP", "steps/", "steps/1.plist"}));
}

// A request may bring its own manager. When that one already has steps, the stored dictionary is
// added to it and arrives in addedDict, instead of being applied to a new manager as in the test
// above.
TEST(PackageReader, AppendsToAHistoryWithSteps)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    Reading reading;
    auto request = reading.request();
    auto existing = std::make_shared<FakeHistoryManager>();
    existing->historyClear = false;
    request.historyManager = existing;
    const auto read = RVDocumentPackageReader::readFromPath(f.package, request);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.historyManager, existing);
    EXPECT_FALSE(read.historyManagerIsNew);
    // A null `made` shows that the factory was not called at all, so no second manager was made
    // and thrown away.
    EXPECT_FALSE(reading.made);
    EXPECT_EQ(existing->addedDict, f.history->fullDict);
}

// The caller can hand over a new image for the edit. Its bytes are stored in the history under the
// cached name of the old original, orig-1.jpg, while the path and name reported back are those of
// the replacement itself.
TEST(PackageReader, ReplacementImageTakesThePlaceOfTheCachedOriginal)
{
    PackageFixture f;
    RVDocumentPackageOptions handBack;
    // This keeps orig-1.jpg out of the package, so a file of that name in the new history can only
    // have come from the replacement.
    handBack.removeCachedOrigImage = true;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), handBack).ok());
    const QString replacement = f.dir.filePath("from-host.tif");
    writeData(replacement, "host pixels");

    Reading reading;
    auto request = reading.request();
    request.replacementImagePath = replacement;
    const auto read = RVDocumentPackageReader::readFromPath(f.package, request);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(fileData(reading.made->resourcesPath() + "/orig-1.jpg"), "host pixels");
    EXPECT_EQ(read.originalImagePath, replacement);
    EXPECT_EQ(read.originalImageName, "from-host.tif");
}

// The stored path and name are reported back unchanged whatever they point to, and the package
// still opens. Only the URL, which offers the image for loading, depends on what lies at the path.
TEST(PackageReader, OriginalImageIsOfferedOnlyWhenARegularFile)
{
    struct Case {
        QString path;
        QString name;
    };
    // Being a regular file by its file type is not enough here: on Linux /sys/kernel/notes and
    // /proc/self/environ report themselves as such, and /proc/self/exe links to the test program.
    // The path through /tmp/.. shows that the location is judged after the dots are resolved, not
    // by how the text begins.
    const Case cases[] = {
        {"/dev/null", "null"},
        {"/proc/self/mem", "mem"},
        {"/proc/self/exe", "exe"},
        {"/sys/kernel/notes", "notes"},
        {"/tmp/../proc/self/environ", "environ"},
        {"/tmp", "tmp"},
        {"/no/such/photo.jpg", "photo.jpg"},
        {"C:\\Users\\ana\\Pictures\\IMG_1.CR2", "IMG_1.CR2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        PackageFixture f;
        auto content = f.content();
        content.originalImagePath = c.path;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, content, fullSave()).ok());
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
        EXPECT_TRUE(read.ok());
        EXPECT_EQ(read.originalImagePath, c.path);
        // A path stored on Windows gives the part after its last backslash, although a backslash
        // is an ordinary character in a Linux file name.
        EXPECT_EQ(read.originalImageName, c.name);
        EXPECT_TRUE(read.originalImageURL.isEmpty());
    }
}

// An original whose name is not UTF-8 (opened through its stand-in, or stored as Qt decodes it) is
// stored as the file's own path and found again by its bytes.
TEST(PackageReader, OriginalWhoseNameIsNotUtf8IsFound)
{
    // Both spellings of the same file go through one save and one read, and must end in the same
    // stored text and a URL that can be opened.
    for (const bool standIn : {true, false}) {
        SCOPED_TRACE(standIn ? "opened through its stand-in" : "stored as Qt decodes it");
        PackageFixture f;
        // A lone 0xE9 byte is é in Latin-1 but not valid UTF-8, so decoding the name loses the
        // byte and encoding the result gives a different name. The file is therefore renamed with
        // the raw bytes through the system call and not through QFile.
        const QByteArray latin1 = QFile::encodeName(f.dir.path()) + "/caf\xe9.jpg";
        ASSERT_EQ(::rename(QFile::encodeName(f.original).constData(), latin1.constData()), 0);
        auto content = f.content();
        content.originalImagePath = standIn ? RVLocalFileName::fromLocalBytes(latin1) : QFile::decodeName(latin1);
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, content, fullSave()).ok());
        EXPECT_EQ(RVPropertyList::readDictionary(f.package + "/Contents/Info.plist").value(kOriginalImagePathKey).toString(),
                  QFile::decodeName(latin1));
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
        ASSERT_TRUE(read.ok());
        EXPECT_FALSE(read.originalImageURL.isEmpty());
        // The stored text encodes to a name that does not exist, so this only holds when the URL
        // carries a path that leads to the real bytes.
        EXPECT_TRUE(QFileInfo(read.originalImageURL.toLocalFile()).isFile());
        ::unlink(latin1.constData());   // Qt's own removal cannot name it
    }
}

// Every refused package gives the could-not-open texts and installs nothing it could not check.
TEST(PackageReader, RefusesBadPackages)
{
    // breakIt runs after the package has been saved and the request built, and may spoil either of
    // them. historyTouched marks the case whose refusal can only come once a manager exists,
    // because applying the history is what fails.
    struct Case {
        const char* name;
        std::function<void(PackageFixture&, RVDocumentPackageReadRequest&)> breakIt;
        bool historyTouched;
    };
    // Makes a breakIt that replaces the whole table of cached files by one entry with the given
    // name. The name is captured by value because the returned lambda is called long after this
    // call has ended.
    const auto cachedName = [](const QVariant& name) {
        return [name](PackageFixture& f, RVDocumentPackageReadRequest&) {
            editInfo(f.package, [&](QVariantMap& info) {
                // toMap() gives a copy, so the changed history has to be inserted into `info`
                // again or the edit would be lost.
                QVariantMap history = info.value(kHistoryDictKey).toMap();
                history.insert(kCachedTexturesDictKey, QVariantMap{{"/textures/a.png", name}});
                info.insert(kHistoryDictKey, history);
            });
        };
    };
    const Case cases[] = {
        {"wrong type", [](PackageFixture&, RVDocumentPackageReadRequest& r) { r.typeName = "public.jpeg"; }, false},
        {"Contents is a link",
         [](PackageFixture& f, RVDocumentPackageReadRequest&) {
             // The folder behind the link is the intact one the writer made, so the link itself is
             // the only ground for refusal. The next case does the same for Info.plist alone.
             const QString elsewhere = f.dir.filePath("elsewhere");
             QDir().rename(f.package + "/Contents", elsewhere);
             QFile::link(elsewhere, f.package + "/Contents");
         },
         false},
        {"Info.plist a link to a file elsewhere",
         [](PackageFixture& f, RVDocumentPackageReadRequest&) {
             const QString elsewhere = f.dir.filePath("Info.plist");
             QFile::rename(f.package + "/Contents/Info.plist", elsewhere);
             QFile::link(elsewhere, f.package + "/Contents/Info.plist");
         },
         false},
        {"no Info.plist", [](PackageFixture& f, RVDocumentPackageReadRequest&) { QFile::remove(f.package + "/Contents/Info.plist"); }, false},
        {"Info.plist not a property list",
         [](PackageFixture& f, RVDocumentPackageReadRequest&) { writeData(f.package + "/Contents/Info.plist", "garbage"); }, false},
        {"Info.plist nesting hidden behind closing tags in a comment",
         [](PackageFixture& f, RVDocumentPackageReadRequest&) {
             // The document really nests 300000 arrays deep. A depth count that also took the tags
             // in the comment would first fall to -300000 and then climb back to 0 at the deepest
             // point, so it would never see the nesting.
             const QByteArray closes = QByteArray("</array>").repeated(300000);
             writeData(f.package + "/Contents/Info.plist",
                       "<plist><!--" + closes + "-->" + QByteArray("<array>").repeated(300000) + closes + "</plist>");
         },
         false},
        {"Info.plist a sparse file of 1.2 GB",
         [](PackageFixture& f, RVDocumentPackageReadRequest&) {
             // Truncating to a larger size extends the file with a hole: 1200 << 20 is
             // 1,258,291,200 bytes that take almost no disk space. A reader that loaded the file
             // before looking at its size would need all of that as memory.
             ASSERT_EQ(::truncate(QFile::encodeName(f.package + "/Contents/Info.plist").constData(), 1200LL << 20), 0);
         },
         false},
        {"Info.plist well formed but beyond a document's bound",
         [](PackageFixture& f, RVDocumentPackageReadRequest&) {
             editInfo(f.package, [](QVariantMap& info) {
                 // The padding alone is as long as the bound, so the keys and tags around it push
                 // the file over. Everything in it is still valid, which leaves the size as the
                 // only reason to refuse.
                 info.insert(QStringLiteral("padding"),
                             QString(qsizetype(RVPropertyList::maxBytes(RVPropertyListKind::DocumentInfo)), QLatin1Char('a')));
             });
         },
         false},
        {"texture name with ..", cachedName(QStringLiteral("../../escaped.png")), false},
        {"texture name absolute", cachedName(QStringLiteral("/etc/passwd")), false},
        {"texture name in a subfolder", cachedName(QStringLiteral("sub/a.png")), false},
        {"texture name not text", cachedName(QVariantList{}), false},
        {"history cannot be applied",
         [](PackageFixture&, RVDocumentPackageReadRequest& r) {
             // This factory takes the place of the one from Reading, so reading.made says nothing
             // about this case and the check on it is skipped.
             r.makeHistoryManager = [] {
                 auto h = std::make_shared<FakeHistoryManager>();
                 h->applies = false;
                 return h;
             };
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageFixture f;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
        Reading reading;
        auto request = reading.request();
        c.breakIt(f, request);
        const auto read = RVDocumentPackageReader::readFromPath(f.package, request);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.result.messageText, couldNotOpen("edit.crvn"));
        // The reason for the refusal is not told apart: each case in the table gives this same
        // text.
        EXPECT_EQ(read.result.informativeText,
                  QStringLiteral("It may be damaged or use a file format that %1 doesn’t recognize.")
                      .arg(RVServiceUtils::applicationName()));
        // The fixture's original exists and would be offered after a good read, so an empty URL
        // shows that the refusal held it back.
        EXPECT_TRUE(read.originalImageURL.isEmpty());
        if (!c.historyTouched) {
            EXPECT_FALSE(reading.made) << "a history manager was made for a refused package";
        }
    }
}

// The preview is filled in even when the result is a failure, so a caller may look at it without
// checking ok() first.
TEST(PackageReader, ThumbnailIsReadEvenWithoutInfo)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    QFile::remove(f.package + "/Contents/Info.plist");
    Reading reading;
    const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.preview.size(), QSize(64, 48));
}

// A linked thumbnail costs only the preview and the document still opens, unlike a linked Contents
// folder or Info.plist, which refuse the whole package.
TEST(PackageReader, ThumbnailLinkedElsewhereIsNotShown)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    const QString elsewhere = f.dir.filePath("picture.jpg");
    // The moved file is the valid JPEG the writer made, so a null preview can only come from the
    // link and not from a decoding failure.
    ASSERT_TRUE(QFile::rename(f.package + "/Contents/Thumbnail", elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, f.package + "/Contents/Thumbnail"));
    Reading reading;
    const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
    EXPECT_TRUE(read.ok());
    EXPECT_TRUE(read.preview.isNull()) << "the thumbnail came from outside the package";
}

// A link among the stored resources is skipped without an error, and the rest of the history is
// still merged.
TEST(PackageReader, LinksInAPackageAreNotMerged)
{
    PackageFixture f;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
    ASSERT_TRUE(QFile::link("/etc/hostname", f.package + "/Contents/History/resources/evil"));
    Reading reading;
    ASSERT_TRUE(RVDocumentPackageReader::readFromPath(f.package, reading.request()).ok());
    EXPECT_FALSE(QFileInfo(reading.made->resourcesPath() + "/evil").exists());
    // exists() follows a link while isSymLink() looks at the link itself, so this second check
    // also catches a copied link whose target is missing.
    EXPECT_FALSE(QFileInfo(reading.made->resourcesPath() + "/evil").isSymLink());
}

// A package is migrated when its version is old or not stored at all. The boundary lies above
// 1.0.5, which is migrated, and not above 1.2.1, which is left alone.
TEST(PackageReader, MigratesByTheStoredVersion)
{
    struct Case {
        std::optional<QString> version;   // nullopt: the key is removed
        bool migrated;
    };
    const Case cases[] = {{std::nullopt, true}, {"1.0.5", true}, {"1.2.1", false}, {"2.0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.value_or("(none)").toStdString());
        PackageFixture f;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
        editInfo(f.package, [&](QVariantMap& info) {
            if (c.version)
                info.insert(kShortVersionKey, *c.version);
            else
                info.remove(kShortVersionKey);
        });
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.migrated, c.migrated);
        // Counting the calls, and not only reading the flag, also catches a migration that runs
        // twice.
        EXPECT_EQ(reading.made->migrations, c.migrated ? 1 : 0);
    }
}

// The zipped form keeps the same path and extension as the folder form, so the reader has to tell
// them apart by what it finds there. Saving over either form must be able to leave the other.
TEST(PackageReader, ZippedFormRoundTrips)
{
    PackageFixture f;
    auto options = fullSave();
    options.zipped = true;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), options).ok());
    ASSERT_TRUE(QFileInfo(f.package).isFile());
    // ZIP archives with content begin with this local file header signature.
    EXPECT_TRUE(fileData(f.package).startsWith("PK\x03\x04"));
    // The archive holds the package under its own name.
    QTemporaryDir unzipped;
    ASSERT_TRUE(RVZipArchiveHelper::unzipArchive(f.package, unzipped.filePath("out")));
    EXPECT_EQ(QDir(unzipped.filePath("out")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"edit.crvn"});

    Reading reading;
    const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(reading.made->appliedDict, f.history->fullDict);
    EXPECT_EQ(read.originalImageURL, QUrl::fromLocalFile(f.original));
    EXPECT_EQ(read.preview.size(), QSize(64, 48));
    EXPECT_TRUE(QFileInfo::exists(reading.made->resourcesPath() + "/Camera.DCP"));

    // Saving again over the zipped form replaces it.
    options.zipped = false;
    ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), options).ok());
    EXPECT_TRUE(QFileInfo(f.package).isDir());
}

// The unpacked copy holds the cached original: it lives in a private folder that goes on every path.
TEST(PackageReader, ZippedPackagesLeaveNothingInTheTemporaryFolder)
{
    // With TMPDIR pointing to a folder of its own, the test sees only what this process leaves
    // behind. It is set before the first fixture is made, so the fixtures' folders lie in there
    // too.
    QTemporaryDir temp;
    const QByteArray oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    struct Case {
        const char* name;
        std::function<void(PackageFixture&)> make;
        bool ok;
        QString informative;
    };
    // Saves the folder form, changes it and then compresses it by hand, because the change has to
    // be inside before the archive is made. The folder must be gone before the rename, since
    // QFile::rename does not overwrite an existing entry.
    const auto zipped = [](PackageFixture& f, const std::function<void(const QString&)>& change) {
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
        change(f.package);
        const QString zip = f.dir.filePath("zipped");
        ASSERT_TRUE(RVZipArchiveHelper::zipFolder(f.package, zip));
        QDir(f.package).removeRecursively();
        ASSERT_TRUE(QFile::rename(zip, f.package));
    };
    const Case cases[] = {
        {"a good package", [&](PackageFixture& f) { zipped(f, [](const QString&) {}); }, true, {}},
        {"a broken Info.plist",
         [&](PackageFixture& f) { zipped(f, [](const QString& p) { writeData(p + "/Contents/Info.plist", "garbage"); }); },
         false, QStringLiteral("It may be damaged or use a file format that %1 doesn’t recognize.").arg(RVServiceUtils::applicationName())},
        {"more files than a package holds",
         [&](PackageFixture& f) {
             zipped(f, [](const QString& p) {
                 // The loop includes its upper end, so the masks folder alone gets maxEntries + 1
                 // files and is over the limit whatever else the archive holds.
                 for (int i = 0; i <= RVZipLimits().maxEntries; ++i)
                     writeData(QStringLiteral("%1/Contents/History/masks/m%2").arg(p).arg(i), "");
             });
         },
         false, QStringLiteral("The compressed document holds too many files.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageFixture f;
        c.make(f);
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
        EXPECT_EQ(read.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(read.result.informativeText, c.informative);
        }
        // The result of the read is still alive here, so the unpacked folder must have gone by the
        // time the read returned. The name filter is needed because the fixture's own folder is in
        // `temp` as well.
        EXPECT_EQ(QDir(temp.path()).entryList({"CorvaneVarion*"}, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
    }
    qputenv("TMPDIR", oldTemp);
}

TEST(PackageReader, RefusesArchivesWithEscapingEntries)
{
    for (const char* name : {"entry-dotdot.zip", "entry-absolute.zip", "entry-link.zip"}) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        // The archive lies one folder down, so a file unpacked one level above it would land in
        // `dir`, where the test looks for it and where it is removed afterwards.
        const QString zip = dir.filePath("nested/bad.crvn");
        QDir().mkpath(dir.filePath("nested"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RV_DOCUMENT_TEST_DATA "/") + name, zip));
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromPath(zip, reading.request());
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.result.messageText, couldNotOpen("bad.crvn"));
        EXPECT_FALSE(reading.made);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath("escaped.txt")));
        EXPECT_FALSE(QFileInfo::exists("/tmp/rv-escaped-absolute.txt"));
    }
}

// The flat form is a bare property list with the history and the path of the original, without a
// folder around it. It holds no copy of the image, and unlike a package it is refused when the
// path is missing, empty or not a file.
TEST(PackageReader, FlatForm)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("photo.png");
    QImage(60, 60, QImage::Format_RGB32).save(original);
    const QVariantMap history{{"steps", QVariantList{"Load"}}};
    // Entries of `extra` are inserted last and win over the two basic ones. Version 0.1 is older
    // than 1.0.5, which does migrate in a package, so zero migrations below says something about
    // the form and not the version.
    const auto flat = [&](const QVariantMap& extra) {
        QVariantMap info{{kHistoryDictKey, history}, {kShortVersionKey, "0.1"}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            info.insert(it.key(), it.value());
        return RVPropertyList::toData(info, RVPropertyListFormat::Binary);
    };

    {
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromData(flat({{kOriginalImagePathKey, original}}), "edit.crvn",
                                                                reading.request());
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(reading.made->appliedDict, history);
        EXPECT_EQ(read.originalImageURL, QUrl::fromLocalFile(original));
        EXPECT_EQ(reading.made->migrations, 0);   // the flat form never migrates
        // No such key is in the data, and the reader reports that as an empty optional instead of
        // false.
        EXPECT_FALSE(read.needSaveFullHistory.has_value());
    }

    struct Bad {
        const char* name;
        QByteArray data;
    };
    const Bad bad[] = {
        {"no original path", flat({})},
        {"empty original path", flat({{kOriginalImagePathKey, ""}})},
        {"original is a folder", flat({{kOriginalImagePathKey, dir.path()}})},
        {"not a property list", "not a plist"},
        {"not a dictionary", RVPropertyList::toData(QVariantList{1, 2})},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromData(b.data, "edit.crvn", reading.request());
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(read.result.messageText, couldNotOpen("edit.crvn"));
        EXPECT_FALSE(reading.made);
    }

    // A regular file at the path that is not an archive is the flat form.
    const QString file = dir.filePath("flat.crvn");
    // The file is recognised by its content, as its extension is the same one that packages and
    // archives use.
    writeData(file, flat({{kOriginalImagePathKey, original}}));
    Reading reading;
    EXPECT_TRUE(RVDocumentPackageReader::readFromPath(file, reading.request()).ok());
}

// While a package unpacks, the main thread keeps running its events, and the unpacking itself
// runs elsewhere.
TEST(PackageUnzip, TheMainLoopRunsWhileAPackageUnpacks)
{
    // Atomic because the main thread sets it while the unpacking thread polls it.
    std::atomic<bool> mainLoopRan{false};
    // A zero timer fires only when the main thread processes events, and it is still waiting when
    // run() is called. It can therefore fire during the work only if run() keeps the loop going.
    QTimer::singleShot(0, [&] { mainLoopRan = true; });
    bool offMainThread = false;
    const bool ok = RVPackageUnzip::run(
        [&](RVZipExtraction&) {
            offMainThread = QThread::currentThread() != qApp->thread();
            // Waits for the timer for at most 500 times 10 ms, about 5 seconds, so that a blocked
            // main loop makes the test fail and not hang.
            for (int i = 0; i < 500 && !mainLoopRan; ++i)
                QThread::msleep(10);
            return true;
        },
        "edit.crvn", nullptr);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(offMainThread);
    EXPECT_TRUE(mainLoopRan);
}

// The folder form is held to the limits of the zipped form, and a wrong original's type is
// refused: each refusal comes before anything is copied into the history.
TEST(PackageReader, RefusesFolderPackagesBeyondTheLimits)
{
    struct Case {
        const char* name;
        std::function<void(const QString& package)> change;
        bool ok;
        QString informative;
    };
    const QString damaged = QStringLiteral("It may be damaged or use a file format that %1 doesn’t recognize.")
                                .arg(RVServiceUtils::applicationName());
    const Case cases[] = {
        {"as many files as allowed",
         [](const QString& p) {
             // The written history holds a few entries already.
             const int present = int(entriesUnder(p + "/Contents/History").size());
             // The limit counts folders as well as files under History. The saved history has 4
             // entries (resources/, Camera.DCP, steps/, 1.plist), so counting from 4 adds
             // maxEntries - 4 files and ends exactly at the limit. Info.plist and the other files
             // in Contents do not count, or this case would be refused.
             for (int i = present; i < RVZipLimits().maxEntries; ++i)
                 writeData(QStringLiteral("%1/Contents/History/resources/r%2").arg(p).arg(i), "");
         },
         true, {}},
        {"one file more than allowed",
         [](const QString& p) {
             const int present = int(entriesUnder(p + "/Contents/History").size());
             // With <= one more file is added: 4 present and maxEntries - 3 new ones make
             // maxEntries + 1.
             for (int i = present; i <= RVZipLimits().maxEntries; ++i)
                 writeData(QStringLiteral("%1/Contents/History/resources/r%2").arg(p).arg(i), "");
         },
         false, QStringLiteral("The document holds too many files.")},
        {"an original path that is a number",
         [](const QString& p) { editInfo(p, [](QVariantMap& info) { info.insert(kOriginalImagePathKey, 42); }); }, false,
         damaged},
        {"an original path that is a dictionary",
         [](const QString& p) {
             // A QVariant holding a number would turn into text readily, 42 into "42", so the
             // stored type has to be checked before any conversion. A dictionary is refused for
             // the same reason.
             editInfo(p, [](QVariantMap& info) { info.insert(kOriginalImagePathKey, QVariantMap{{"a", "b"}}); });
         },
         false, damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackageFixture f;
        ASSERT_TRUE(RVDocumentPackageWriter::writePackage(f.package, f.content(), fullSave()).ok());
        c.change(f.package);
        Reading reading;
        const auto read = RVDocumentPackageReader::readFromPath(f.package, reading.request());
        EXPECT_EQ(read.ok(), c.ok) << read.result.informativeText.toStdString();
        if (c.ok)
            continue;
        EXPECT_EQ(read.result.messageText, couldNotOpen("edit.crvn"));
        EXPECT_EQ(read.result.informativeText, c.informative);
        // Nothing was taken into a history.
        EXPECT_FALSE(reading.made);
    }
}
