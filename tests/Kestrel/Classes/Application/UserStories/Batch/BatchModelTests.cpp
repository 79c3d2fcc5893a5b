// The batch's models without the engine's rendering: output names, options records and their
// presets, the size check, the input list and the bracket groups.
#include <vips/vips8>   // before Qt, whose keywords glib's headers use as names

#include "Application/UserStories/Batch/RVBatchBracketGroups.h"
#include "Application/UserStories/Batch/RVBatchHelper.h"
#include "Application/UserStories/Batch/RVBatchOptionPresets.h"
#include "Application/UserStories/Batch/RVBatchOptions.h"
#include "Application/UserStories/Batch/RVBatchPreviewModel.h"
#include "Application/UserStories/Batch/RVBatchColourModel.h"
#include "Application/UserStories/Batch/RVBatchPreviewBracketViewController.h"
#include "Application/UserStories/Batch/RVBatchPreviewController.h"
#include "Application/UserStories/Batch/RVQuentaBracketCellView.h"
#include "Application/UserStories/Batch/RVCorvaneBatchProgressIndicator.h"
#include "Application/UserStories/Batch/RVBatchCompletionWindowController.h"
#include "Application/UserStories/Batch/RVCorvaneBatchProcessingController.h"
#include "Application/UserStories/Batch/RVVertCenteredTextFieldCell.h"
#include "RVCore/RVFileNameValidator.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVScheduler.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes a one-colour image whose format QImage takes from the suffix of `name`, so "a.jpg" is a
// JPEG and "tiny.png" a PNG. A failed save is recorded by EXPECT_TRUE but the path is still
// returned, since gtest's ASSERT macros cannot be used in a function that returns a value.
QString makeImage(const QDir& dir, const QString& name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 60));
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path));
    return path;
}

// Each pass first waits for the parsing and then runs this thread's event loop, so whatever the
// model has posted here is handled before parsingURLs() is asked again. The do-while gives even an
// idle model one pass. The 20 seconds are checked only between passes, and running out of them
// raises no failure here: the caller's own expectations have to show it.
void waitForModel(RVBatchPreviewModel& model)
{
    QElapsedTimer timer;
    timer.start();
    do {
        model.waitForParsing();
        QCoreApplication::processEvents();
    } while (model.parsingURLs() && timer.elapsed() < 20000);
}

TEST(BatchOptions, OutputNamesStayOneFileNameInTheirFolder)
{
    const QTemporaryDir dir;
    struct Case {
        QString prefix, base, suffix, source;
        QString expected;
    };
    // The parts are joined as prefix, base and suffix, and a non-empty base takes the place of the
    // source name. Slashes and line breaks become underscores and dots at the front are dropped:
    // "../../" with "x" gives ".._.._x" and then "_.._x". Dots at the end stay, as in "x_..". When
    // nothing is left, as with ".." alone, the name is "image".
    const QList<Case> cases{
        {"", "", "", "IMG_1", "IMG_1"},
        {"web-", "", "_#", "IMG_1", "web-IMG_1_1"},
        {"../../", "", "", "x", "_.._x"},
        {"", "../../etc/passwd", "", "x", "_.._etc_passwd"},
        {"", "", "/..", "x", "x_.."},
        {"..", "", "", "", "image"},
        {"a\nb", "", "", "c", "a_bc"},
    };
    for (const Case& c : cases) {
        RVBatchOptions o;
        o.prefixNamingOptions.stringValue = c.prefix;
        o.baseNameNamingOptions.stringValue = c.base;
        o.suffixNamingOptions.stringValue = c.suffix;
        // The second argument is the item's index from zero. The "_#" row never sets a counter
        // start and expects "_1" at index 0, so the default start is 1.
        const QString name = o.properFileNameFromName(c.source, 0);
        EXPECT_EQ(name, c.expected) << c.prefix.toStdString() << c.base.toStdString() << c.suffix.toStdString();
        // The name is checked a second time as a path, with an extension on it, so a change to the
        // cleaning that let a name climb out of its folder fails here even if the expected text
        // were altered to match.
        EXPECT_TRUE(RVFileNameValidator::isInsideFolder(QDir(dir.path()).filePath(name + ".jpg"), dir.path())) << name.toStdString();
    }
    // The number put in place of "#" is the start value plus the index: 5 + 2 = 7.
    RVBatchOptions counted;
    counted.suffixNamingOptions = {QStringLiteral("-#"), 5};
    EXPECT_EQ(counted.properFileNameFromName(QStringLiteral("a"), 2), QStringLiteral("a-7"));
}

// A record must survive being written and read back unchanged, and values no record should hold
// must be brought into range on reading, since a property list can carry anything.
TEST(BatchOptions, PropertyListRoundTripAndRanges)
{
    RVBatchOptions o;
    o.saveType = kRVBatchTypeTIFF;
    o.sizeToFitType = 3;
    o.dimensions = QSizeF(800, 600);
    o.suffixNamingOptions = {QStringLiteral("_#"), 3};
    // The nested settings map is part of the comparison, so its keys and the integer value have to
    // come back equal as well.
    o.imageProcessingSettings = {{kRVBatchSettingsPresetUUID, QStringLiteral("u")}, {kRVCorvaneBatchSettingsSharpeningLevel, 2}};
    EXPECT_EQ(RVBatchOptions::fromPropertyList(o.toPropertyList()), o);

    // Starting from a good record and spoiling single keys keeps each replacement separate. An
    // unknown type falls back to JPEG, a long edge of 1e9 is cut to 15000, a depth of 7 becomes 8
    // and an unknown size rule becomes 0.
    QVariantMap wild = o.toPropertyList();
    wild["saveType"] = "public.exe";
    wild["longEdge"] = 1e9;
    wild["depth"] = 7;
    wild["sizeToFitType"] = 42;
    wild["suffixNamingOptions"] = QVariantMap{{"stringValue", "-#"}, {"counterStartValue", qlonglong(INT64_MAX)}};
    const RVBatchOptions read = RVBatchOptions::fromPropertyList(wild);
    // The start value is held to eighteen nines, far below the 64-bit limit of about 9.22e18,
    // which leaves room to add any realistic index. Index 1 gives exactly 1 followed by eighteen
    // zeros, where INT64_MAX + 1 would have overflowed.
    EXPECT_EQ(read.suffixNamingOptions.counterStartValue, 999'999'999'999'999'999);
    EXPECT_EQ(read.properFileNameFromName("photo", 1), "photo-1000000000000000000") << "the counter never wraps";
    EXPECT_EQ(read.saveType, kRVBatchTypeJPEG);
    EXPECT_EQ(read.longEdge, 15000);
    EXPECT_EQ(read.depth, 8);
    EXPECT_EQ(read.sizeToFitType, 0u);
}

TEST(BatchOptions, TargetSizeFollowsTheExportSizeRule)
{
    struct Case {
        std::uint64_t type;
        double edge;
        bool doNotEnlarge;
        QSizeF original, expected;
    };
    // Type 1 fits the long edge whichever way the picture lies: 4000 * 2000 / 6000 = 1333.3,
    // rounded to 1333. Type 2 fits the short edge, so 6000 x 4000 at 1000 becomes 1500 x 1000. An
    // edge of 20000 is first limited to 15000, and with doNotEnlarge the original size is kept
    // instead. Type 0 ignores the edge.
    const QList<Case> cases{
        {1, 2000, true, {6000, 4000}, {2000, 1333}},
        {1, 2000, true, {4000, 6000}, {1333, 2000}},
        {2, 1000, true, {6000, 4000}, {1500, 1000}},
        {1, 20000, false, {6000, 4000}, {15000, 10000}},
        {1, 20000, true, {6000, 4000}, {6000, 4000}},
        {0, 10, true, {640, 480}, {640, 480}},
    };
    for (const Case& c : cases) {
        RVBatchOptions o;
        o.sizeToFitType = c.type;
        // Both edges get the same number, so only the type decides which one is applied. If type 2
        // used the long edge by mistake, its row would come out as 1000 x 667 rather than 1500 x
        // 1000.
        o.longEdge = o.shortEdge = c.edge;
        o.doNotEnlarge = c.doNotEnlarge;
        EXPECT_EQ(RVCorvaneBatchProcessingController::targetSize(o, c.original), c.expected) << c.type << " " << c.edge;
    }
}

// The presets are written to the folder the application itself reports, and the list of names is
// compared in full further down, so that folder must hold no other presets when this test starts.
TEST(BatchOptionPresets, NamesStayInTheFolderAndPresetsKeepWhereResultsGo)
{
    const QString folder = RVBatchOptionPresets::presetsFolderPath();
    RVBatchOptions o;
    o.saveType = kRVBatchTypePNG;
    for (const QString& bad : {QStringLiteral("../escape"), QStringLiteral("a/b"), QStringLiteral(".hidden"), QStringLiteral("   ")}) {
        o.name = bad;
        EXPECT_FALSE(RVBatchOptionPresets::saveBatchOptionsPreset(o)) << bad.toStdString();
    }
    // A false return alone would not show that nothing was written, so the place "../escape" would
    // have led to is looked at too.
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("../escape.") + kRVBatchOptionsPresetExtension)));

    o.name = QStringLiteral("Web");
    o.chooseFolder = true;
    o.outputFolderPath = QStringLiteral("/home/someone/out");
    ASSERT_TRUE(RVBatchOptionPresets::saveBatchOptionsPreset(o));
    // This stores a further preset under RVBOLastUsedPresetName, with the same options as "Web".
    // It therefore has to come back with chooseFolder set and the same output folder.
    ASSERT_TRUE(RVBatchOptionPresets::updateLastUsedPreset(o));
    // One in a subfolder whose folder is no absolute path: it names no folder, and still asks for one.
    QDir(folder).mkpath(QStringLiteral("Shared"));
    QVariantMap relative = o.toPropertyList();
    relative["outputFolderPath"] = "out";
    // The file is written directly because saving refuses a name with a slash. Its listed name,
    // "Shared/Relative", follows the path below the presets folder without the extension, not
    // o.name, which is still "Web".
    ASSERT_TRUE(RVPropertyList::writeFile(QDir(folder).filePath(QStringLiteral("Shared/Relative.") + kRVBatchOptionsPresetExtension), relative));
    // A file with the right extension but unreadable contents must be left out of the list without
    // stopping the others from being read. "Broken" is accordingly missing from the expected
    // names.
    QFile junk(QDir(folder).filePath(QStringLiteral("Broken.") + kRVBatchOptionsPresetExtension));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a property list");
    junk.close();

    const auto presets = RVBatchOptionPresets::presetsFromPath(folder);
    QStringList names;
    for (const auto& p : presets) {
        names << p.options.name;
        EXPECT_TRUE(p.options.chooseFolder) << p.options.name.toStdString();
        EXPECT_EQ(p.options.outputFolderPath, p.options.name == QLatin1String("Shared/Relative") ? QString() : o.outputFolderPath)
            << p.options.name.toStdString();
        EXPECT_EQ(p.options.saveType, kRVBatchTypePNG);
    }
    // The order is part of the expectation, and the deletion below relies on it: presets.last()
    // has to be "Web".
    EXPECT_EQ(names, (QStringList{RVBOLastUsedPresetName, QStringLiteral("Shared/Relative"), QStringLiteral("Web")}));

    // Deleting goes by the record's filePath, which a caller can fill with anything, so a path
    // that leaves the presets folder is refused even though its extension is right.
    RVBatchOptionPreset outside;
    outside.filePath = QDir(folder).filePath(QStringLiteral("../elsewhere.") + kRVBatchOptionsPresetExtension);
    EXPECT_FALSE(RVBatchOptionPresets::deletePreset(outside));
    EXPECT_TRUE(RVBatchOptionPresets::deletePreset(presets.last()));
    EXPECT_FALSE(RVBatchOptionPresets::deletePreset(presets.last()));   // already gone
}

// Either edge can make an image too small: 40 x 4000 fails like 40 x 40, while 50 x 50 passes.
// Whatever gives no image size to judge here, such as a folder, an empty document, a text file or
// a missing path, passes, so this check alone does not prove that a file exists or can be read.
TEST(BatchHelper, SizeCheck)
{
    const QTemporaryDir tmp;
    const QDir dir(tmp.path());
    struct Case {
        QString path;
        bool valid;
    };
    QFile rvn(dir.filePath("doc.rvn"));
    ASSERT_TRUE(rvn.open(QIODevice::WriteOnly));
    rvn.close();
    QFile text(dir.filePath("notes.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    const QList<Case> cases{
        {tmp.path(), true},
        {makeImage(dir, "thin.png", {40, 4000}), false},
        {makeImage(dir, "square.png", {50, 50}), true},
        {makeImage(dir, "tiny.png", {40, 40}), false},
        {dir.filePath("doc.rvn"), true},
        {dir.filePath("notes.txt"), true},
        {dir.filePath("missing.jpg"), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVBatchHelper::validateSizeForPath(c.path), c.valid) << c.path.toStdString();
}

TEST(BatchPreviewModel, EachFileIsListedOnceHoweverItIsPicked)
{
    const QTemporaryDir tmp;
    QDir dir(tmp.path());
    // The folder holds two names for one picture, a.jpg and a link to it, plus a picture that is
    // too small and a subfolder. Duplicates therefore have to be found by the file behind a path,
    // not by the path's text.
    const QString a = makeImage(dir, "a.jpg", {120, 80});
    makeImage(dir, "b.jpg", {120, 80});
    makeImage(dir, "tiny.png", {40, 40});
    dir.mkpath("sub");
    makeImage(QDir(dir.filePath("sub")), "c.jpg", {120, 80});
    ASSERT_TRUE(QFile::link(a, dir.filePath("link-to-a.jpg")));

    RVBatchPreviewModel model;
    QStringList invalid;
    QObject::connect(&model, &RVBatchPreviewModel::foundInvalidFile, [&](const QString& p) { invalid << p; });
    // A folder and a file inside it, in one pick: the file once.
    model.addURLs({QUrl::fromLocalFile(tmp.path()), QUrl::fromLocalFile(a), QUrl::fromLocalFile(dir.filePath("missing.jpg"))}, false);
    waitForModel(model);
    QStringList names;
    for (const QUrl& u : model.URLs())
        names << QFileInfo(QFileInfo(u.toLocalFile()).canonicalFilePath()).fileName();
    names.sort();
    // The link names a.jpg again; tiny.png and sub/ are left out.
    EXPECT_EQ(names, (QStringList{"a.jpg", "b.jpg"})) << names.join(' ').toStdString();
    // Only the path picked by hand is reported. The small picture met while listing the folder is
    // dropped without a signal.
    EXPECT_EQ(invalid, QStringList{dir.filePath("missing.jpg")});

    // Repeating the pick with subfolders on must add only what is new. The list goes from two
    // entries to three, and the earlier ones are recognised although they came in through a
    // previous call.
    model.addURLs({QUrl::fromLocalFile(a), QUrl::fromLocalFile(tmp.path())}, true);
    waitForModel(model);
    QStringList all;
    for (const QUrl& u : model.URLs())
        all << u.toLocalFile();
    EXPECT_EQ(model.URLs().size(), 3) << all.join(' ').toStdString();   // sub/c.jpg joins; nothing else twice
    EXPECT_TRUE(model.brackets().isEmpty());
    EXPECT_FALSE(model.useBrackets());

    // Two picks queued together, the second taken before the first is in: still each file once.
    RVBatchPreviewModel queued;
    queued.addURLs({QUrl::fromLocalFile(tmp.path())}, false);
    queued.addURLs({QUrl::fromLocalFile(a), QUrl::fromLocalFile(tmp.path())}, true);
    waitForModel(queued);
    EXPECT_EQ(queued.URLs().size(), 3);
    for (const QUrl& u : model.URLs())
        EXPECT_TRUE(queued.urlAlreadyAdded(u)) << u.toLocalFile().toStdString();

    model.removeURLs({QUrl::fromLocalFile(dir.filePath("missing.jpg"))});   // not listed: changes nothing
    EXPECT_TRUE(model.urlAlreadyAdded(QUrl::fromLocalFile(a)));
    // The entry for a.jpg may be listed under the link's path, so it is looked up by canonical
    // path and removed by the URL the model really holds.
    for (const QUrl& u : model.URLs())
        if (QFileInfo(u.toLocalFile()).canonicalFilePath() == QFileInfo(a).canonicalFilePath())
            model.removeURLs({u});
    EXPECT_FALSE(model.urlAlreadyAdded(QUrl::fromLocalFile(a)));
    // A removed file must not be remembered as a duplicate: after the removal two entries are
    // left, and adding a.jpg again brings them back to three.
    model.addURLs({QUrl::fromLocalFile(a)}, false);
    waitForModel(model);
    EXPECT_EQ(model.URLs().size(), 3);
}

TEST(BatchPreviewModel, AFolderListsItsVisibleFilesAndDescendsOnlyIntoRealSubfolders)
{
    const QTemporaryDir tmp, elsewhere;
    QDir dir(tmp.path());
    makeImage(dir, "a.jpg", {120, 80});
    makeImage(dir, ".hidden.jpg", {120, 80});
    dir.mkpath("sub/deeper");
    dir.mkpath(".cache");
    makeImage(QDir(dir.filePath("sub/deeper")), "d.jpg", {120, 80});
    makeImage(QDir(dir.filePath(".cache")), "c.jpg", {120, 80});
    makeImage(QDir(elsewhere.path()), "e.jpg", {120, 80});
    // QFile::link takes the target first and the link's name second. One link leads to a folder
    // outside the tree, whose e.jpg must not appear even with subfolders on; the other points at a
    // file that does not exist.
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("linked-folder")));
    ASSERT_TRUE(QFile::link(dir.filePath("gone.jpg"), dir.filePath("broken.jpg")));
    // Opening a FIFO to read normally blocks until something opens it to write, and nothing here
    // does. Its .jpg name makes it look like a picture, so it has to be told apart by file type
    // before it is opened.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.jpg")).constData(), 0600), 0);   // must not hold the listing

    // A fresh model for each setting keeps the first listing from hiding entries of the second as
    // duplicates. Names are compared relative to the folder, which shows that d.jpg was found two
    // levels down.
    for (const auto& [subfolders, expected] : {std::pair{false, QStringList{"a.jpg"}}, std::pair{true, QStringList{"a.jpg", "sub/deeper/d.jpg"}}}) {
        RVBatchPreviewModel model;
        model.addURLs({QUrl::fromLocalFile(tmp.path())}, subfolders);
        waitForModel(model);
        QStringList listed;
        for (const QUrl& u : model.URLs())
            listed << dir.relativeFilePath(u.toLocalFile());
        listed.sort();
        EXPECT_EQ(listed, expected) << listed.join(' ').toStdString();
    }
}

// A photo whose name is not UTF-8 is listed from its folder and reached by the engine's readers.
TEST(BatchPreviewModel, AFolderListsAPhotoWhoseNameIsNotUtf8)
{
    QTemporaryDir tmp;
    const QString made = makeImage(QDir(tmp.path()), "plain.jpg", {120, 80});
    // A lone 0xE9 byte followed by a dot is not valid UTF-8. The path is built as bytes and
    // renamed with the system call, because passing the name through a QString could change it.
    const QByteArray latin1 = QFile::encodeName(tmp.path()) + "/caf\xe9.jpg";
    ASSERT_EQ(::rename(QFile::encodeName(made).constData(), latin1.constData()), 0);
    RVBatchPreviewModel model;
    model.addURLs({QUrl::fromLocalFile(tmp.path())}, false);
    waitForModel(model);
    ASSERT_EQ(model.URLs().size(), 1);
    // Loading the picture through the listed URL proves that the URL still leads to the file on
    // disk. A name with a replacement character in it might look right in the list and open
    // nothing.
    EXPECT_FALSE(QImage(model.URLs().first().toLocalFile()).isNull()) << model.URLs().first().toLocalFile().toStdString();
    ::unlink(latin1.constData());   // Qt's own removal cannot name it
}

TEST(BatchPreviewModel, ManyFilesAreEachCheckedOnceAcrossThreadsAndListedByName)
{
    const QTemporaryDir tmp;
    const QDir dir(tmp.path());
    const QString first = makeImage(dir, "img000.jpg", {120, 80});
    // The temporary QFile creates the file when opened and closes it at the end of the statement,
    // leaving zero bytes behind. Being met only through the folder, it must neither be listed nor
    // reported.
    QFile(dir.filePath("cut.jpg")).open(QIODevice::WriteOnly);   // empty: refused without a message
    for (int i = 1; i < 300; ++i)
        ASSERT_TRUE(QFile::copy(first, dir.filePath(QStringLiteral("img%1.jpg").arg(i, 3, 10, QLatin1Char('0')))));

    RVBatchPreviewModel model;
    QStringList invalid;
    QObject::connect(&model, &RVBatchPreviewModel::foundInvalidFile, [&](const QString& p) { invalid << p; });
    // Picked files and the folder's entries once each, in the order of their names whatever the
    // order picked or listed.
    model.addURLs({QUrl::fromLocalFile(dir.filePath("img150.jpg")), QUrl::fromLocalFile(tmp.path()), QUrl::fromLocalFile(first)}, false);
    waitForModel(model);
    const QList<QUrl> urls = model.URLs();
    // The folder holds 300 good pictures, img000 to img299, and two of them are picked by hand as
    // well, so a count of 302 would mean duplicates got through. This is an ASSERT because the
    // comparison below is of no use with the wrong count.
    ASSERT_EQ(urls.size(), 300);
    QStringList listed;
    for (const QUrl& u : urls)
        listed << QFileInfo(u.toLocalFile()).fileName();
    QStringList expected;
    for (int i = 0; i < 300; ++i)
        expected << QStringLiteral("img%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    // The listed names are deliberately not sorted first: the model's own order is under test, and
    // it must not depend on which checking thread finished first.
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(invalid.isEmpty());
}

TEST(BatchPreviewModel, LaterPicksJoinInNameOrderNumbersByValue)
{
    const QTemporaryDir tmp;
    const QDir dir(tmp.path());
    dir.mkpath("x");
    for (const char* name : {"b10.jpg", "B2.jpg", "x/a.jpg", "b3.jpg", "b2.jpg"})
        makeImage(dir, QLatin1String(name), {120, 80});
    RVBatchPreviewModel model;
    auto names = [&] {
        QStringList out;
        for (const QUrl& u : model.URLs())
            out << dir.relativeFilePath(u.toLocalFile());
        return out;
    };
    model.addURLs({QUrl::fromLocalFile(dir.filePath("b10.jpg")), QUrl::fromLocalFile(dir.filePath("x")), QUrl::fromLocalFile(dir.filePath("B2.jpg"))}, false);
    waitForModel(model);
    // Order goes by file name before folder, so x/a.jpg leads although "x" sorts after "b". Digits
    // count as numbers: 2 comes before 10, where plain text would put "b10" ahead of "b2".
    EXPECT_EQ(names(), (QStringList{"x/a.jpg", "B2.jpg", "b10.jpg"}));
    // The second pick has to be merged into the existing order, not appended: b3.jpg lands between
    // the entries for 2 and 10.
    model.addURLs({QUrl::fromLocalFile(dir.filePath("b3.jpg")), QUrl::fromLocalFile(dir.filePath("b2.jpg"))}, false);
    waitForModel(model);
    // The same name apart from case keeps its place by the whole path.
    EXPECT_EQ(names(), (QStringList{"x/a.jpg", "B2.jpg", "b2.jpg", "b3.jpg", "b10.jpg"}));
}

// An image in `space` written by libvips, as a camera or a prepress tool writes it.
QString makeImageIn(const QDir& dir, const QString& name, VipsInterpretation space)
{
    const QString path = dir.filePath(name);
    // The black image gets a constant added to each band, giving one flat colour of 200, 120, 60.
    // linear() yields floating-point pixels, so the next line casts them back to bytes and names
    // the space as sRGB, which colourspace() needs as its starting point.
    vips::VImage image = vips::VImage::black(120, 80, vips::VImage::option()->set("bands", 3)).linear({1, 1, 1}, {200, 120, 60});
    image = image.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)).cast(VIPS_FORMAT_UCHAR);
    if (space != VIPS_INTERPRETATION_sRGB)
        image = image.colourspace(space);
    image.write_to_file(path.toUtf8().constData());
    return path;
}

TEST(BatchPreviewModel, CmykAndLabAreRefusedAloneAndSkippedInFolders)
{
    const QTemporaryDir tmp;
    QDir dir(tmp.path());
    dir.mkpath("folder");
    const QDir folder(dir.filePath("folder"));
    struct Case {
        const char* name;
        VipsInterpretation space;
        RVBatchColourModel model;
    };
    // Only CMYK and Lab have a model of their own. Grey counts as Other together with RGB and must
    // be accepted. CMYK appears as both JPEG and TIFF, since the two formats record it in
    // different ways.
    const QList<Case> cases{
        {"rgb.jpg", VIPS_INTERPRETATION_sRGB, RVBatchColourModel::Other},
        {"grey.jpg", VIPS_INTERPRETATION_B_W, RVBatchColourModel::Other},
        {"inks.jpg", VIPS_INTERPRETATION_CMYK, RVBatchColourModel::CMYK},
        {"inks.tif", VIPS_INTERPRETATION_CMYK, RVBatchColourModel::CMYK},
        {"lab.tif", VIPS_INTERPRETATION_LAB, RVBatchColourModel::Lab},
        {"rgb.tif", VIPS_INTERPRETATION_sRGB, RVBatchColourModel::Other},
    };
    QList<QUrl> picked;
    QStringList expectedInvalid, expectedListed;
    for (const Case& c : cases) {
        const QString top = makeImageIn(dir, c.name, c.space);
        // Every picture is written twice, once to be picked by itself and once inside the folder.
        // An accepted one is thus expected twice in the list, and a refused one once among the
        // messages.
        makeImageIn(folder, QStringLiteral("in-") + QLatin1String(c.name), c.space);
        // The colour model can be had from two functions, and both must give the same answer for
        // the same file.
        EXPECT_EQ(colourModelOfFile(top), c.model) << c.name;
        EXPECT_EQ(batchFactsOfFile(top).colourModel, c.model) << c.name << ", in the EXIF reader's pass";
        picked << QUrl::fromLocalFile(top);
        (c.model == RVBatchColourModel::Other ? expectedListed : expectedInvalid) << QLatin1String(c.name);
        if (c.model == RVBatchColourModel::Other)
            expectedListed << QStringLiteral("in-") + QLatin1String(c.name);
    }
    // A header that stops short, and one that points past the file's end, read as no model.
    QFile cut(dir.filePath("cut.tif"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The length is given because the bytes contain a zero; without it QByteArray would stop after
    // the first three characters and the header would be a different one.
    cut.write(QByteArray("II*\0\xff\xff\xff\x7f", 8));
    cut.close();
    EXPECT_EQ(colourModelOfFile(dir.filePath("cut.tif")), RVBatchColourModel::Other);
    EXPECT_EQ(colourModelOfFile(dir.filePath("missing.jpg")), RVBatchColourModel::Other);

    RVBatchPreviewModel model;
    QStringList invalid;
    QObject::connect(&model, &RVBatchPreviewModel::foundInvalidFile, [&](const QString& p) { invalid << QFileInfo(p).fileName(); });
    picked << QUrl::fromLocalFile(folder.path());
    model.addURLs(picked, false);
    waitForModel(model);
    QStringList listed;
    for (const QUrl& u : model.URLs())
        listed << QFileInfo(u.toLocalFile()).fileName();
    listed.sort();
    expectedListed.sort();
    EXPECT_EQ(listed, expectedListed) << listed.join(' ').toStdString();
    // The messages are compared unsorted, so they have to arrive as inks.jpg, inks.tif, lab.tif,
    // which is both the order picked and the order of the names.
    EXPECT_EQ(invalid, expectedInvalid);   // the same files inside the folder: no message
}

// The read system calls this process has made so far.
long long readCallsSoFar()
{
    // The counter covers the whole process, so reads on other threads are included. Reading this
    // file takes read calls as well, and they show up in the next reading. The result is -1 when
    // the file cannot be opened or has no such line.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("syscr:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

TEST(BatchPreviewModel, AJpegsSizeAndColourModelComeFromOneRead)
{
    const QTemporaryDir tmp;
    const QDir dir(tmp.path());
    struct Case {
        const char* name;
        VipsInterpretation space;
        RVBatchColourModel model;
    } cases[] = {{"rgb.jpg", VIPS_INTERPRETATION_sRGB, RVBatchColourModel::Other},
                 {"inks.jpg", VIPS_INTERPRETATION_CMYK, RVBatchColourModel::CMYK}};
    for (const Case& c : cases) {
        const QString path = makeImageIn(dir, c.name, c.space);
        // Without the ink profile, whose segments before the frame would each cost a read.
        vips::VImage written = vips::VImage::new_from_file(path.toUtf8().constData()).copy_memory();
        // The image was copied to memory beforehand because libvips can read pixels lazily from
        // the file, and the next statement overwrites that same path.
        written.remove("icc-profile-data");
        written.write_to_file(path.toUtf8().constData());
        const long long first = readCallsSoFar();
        if (first < 0)
            GTEST_SKIP() << "no read accounting in /proc/self/io";
        // Two readings with nothing between them differ by the cost of one reading, which is then
        // taken off the measurement. If a reading costs 2 calls, the counts run 10, 12, 14 and,
        // after one read of the picture, 17: 17 - 14 - 2 = 1. Anything else that reads between
        // these lines would spoil the count.
        const long long ownCost = readCallsSoFar() - first;   // what reading the accounting costs
        const long long before = readCallsSoFar();
        const RVBatchFileFacts facts = batchFactsOfFile(path);
        const long long reads = readCallsSoFar() - before - ownCost;
        EXPECT_TRUE(facts.sizeKnown) << c.name;
        EXPECT_GT(facts.width, 0) << c.name;
        EXPECT_EQ(facts.colourModel, c.model) << c.name;
        EXPECT_EQ(reads, 1) << c.name;
    }
}

TEST(BatchProgressIndicator, FillIsTheDoneShareOfTheBar)
{
    RVCorvaneBatchProgressIndicator bar;
    EXPECT_EQ(bar.fillWidth(300), 0);   // no items: the bare track
    bar.setMaxValue(3);
    // The share is limited to the range from none to all: 1 of 3 fills 100 of 300, 5 of 3 stays at
    // 300 and -1 gives 0.
    for (auto [current, width] : QList<std::pair<double, double>>{{0, 0}, {1, 100}, {3, 300}, {5, 300}, {-1, 0}}) {
        bar.setCurrentValue(current);
        EXPECT_DOUBLE_EQ(bar.fillWidth(300), width) << current;
    }
    bar.resize(300, 10);
    // One of three on a bar 300 wide fills it up to x = 100. The pixel at 50 therefore shows the
    // fill and the one at 250 the track, which progressColor() returns. Both are taken at
    // mid-height, away from the rounded ends.
    bar.setCurrentValue(1);
    QImage shot(bar.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    bar.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);   // without the window background
    EXPECT_EQ(QColor(shot.pixel(50, 5)), bar.fillColor());
    EXPECT_EQ(QColor(shot.pixel(250, 5)), bar.progressColor());
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0);   // the rounded end leaves the corner clear
}

TEST(BatchBracketGroups, RowsMovesAndDeletes)
{
    // Three images fit side by side, and each further line adds 94: 39 + 94 = 133 for up to three,
    // 227 for four and 321 for seven.
    for (auto [n, height] : QList<std::pair<int, double>>{{1, 133}, {3, 133}, {4, 227}, {7, 321}})
        EXPECT_EQ(RVBatchBracketGroups::heightForGroupOfSize(n), height) << n;
    EXPECT_TRUE(RVBatchBracketGroups::offersDropZoneAbove(0));
    EXPECT_FALSE(RVBatchBracketGroups::offersDropZoneAbove(1));

    auto u = [](const char* name) { return QUrl::fromLocalFile(QStringLiteral("/p/") + QLatin1String(name)); };
    RVBatchBracketGroups groups({{u("a1"), u("a2"), u("a3"), u("a4"), u("a5")}, {u("b1")}});
    // The representative is the member at size / 2, rounded down: index 2 for both five and four
    // images, so a3 each time.
    EXPECT_EQ(RVBatchBracketGroups::representative(groups.groups()[0]), u("a3"));
    EXPECT_EQ(RVBatchBracketGroups::representative({u("a1"), u("a2"), u("a3"), u("a4")}), u("a3"));
    EXPECT_EQ(groups.titleForRow(1), QStringLiteral("b1"));

    // The only member of a row moved into another row: the emptied row goes.
    EXPECT_TRUE(groups.moveURL(u("b1"), 0, RVBracketDragMoveInto));
    EXPECT_EQ(groups.count(), 1);
    // Row numbers refer to the groups as they stand at each call. After a1 gets a row of its own
    // at the top, the large group is row 1, which is why the next move names 1 instead of 0.
    EXPECT_TRUE(groups.moveURL(u("a1"), 0, RVBracketDragCreateAbove));
    EXPECT_TRUE(groups.moveURL(u("a2"), 1, RVBracketDragCreateBelow));
    EXPECT_EQ(groups.groups(), (QList<QList<QUrl>>{{u("a1")}, {u("a3"), u("a4"), u("a5"), u("b1")}, {u("a2")}}));
    EXPECT_FALSE(groups.moveURLWithPath(QStringLiteral("/p/unknown"), 0, RVBracketDragMoveInto));
    // A known image with an operation outside the enumeration must be refused as well, not treated
    // as one of the valid moves.
    EXPECT_FALSE(groups.moveURL(u("a1"), 0, 7));

    groups.setSelected(u("a4"), true);
    // With false the selection is ignored: a1 goes, its emptied row with it, and five images
    // remain, the selected a4 among them. With true the selected images go together with the named
    // one, so deleting a2 also takes a4.
    groups.deleteURLs({u("a1")}, false);
    EXPECT_EQ(groups.allURLs().size(), 5);
    groups.deleteURLs({u("a2")}, true);
    EXPECT_EQ(groups.groups(), (QList<QList<QUrl>>{{u("a3"), u("a5"), u("b1")}}));
}

// Sends a drag of `mime` into `target` and drops it at `at`; answers whether the drop was taken.
bool dragAndDrop(QWidget* target, QMimeData* mime, QPoint at)
{
    // A widget has to accept the drag's entry before it gets the move and the drop, as in a real
    // drag. sendEvent() delivers at once and leaves the events and the mime data with the caller,
    // so they can live on the stack or be deleted afterwards.
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

TEST(BatchBracketList, OneRowPerGroupAndOnlyTheListsOwnImagesMove)
{
    auto u = [](const char* name) { return QUrl::fromLocalFile(QStringLiteral("/p/") + QLatin1String(name)); };
    RVBatchBracketGroups groups({{u("a1"), u("a2"), u("a3")}, {u("b1"), u("b2"), u("b3"), u("b4")}});
    // The list works on the caller's groups through the pointer, so `groups` must outlive it, and
    // the results of drops can be read from `groups` directly.
    RVBatchPreviewBracketViewController list(&groups, nullptr);
    ASSERT_EQ(list.rows().size(), 2);
    // The title comes from the group's first image, a1, not from its representative, which would
    // be a2 here.
    EXPECT_EQ(list.rows()[0]->title(), QStringLiteral("a1"));
    EXPECT_EQ(list.rows()[0]->height(), 133);
    EXPECT_EQ(list.rows()[1]->height(), 227);
    EXPECT_TRUE(list.rows()[0]->showViewCreateBracketAbove());
    EXPECT_FALSE(list.rows()[1]->showViewCreateBracketAbove());

    // Plain files dragged in from elsewhere are not the list's: refused.
    auto* files = new QMimeData;
    files->setUrls({u("x")});
    EXPECT_FALSE(dragAndDrop(list.rows()[1], files, {60, 100}));
    delete files;

    // The list's own drags are known by their mime type, which carries the encoded URL of a single
    // image. The caller owns the returned object.
    auto own = [](const QUrl& url) {
        auto* mime = new QMimeData;
        mime->setData(QLatin1String(kRVBatchBracketImageMimeType), url.toEncoded());
        return mime;
    };
    // Into the middle of the second row; then onto the first row's bottom band: a new group below it.
    std::unique_ptr<QMimeData> m(own(u("a2")));
    EXPECT_TRUE(dragAndDrop(list.rows()[1], m.get(), {60, 100}));
    EXPECT_EQ(groups.groups(), (QList<QList<QUrl>>{{u("a1"), u("a3")}, {u("b1"), u("b2"), u("b3"), u("b4"), u("a2")}}));
    // The rows are asked for again after every change, because their number follows the groups:
    // still two here, three once a3 has a row of its own.
    ASSERT_EQ(list.rows().size(), 2);
    m.reset(own(u("a3")));
    // Two pixels above the lower edge, y = 131 in a row 133 high, falls in the band that starts a
    // new group; y = 100 in the taller row before was a plain move into it.
    EXPECT_TRUE(dragAndDrop(list.rows()[0], m.get(), {60, list.rows()[0]->height() - 2}));
    EXPECT_EQ(groups.groups(), (QList<QList<QUrl>>{{u("a1")}, {u("a3")}, {u("b1"), u("b2"), u("b3"), u("b4"), u("a2")}}));
    ASSERT_EQ(list.rows().size(), 3);
    // An image the groups do not hold changes nothing.
    m.reset(own(u("elsewhere")));
    dragAndDrop(list.rows()[0], m.get(), {60, 60});
    list.itemAtPathDidMoveToRow(QStringLiteral("/p/none"), 0, RVBracketDragMoveInto);
    EXPECT_EQ(groups.count(), 3);

    // The row's delete button takes its whole group.
    list.rows()[2]->findChild<QPushButton*>()->click();
    // Row 2 held all of the b images and a2, which had been moved there, so a2 is gone from the
    // groups too.
    EXPECT_EQ(groups.groups(), (QList<QList<QUrl>>{{u("a1")}, {u("a3")}}));
    EXPECT_EQ(list.rows().size(), 2);

    RVToneMappingBracketViewController toneMapping;
    int changes = 0;
    QObject::connect(&toneMapping, &RVToneMappingBracketViewController::controllerDidChange, [&] { ++changes; });
    // Setting the value it already has must not signal a change, so two calls give one
    // notification.
    toneMapping.setToneMappingOn(true);
    toneMapping.setToneMappingOn(true);
    EXPECT_TRUE(toneMapping.toneMappingOn());
    EXPECT_EQ(changes, 1);
}

TEST(BatchPickingPage, DropsListEachFileOnceAndRefuseWhatIsListed)
{
    const QTemporaryDir tmp;
    QDir dir(tmp.path());
    const QString a = makeImage(dir, "a.jpg", {120, 80});
    makeImage(dir, "b.jpg", {120, 80});
    RVBatchPreviewController page;
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(tmp.path()), QUrl::fromLocalFile(a)});
    // A dropped folder and a file inside it go through the same listing as a pick. The listing may
    // still be running when the drop returns, hence the wait before the model is counted.
    EXPECT_TRUE(dragAndDrop(&page, mime, {20, 20}));
    delete mime;
    waitForModel(*page.model());
    EXPECT_EQ(page.model()->URLs().size(), 2);
    // A drop is refused when it offers nothing new: both files are already listed, and in the next
    // case one URL is not a local file and the other names a file that does not exist.
    EXPECT_FALSE(page.acceptsDropOfURLs({QUrl::fromLocalFile(a), QUrl::fromLocalFile(dir.filePath("b.jpg"))}));
    EXPECT_FALSE(page.acceptsDropOfURLs({QUrl(QStringLiteral("https://example.com/c.jpg")), QUrl::fromLocalFile(dir.filePath("gone.jpg"))}));
    // A file the list will refuse is taken, so that its alert says why.
    QFile text(dir.filePath("notes.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_TRUE(page.acceptsDropOfURLs({QUrl::fromLocalFile(dir.filePath("notes.jpg"))}));
}

// The folder is returned only if every output lies in it. Outputs in different folders, or no
// outputs, give an empty string, which callers must be ready for.
TEST(BatchCompletionWindow, OutputFolderOnlyWhenAllShareOne)
{
    EXPECT_EQ(RVBatchCompletionWindowController::outputFolder({"/o/a.jpg", "/o/b.jpg"}), QStringLiteral("/o"));
    EXPECT_TRUE(RVBatchCompletionWindowController::outputFolder({"/o/a.jpg", "/p/b.jpg"}).isEmpty());
    EXPECT_TRUE(RVBatchCompletionWindowController::outputFolder({}).isEmpty());
}

TEST(BatchCenteredTextCell, CentresOneLineUnlessEditing)
{
    const QRectF bounds(0, 0, 120, 30), own(2, 0, 116, 17);
    // The top edge is (30 - 16) / 2 = 7, while the left edge and width, 2 and 116, are kept from
    // the cell's own rectangle. During editing the full bounds are returned unchanged.
    EXPECT_EQ(RVVertCenteredTextFieldCell::drawingRectForBounds(bounds, own, 16, false), QRectF(2, 7, 116, 19));
    EXPECT_EQ(RVVertCenteredTextFieldCell::drawingRectForBounds(bounds, own, 16, true), bounds);
}

} // namespace
