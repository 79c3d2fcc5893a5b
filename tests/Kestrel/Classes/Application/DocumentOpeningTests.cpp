/*
 * Checks how files, looks and packages given to the document controller end up as windows, tabs,
 * imports or alerts. The controller gets its documents and window actions from a factory, which
 * here makes fake documents and writes each window action, import and alert into a log as text.
 * Lists of files open after a short delay on the main scheduler, so a test makes its request,
 * advances the manual clock and then compares the log and the names of the open documents. Plugin
 * mode and the host's image path come from fields that the test sets.
 */
#include "Application/UserStories/Main/RVCorDocumentController.h"
#include "TestPaths.h"

#include "RVCore/RVZipArchiveHelper.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The controller with the host hand-over scripted by the test.
class OpeningController : public RVCorDocumentController {
public:
    std::uint64_t mode = RVLaunchModeStandalone;
    bool smartObjectData = false;
    QString hostImagePath;
    int terminations = 0;

protected:
    void terminate() override { ++terminations; }
    std::uint64_t launchMode() const override { return mode; }
    bool pluginSmartObjectDataExists() const override { return smartObjectData; }
    QString pluginImagePath() const override { return hostImagePath; }
    QStringList pluginHDRPaths() const override { return {}; }
};

// A document that keeps what it was given; a package reads when it is a folder with an Info.plist.
class FakeDocument : public RVOpenedDocumentProtocol {
public:

    QString originalImagePath() const override { return m_path; }
    QUrl fileURL() const override { return m_fileURL; }
    void setFileURL(const QUrl& url) override { m_fileURL = url; }
    void setURL(const QUrl& url, const QString&) override
    {
        // The first path stays and a later URL does not replace it. An untitled document has an
        // empty path, which is how it can still take an image.
        if (m_path.isEmpty())
            m_path = url.toLocalFile();
    }
    RVDocumentPackageResult readFromPath(const QString& path, const QString&) override
    {
        // A zipped package is a plain file with nothing below it, so this check fails for it and
        // the controller has to turn to its unzip fallback.
        if (!QFileInfo::exists(path + "/Contents/Info.plist"))
            return RVDocumentPackageResult::failure("unreadable", {});
        // The document takes the path it was read from as its file. For an unzipped copy that is
        // the wrong place to save to, so the controller has to set the URL of the chosen package
        // afterwards.
        m_fileURL = QUrl::fromLocalFile(path);
        m_path = path + "/image.jpg";
        // A default result stands for success.
        return {};
    }
    RVDocumentPackageResult readReEditFromPath(const QString& path, const QString& type, const QString&) override
    {
        return readFromPath(path, type);
    }
    bool isProductDocument() const override { return true; }
    std::uint64_t currentMode() const override { return mode; }
    void transitStartWithRelease(std::uint64_t to) override { mode = to; }
    void setDisplayNameWhenUrlOfContents(const QUrl& url) override { title = url.fileName(); }
    bool isClosed() const override { return closed; }

    std::uint64_t mode = 0;
    // Stays empty until the controller sets the display name, which makes the delay of that step
    // visible.
    QString title;
    // Set by a test to show the controller a document that is closed but still in its list.
    bool closed = false;

private:
    QString m_path;
    QUrl m_fileURL;
};

// Records what the window side and the look store were asked to do.
struct WindowLog {
    // Each entry is an action, a colon and a file name, in the order of the calls. Comparing the
    // whole list therefore checks the order and also that nothing else was logged.
    QStringList events;
    // What the open panel returns; an empty list stands for Cancel.
    QList<QUrl> panelAnswer;
    QStringList panelExtensions;
    QUrl panelStartFolder;
};

// Prefers the file URL, so a package is listed as zipped.crvn and not as the image.jpg inside it.
// A plain image has no file URL and is listed by its path, as in a.jpg.
QString nameOf(RVOpenedDocumentProtocol& d)
{
    return QFileInfo(d.fileURL().isValid() ? d.fileURL().toLocalFile() : d.originalImagePath()).fileName();
}

// The callbacks hold a reference to the log, so the log must outlive the controller that keeps the
// factory. The fixture declares the log before the controller for this order of destruction.
RVDocumentOpeningFactory recordingFactory(WindowLog& log)
{
    RVDocumentOpeningFactory f;
    f.makeDocument = [] { return std::make_shared<FakeDocument>(); };
    f.showDocument = [&log](RVOpenedDocumentProtocol& d) { log.events << QStringLiteral("show:") + nameOf(d); };
    f.bringToFront = [&log](RVOpenedDocumentProtocol& d) { log.events << QStringLiteral("front:") + nameOf(d); };
    f.moveTabToNewWindow = [&log](RVOpenedDocumentProtocol& d) { log.events << QStringLiteral("ownWindow:") + nameOf(d); };
    f.addTabbedWindow = [&log](RVOpenedDocumentProtocol& host, RVOpenedDocumentProtocol& tab) {
        // The tab comes first and its host second: tab:b.jpg>a.jpg says that b.jpg was added to
        // the window of a.jpg.
        log.events << QStringLiteral("tab:%1>%2").arg(nameOf(tab), nameOf(host));
    };
    f.runOpenPanel = [&log](const QStringList& extensions, const QUrl& start) {
        log.panelExtensions = extensions;
        log.panelStartFolder = start;
        return log.panelAnswer;
    };
    f.processPresetPack = [&log](const QUrl& url) { log.events << QStringLiteral("pack:") + url.fileName(); };
    f.importPreset = [&log](const QString& path) { log.events << QStringLiteral("look:") + QFileInfo(path).fileName(); };
    f.noteRecentDocument = [](const QUrl&) {};
    f.showCouldNotOpen = [&log](const QUrl& url, const RVDocumentPackageResult&) {
        log.events << QStringLiteral("couldNotOpen:") + url.fileName();
    };
    return f;
}

class Opening : public testing::Test {
protected:
    Opening()
    {
        RVUserDefaults::standard().reload();
        // Must be on before anything is opened, so that each delay is counted on the manual clock.
        RVScheduler::main().setManualClock(true);
        controller.setOpeningFactory(recordingFactory(log));
    }
    ~Opening() override
    {
        // Runs what is still queued while the controller and the log exist, before the shared
        // scheduler and defaults pass to the next test.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
        RVUserDefaults::standard().reload();
    }

    // Only builds a path under the test's home and creates nothing. The fake document reads no
    // image, so the tests can open pictures that do not exist on disk.
    QString image(const QString& name) const { return QDir(home.path()).filePath(name); }
    QStringList openNames()
    {
        QStringList names;
        for (const auto& d : controller.documents())
            names << nameOf(*d);
        return names;
    }

    rvtest::ScopedHome home;
    WindowLog log;
    OpeningController controller;
};

TEST_F(Opening, ThreeDroppedImagesOpenInOrderEachInItsOwnWindowAfterAShortDelay)
{
    controller.applicationOpenFiles({image("a.jpg"), image("b.png"), image("c.tif")});
    EXPECT_TRUE(controller.isOpenByDrag());
    // After 0.09 nothing may be open, and after 0.09 + 0.02 = 0.11 all three must be, so the delay
    // lies between the two.
    RVScheduler::main().advance(0.09);
    EXPECT_TRUE(controller.documents().isEmpty());

    RVScheduler::main().advance(0.02);
    EXPECT_EQ(openNames(), (QStringList{"a.jpg", "b.png", "c.tif"}));
    // Each file is shown and moved to its own window before the next one is shown; the entries of
    // two files do not mix.
    EXPECT_EQ(log.events, (QStringList{"show:a.jpg", "ownWindow:a.jpg", "show:b.png", "ownWindow:b.png",
                                       "show:c.tif", "ownWindow:c.tif"}));
}

// The files named at launch open on the first turn of the event loop; a later list keeps its delay.
TEST_F(Opening, TheLaunchsFilesOpenOnTheFirstTurnWithoutTheListsDelay)
{
    controller.openFilesAtLaunch({image("a.jpg"), image("b.png")});
    EXPECT_TRUE(controller.documents().isEmpty()) << "never inside the launch itself";
    // Advancing by zero runs what is due now without moving the clock. That is enough for the
    // files of the launch, while the same step further down must not open the later list.
    RVScheduler::main().advance(0.0);
    EXPECT_EQ(openNames(), (QStringList{"a.jpg", "b.png"}));

    controller.applicationOpenFiles({image("c.tif")});
    RVScheduler::main().advance(0.0);
    EXPECT_EQ(openNames(), (QStringList{"a.jpg", "b.png"}));
    RVScheduler::main().advance(0.11);
    EXPECT_EQ(openNames(), (QStringList{"a.jpg", "b.png", "c.tif"}));
}

struct DropCase {
    const char* name;
    QStringList files;
    QStringList events;
};

class DropsOfLooks : public Opening, public testing::WithParamInterface<DropCase> {};

TEST_P(DropsOfLooks, TheFirstPathDecidesAndNoImageOpens)
{
    QStringList paths;
    for (const QString& f : GetParam().files)
        paths << image(f);
    // The clock then moves by 1.0, well past the list's delay, so an image that was going to open
    // would be open by the time of the checks.
    controller.applicationOpenFiles(paths);
    RVScheduler::main().advance(1.0);
    EXPECT_EQ(log.events, GetParam().events);
    EXPECT_TRUE(controller.documents().isEmpty());
    EXPECT_EQ(controller.terminations, 1) << "started for the looks alone, the editor ends with nothing open";
}

TEST_F(Opening, LooksDroppedOnAnOpenWindowLeaveTheEditorRunning)
{
    // Leaves one document open. That is the difference from DropsOfLooks, where looks dropped with
    // nothing open end the editor.
    controller.openDocument(false);
    ASSERT_EQ(controller.documents().size(), 1);
    controller.applicationOpenFiles({image("pack.crvlooks")});
    RVScheduler::main().advance(1.0);
    EXPECT_EQ(controller.terminations, 0);
}

// A pack in first place is processed alone: the image and the second pack after it are ignored. A
// single look in first place brings in each look of the list, still without the image. The
// extension is matched in any case, as PACK.CRVLOOKS and two.CRVLOOK show, and the name is logged
// as it was given.
INSTANTIATE_TEST_SUITE_P(
    , DropsOfLooks,
    testing::Values(DropCase{"PackWithImages", {"pack.crvlooks", "a.jpg", "other.crvlooks"}, {"pack:pack.crvlooks"}},
                    DropCase{"PackInCapitals", {"PACK.CRVLOOKS"}, {"pack:PACK.CRVLOOKS"}},
                    DropCase{"LooksWithImages", {"one.crvlook", "a.jpg", "two.CRVLOOK"}, {"look:one.crvlook", "look:two.CRVLOOK"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Opening, AnOpenPathIsBroughtToFrontNotOpenedTwice)
{
    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("a.jpg")), QUrl::fromLocalFile(image("b.jpg"))});
    RVScheduler::main().advance(0.11);
    // Drops the entries of the first opening, so the log below shows the second request alone.
    log.events.clear();

    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("a.jpg"))});
    RVScheduler::main().advance(0.11);
    EXPECT_EQ(openNames(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(log.events, QStringList{"front:a.jpg"});
}

TEST_F(Opening, AClosedDocumentsPathOpensAgain)
{
    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("a.jpg")), QUrl::fromLocalFile(image("b.jpg"))});
    RVScheduler::main().advance(0.11);
    const auto first = controller.documents().value(0);
    // The factory makes nothing but FakeDocument, so the cast holds. The document is still in the
    // controller's list at this point, and the search for an open path has to pass over it.
    static_cast<FakeDocument&>(*first).closed = true;

    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("a.jpg"))});
    RVScheduler::main().advance(0.11);
    // The closed document has left the list and the new one stands at its end. Because first still
    // holds the old object, its address cannot be used again, and the comparison below really
    // tells two documents apart.
    EXPECT_EQ(openNames(), (QStringList{"b.jpg", "a.jpg"}));
    EXPECT_NE(controller.documents().last(), first);
}

TEST_F(Opening, TheEmptyWindowOnTheOpenImageScreenTakesTheFirstImage)
{
    ASSERT_TRUE(controller.openUntitledDocumentAndDisplay(true));
    const auto empty = controller.documents().value(0);

    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("a.jpg"))});
    RVScheduler::main().advance(0.11);
    ASSERT_EQ(controller.documents().size(), 1);
    // The same object must be in the list: the untitled window was filled, not closed and replaced
    // by a new one.
    EXPECT_EQ(controller.documents().first(), empty);
    EXPECT_EQ(nameOf(*empty), "a.jpg");

    // The window is filled now: the next image gets a window of its own.
    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("b.jpg"))});
    RVScheduler::main().advance(0.11);
    EXPECT_EQ(openNames(), (QStringList{"a.jpg", "b.jpg"}));
}

TEST_F(Opening, TheNewTabButtonAddsTheDocumentAsATabOfTheOneBefore)
{
    // With false the document is not moved to a window of its own. Both requests are made before
    // the clock moves, and the second must still find the first document as its host.
    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("a.jpg"))}, false);
    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("b.jpg"))}, false);
    RVScheduler::main().advance(0.11);
    // The only document keeps its own window; the second becomes its tab.
    EXPECT_EQ(log.events, (QStringList{"show:a.jpg", "show:b.jpg", "tab:b.jpg>a.jpg"}));
}

TEST_F(Opening, InPluginModeOnlyTheFirstOpenGoesOnAndLaterOnesHearNoDocument)
{
    controller.mode = RVLaunchModePlugin;
    int answered = 0;
    std::shared_ptr<RVOpenedDocumentProtocol> first;
    controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(image("host.tif")), true,
                                             [&](const std::shared_ptr<RVOpenedDocumentProtocol>& d, bool) { first = d; ++answered; });
    // Starts out as the first document, so it is null at the end only if the second callback was
    // called with no document. A request that was silently dropped would leave it set and answered
    // at 1. Both answers are checked without moving the clock, so they must come within the calls.
    std::shared_ptr<RVOpenedDocumentProtocol> second = first;
    controller.openDocumentWithContentsOfURL(QUrl::fromLocalFile(image("other.tif")), true,
                                             [&](const std::shared_ptr<RVOpenedDocumentProtocol>& d, bool) { second = d; ++answered; });
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(openNames(), QStringList{"host.tif"});
}

TEST_F(Opening, InPluginModeTheUntitledWindowOpensTheHostImageOnce)
{
    controller.mode = RVLaunchModePlugin;
    controller.hostImagePath = image("host.tif");
    // The host's image arrives twice, once through the untitled window and once as a file to open.
    // The second must not make another document.
    controller.openUntitledDocumentAndDisplay(true);
    controller.applicationOpenFiles({image("host.tif")});
    RVScheduler::main().advance(1.0);
    EXPECT_EQ(openNames(), QStringList{"host.tif"});
}

TEST_F(Opening, AnUnreadablePackageShowsTheCouldNotOpenAlert)
{
    const QString package = image("broken.crvn");
    ASSERT_TRUE(QDir().mkpath(package));
    // A plain file takes the place of the Contents folder, so Info.plist cannot exist below it.
    // The package itself is a folder and therefore no archive either, which leaves the unzip
    // fallback nothing to open.
    QFile junk(package + "/Contents");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a package");
    junk.close();

    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(package)});
    RVScheduler::main().advance(0.11);
    EXPECT_TRUE(controller.documents().isEmpty());
    EXPECT_EQ(log.events, QStringList{"couldNotOpen:broken.crvn"});
}

TEST_F(Opening, AZippedPackageOpensThroughTheUnzipFallback)
{
    const QString package = image("zipped.crvn");
    ASSERT_TRUE(QDir().mkpath(package + "/Contents"));
    QFile info(package + "/Contents/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    // The file may stay empty, as the fake document only checks that it exists.
    info.close();
    ASSERT_TRUE(RVZipArchiveHelper::zipDocumentAtURL(QUrl::fromLocalFile(package)));
    // Zipping must have put a file in place of the folder. If the folder were still there, the
    // document would read it directly and the fallback would go untested.
    ASSERT_TRUE(QFileInfo(package).isFile());

    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(package)});
    RVScheduler::main().advance(0.11);
    ASSERT_EQ(controller.documents().size(), 1);
    EXPECT_EQ(controller.documents().first()->fileURL(), QUrl::fromLocalFile(package))
        << "Save writes the zipped package, not the copy it was read from";
    EXPECT_TRUE(log.events.filter("couldNotOpen").isEmpty());
}

TEST_F(Opening, TheTitleFollowsTheURLShortlyAfterTheWindowOpens)
{
    controller.openDocumentsWithContentsOfURLs({QUrl::fromLocalFile(image("a.jpg"))});
    RVScheduler::main().advance(0.11);
    // The controller's list keeps the document alive, so the plain pointer stays valid for the
    // rest of the test.
    auto* document = dynamic_cast<FakeDocument*>(controller.documents().value(0).get());
    ASSERT_TRUE(document);
    // Counted from the step that opened the window, the title is still missing after 0.35 and must
    // be there after 0.35 + 0.11 = 0.46.
    RVScheduler::main().advance(0.35);
    EXPECT_TRUE(document->title.isEmpty());
    RVScheduler::main().advance(0.11);
    EXPECT_EQ(document->title, "a.jpg");
}

TEST(OpenPanel, OffersEveryDocumentTypesExtensionsWithoutLookPacks)
{
    const auto type = [](QStringList extensions) {
        return QVariantMap{{"CFBundleTypeExtensions", QVariant(extensions)}};
    };
    // The extensions keep the order in which they first appear: jpg and png from the first type,
    // then crvn and crvlook from the third. The second png is not repeated, and the type with
    // crvlooks adds nothing.
    const QVariantMap info{{"CFBundleDocumentTypes",
                            QVariantList{type({"jpg", "png"}), type({"crvlooks"}), type({"crvn", "png", "crvlook"})}}};
    EXPECT_EQ(RVDocumentController::openPanelExtensions(info), (QStringList{"jpg", "png", "crvn", "crvlook"}));
}

// The panel lists a name that is not UTF-8 as Qt decodes it: what it answers still reaches the file.
TEST_F(Opening, AChosenNameThatIsNotUtf8ReachesItsFile)
{
    // The byte e9 followed by a dot is not valid UTF-8. The file is created with the system call
    // because it takes the bytes as they are, while Qt would encode the name again.
    const QByteArray latin1 = QFile::encodeName(home.path()) + "/caf\xe9.jpg";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "jpeg", 4), 4);
    ::close(fd);
    // Decoding loses the original byte, so this URL alone no longer spells the name on disk. The
    // controller has to return one that opens the file, which reading the content back confirms.
    log.panelAnswer = {QUrl::fromLocalFile(QFile::decodeName(latin1))};
    const QList<QUrl> chosen = controller.URLsFromRunningOpenPanel();
    ASSERT_EQ(chosen.size(), 1);
    QFile file(chosen.first().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << chosen.first().toString().toStdString();
    EXPECT_EQ(file.readAll(), "jpeg");
    ::unlink(latin1.constData());   // Qt's own removal cannot name it
}

TEST_F(Opening, TheOpenPanelStartsInTheFolderOfTheLastChosenFile)
{
    log.panelAnswer = {QUrl::fromLocalFile(image("sub/a.jpg"))};
    controller.openDocument(true);
    // Nothing was chosen before this first panel, so it must be given no start folder. The choice
    // of sub/a.jpg then makes sub the start folder of the next panel.
    EXPECT_FALSE(log.panelStartFolder.isValid());

    // The next panel is cancelled. The log notes the start folder before it returns the answer, so
    // the folder can be checked all the same.
    log.panelAnswer.clear();
    controller.openDocument(true);
    EXPECT_EQ(log.panelStartFolder, QUrl::fromLocalFile(image("sub")));
    RVScheduler::main().advance(0.11);
    EXPECT_EQ(openNames(), QStringList{"a.jpg"});   // the cancelled panel opened nothing more
}

} // namespace
