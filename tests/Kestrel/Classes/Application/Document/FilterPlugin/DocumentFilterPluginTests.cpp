// The document's filter plug-in command on an image loaded by the real engine.
#include "DocumentTestSupport.h"

#include "Application/DocumentActions/RVDocumentFilterPlugin.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVPSPluginsServices/RVPSFilterLauncher.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"

#include <exiv2/exiv2.hpp>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QThreadPool>

namespace {

// Path of a test filter in the build's filter folder: "Invert" becomes "Invert.plugin" there.
QString bundle(const char* name) { return QStringLiteral(RV_TEST_FILTERS_DIR "/") + QLatin1String(name) + QStringLiteral(".plugin"); }

// Loads a small photo with the real engine, then runs filters on it through the document's
// command. Unlike the base fixture's scripted processor, the engine works on the thread pool and
// filters run in child processes, so each step has to be followed by a wait before its result is
// read.
class DocumentFilterPlugin : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Must follow the base SetUp, which installs the scripted processor and history in the
        // factory; the document made below would otherwise get those.
        RVDocumentFactory::reset();   // the engine's own processor and history manager
        RVPSFilterLauncher::sharedLauncher().setToolPath(QStringLiteral(RV_PSFILTER_RUN_PATH));
        RVPSPluginsHelper::resetForTesting();
        for (const QString& name : {RVDocumentFilterPlugin::kRVMainModelPluginLauncherTaskDidStart,
                                    RVDocumentFilterPlugin::kRVMainModelPluginLauncherTaskDidEnd})
            observers.push_back(RVNotificationCenter::defaultCenter().observe(name, nullptr, [this, name](const RVNotification&) { posted << name; }));
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        // One flat colour makes the later checks exact: the centre pixel stands for the whole
        // picture.
        QImage pixels(80, 60, QImage::Format_RGB32);   // at least 50 by 50
        pixels.fill(QColor(200, 40, 30));
        ASSERT_TRUE(pixels.save(path));
        document = RVCorDocument::newInstance();
        document->setURL(QUrl::fromLocalFile(path));
        document->addWindowController(&window);
        waitForEngine();
        ASSERT_TRUE(document->documentLoaded());
    }
    void TearDown() override
    {
        // The observers write into posted, so they are dropped before the rest is taken down and
        // can't record its notifications.
        observers.clear();
        RVPSPluginsHelper::resetForTesting();
        DocumentTest::TearDown();
    }
    static void waitForEngine()
    {
        // Pool tasks may queue work on the main scheduler and that work may start new tasks, so
        // both are drained in turns until neither has any left. The limit of 50 rounds keeps work
        // that requeues itself from hanging the test.
        for (int i = 0; i < 50; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            RVScheduler::main().runUntilIdle();
            if (QThreadPool::globalInstance()->activeThreadCount() == 0 && RVScheduler::main().pendingCount() == 0)
                return;
        }
    }
    // Runs the plug-in and waits for its end; the outcome, or none when it never ended.
    std::optional<bool> run(const char* filter)
    {
        // Empty until the hook runs. Tests compare with std::optional<bool>(true) or (false), so a
        // run that timed out matches neither.
        std::optional<bool> outcome;
        RVDocumentFilterPlugin::Hooks hooks;
        hooks.done = [&](bool added) { outcome = added; };
        RVDocumentFilterPlugin::launchPluginWithPath(*document, bundle(filter), {}, hooks);
        // The filter runs in a child process while the event loop turns.
        QElapsedTimer clock;
        clock.start();
        // Turns the event loop as well as the engine, because news of the child process arrives as
        // Qt events. Gives up after 30 seconds.
        do {
            waitForEngine();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        } while (!outcome && clock.elapsed() < 30000);
        // The hook may run while engine work is still queued; this lets it finish before a test
        // counts layers or files.
        waitForEngine();
        return outcome;
    }
    // The centre pixel of a full-size render of the edit.
    QColor render()
    {
        QImage image;
        document->imageProcessor()->processFullSizeImage({}, {}, 8, true, true, true, false, true, [&](const RVRenderResult& r) {
            if (r.image)
                image = r.image->CGImage();
        });
        // The answer comes through the callback, so image can't be read before this wait.
        waitForEngine();
        // No image gives an invalid colour, which equals none of the expected ones, so a failed
        // render fails the comparison.
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    }
    QStringList textures() const
    {
        // Looks on disk and not at the layers, so a file left behind without a layer is found too.
        return QDir(document->imageProcessor()->historyManager()->resourcesPath())
            .entryList({QStringLiteral("PluginTexture-*")}, QDir::Files);
    }
    QStringList posted;
    std::vector<RVObserverRegistration> observers;
};

TEST_F(DocumentFilterPlugin, TheResultIsANewLayerAboveTheActiveOneAndOneUndoStep)
{
    const RVImageProcessorPtr processor = document->imageProcessor();
    const RVHistoryManagerPtr history = processor->historyManager();
    // Held from before the run, to show that the old layer itself stays at the bottom and was not
    // replaced by a copy.
    const RVLayerPtr below = processor->activeLayer();
    const int64_t levels = history->levelsOfHistory();
    ASSERT_EQ(processor->layers().size(), 1);

    ASSERT_EQ(run("Invert"), std::optional<bool>(true));
    ASSERT_EQ(processor->layers().size(), 2);
    const RVLayerPtr added = processor->layers().at(1);
    EXPECT_EQ(added->name(), QStringLiteral("Invert layer"));
    EXPECT_EQ(processor->activeLayer(), added);
    EXPECT_EQ(processor->layers().at(0), below);
    EXPECT_EQ(history->levelsOfHistory(), levels + 1);
    EXPECT_EQ(textures().size(), 1) << "the layer keeps its pixels' file";
    // Only the end is posted here. The start belongs to launchPluginForMenuItem, as the test of a
    // recent index below shows.
    EXPECT_EQ(posted, QStringList{RVDocumentFilterPlugin::kRVMainModelPluginLauncherTaskDidEnd});

    // The filter turns each channel v into 255 - v, so 200, 40, 30 becomes 55, 215, 225.
    EXPECT_EQ(render(), QColor(255 - 200, 255 - 40, 255 - 30));

    // One undo must take back the layer and its effect on the render together.
    history->undo();
    waitForEngine();
    EXPECT_EQ(processor->layers().size(), 1);
    EXPECT_EQ(render(), QColor(200, 40, 30));
}

// A filter that asks for the EXIF block gets the original photo's.
TEST_F(DocumentFilterPlugin, TheFilterIsGivenTheOriginalsExif)
{
    const QString path = dir.filePath(QStringLiteral("camera.jpg"));
    QImage pixels(80, 60, QImage::Format_RGB32);
    pixels.fill(QColor(90, 120, 150));
    // Written as JPEG, so that the file can carry an EXIF block. Its pixels don't matter to this
    // test.
    ASSERT_TRUE(pixels.save(path, "JPEG", 95));
    {
        auto image = Exiv2::ImageFactory::open(path.toStdString());
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "Kestrel Optics";
        image->setExifData(exif);
        image->writeMetadata();
    }
    // Replaces the document from SetUp; run and textures use whichever document is current, so
    // they now work on the camera file.
    document = RVCorDocument::newInstance();
    document->setURL(QUrl::fromLocalFile(path));
    document->addWindowController(&window);
    waitForEngine();
    ASSERT_TRUE(document->documentLoaded());

    ASSERT_EQ(run("Probe"), std::optional<bool>(true));
    ASSERT_EQ(textures().size(), 1);
    // The Probe filter writes its answers into the pixels, and the layer's texture file is where
    // they can be read. RGB888 gives three bytes per pixel, so bytes 3 to 5 of the first row are
    // the second pixel's channels.
    const QImage probe = QImage(QDir(document->imageProcessor()->historyManager()->resourcesPath()).filePath(textures().first()))
                             .convertToFormat(QImage::Format_RGB888);
    ASSERT_FALSE(probe.isNull());
    const uchar* answers = probe.constScanLine(0);
    EXPECT_EQ(answers[3], 0) << "the EXIF property is answered";
    // The length is stored low byte first, and the shift binds before the or: bytes 44 and 1 give
    // 44 + 256 = 300.
    EXPECT_GT(answers[4] | answers[5] << 8, 20);
    const QByteArray start(reinterpret_cast<const char*>(probe.constScanLine(2)), 24);
    EXPECT_TRUE(start.contains("II*") || start.contains("MM\0*")) << start.toHex().toStdString();
}

// A failed run leaves no layer and no file, and its alert says why.
TEST_F(DocumentFilterPlugin, AFailedRunLeavesNoLayerAndNoFileAndSaysWhy)
{
    const struct {
        const char* filter;
        const char* cause;
    } cases[] = {{"Throw", "The plug-in gave no image."},
                 {"Crash", "The plug-in crashed."},
                 {"Garbage", "The plug-in gave an image that cannot be read."},
                 {"Hungry", "The plug-in asked for more memory than it may use (2.0 GB)."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        if (QByteArray(c.filter) == "Hungry" && !RVPSFilterLauncher::limitsMemory())
            continue;   // no address-space limit under AddressSanitizer
        // The cases share one document and one list, so the end posted by the case before would be
        // counted again.
        posted.clear();
        ASSERT_EQ(run(c.filter), std::optional<bool>(false));
        EXPECT_EQ(document->imageProcessor()->layers().size(), 1);
        EXPECT_TRUE(textures().isEmpty());
        EXPECT_EQ(posted, QStringList{RVDocumentFilterPlugin::kRVMainModelPluginLauncherTaskDidEnd});
        QMessageBox* alert = nullptr;
        // Searches all top-level windows, since the alert is not handed to the test. Hidden ones
        // are passed over, which leaves out alerts closed by earlier cases.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("toolFailureAlert") && widget->isVisible())
                alert = qobject_cast<QMessageBox*>(widget);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), QStringLiteral("The plug-in \"%1\" could not filter the image.").arg(QLatin1String(c.filter)));
        EXPECT_EQ(alert->informativeText(), QLatin1String(c.cause));
        // Closed before the next case, whose search could otherwise find this alert and compare
        // the wrong text.
        alert->close();
        QCoreApplication::processEvents();
    }
}

TEST_F(DocumentFilterPlugin, ARecentIndexPastTheListDoesNothing)
{
    RVPSPluginsHelper::saveToRecentPluginAtPath(bundle("Invert"));
    // One plug-in was saved, so index 5 points past the list. The command then posts its start,
    // runs nothing, calls no hook and sets the index back to kNotFound.
    RVPSPluginsHelper::setSelectedRecentPluginMenuIndex(5);
    bool ended = false;
    RVDocumentFilterPlugin::Hooks hooks;
    hooks.done = [&](bool) { ended = true; };
    RVDocumentFilterPlugin::launchPluginForMenuItem(*document, RVDocumentFilterPlugin::kRecentPluginTag, hooks);
    waitForEngine();
    EXPECT_FALSE(ended);
    EXPECT_EQ(posted, QStringList{RVDocumentFilterPlugin::kRVMainModelPluginLauncherTaskDidStart});
    EXPECT_EQ(RVPSPluginsHelper::selectedRecentPluginMenuIndex(), RVPSPluginsHelper::kNotFound);
    EXPECT_EQ(document->imageProcessor()->layers().size(), 1);
}

// An empty name falls back to the file name without its suffix, and trailing points are dropped:
// "Grain..." gives "Grain layer".
TEST(DocumentFilterPluginName, IsTheNameWithoutPointsAndLayer)
{
    const struct {
        const char* path;
        const char* name;
        const char* layer;
    } cases[] = {
        {"/p/Sharpen Pro.plugin", "", "Sharpen Pro layer"},
        {"/p/x.plugin", "Grain...", "Grain layer"},
        {"/p/x.plugin", "Invert", "Invert layer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RVDocumentFilterPlugin::layerNameForPlugin(QString::fromUtf8(c.path), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.layer));
}

} // namespace
