// Documents loaded by the real engine: the failures it reports, and an edit saved as a package
// and read back.
#include "DocumentTestSupport.h"

#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVEffectsProviderProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"

#include <QImage>
#include <QThreadPool>

namespace {

// Lets the decoding workers finish and runs what they handed to the main thread.
void waitForEngine()
{
    for (int i = 0; i < 20; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        RVScheduler::main().runUntilIdle();
        if (QThreadPool::globalInstance()->activeThreadCount() == 0 && RVScheduler::main().pendingCount() == 0)
            return;
    }
}

class DocumentWithEngine : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        RVDocumentFactory::reset();   // the engine's own processor and history manager
    }

    std::shared_ptr<RVCorDocument> openInWindow(const std::shared_ptr<RVCorDocument>& doc, QWidget* in)
    {
        doc->addWindowController(in);
        waitForEngine();
        return doc;
    }

    // A small photo in the test's folder; empty when it cannot be written.
    QString makePhoto()
    {
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        QImage pixels(120, 90, QImage::Format_RGB32);
        pixels.fill(QColor(90, 120, 150));
        return pixels.save(path) ? path : QString();
    }

    static RVEffectParameterPtr exposureOf(const RVImageProcessorPtr& processor)
    {
        for (const auto& layer : processor->activeLayer()->subLayers())
            for (const auto& effect : layer->effects())
                if (auto p = effect->parameterWithIdentifier(QStringLiteral("Exposure")))
                    return p;
        return nullptr;
    }
};

TEST_F(DocumentWithEngine, PackageReadsBackToTheSameLayersValuesAndHistoryLevel)
{
    const QString image = makePhoto();
    ASSERT_FALSE(image.isEmpty());

    auto first = RVCorDocument::newInstance();
    first->setURL(QUrl::fromLocalFile(image));
    openInWindow(first, &window);
    ASSERT_TRUE(first->documentLoaded());
    const auto processor = first->imageProcessor();
    const auto history = first->historyManager();
    ASSERT_EQ(processor->historyManager(), history);

    // One filter, two recorded values, one undone: the package must keep level 1 of 3.
    const auto layer = processor->activeLayer();
    first->runBlockWithoutHistoryRegistration([&] {
        layer->addLayer(processor->effectsProvider().makeAdjustmentLayerWithIdentifier(
            QStringLiteral("ExposureAdjustmentLayer"), layer.get()));
    });
    const auto exposure = exposureOf(processor);
    ASSERT_TRUE(exposure);
    history->registerHistoryWithActionName(QStringLiteral("Exposure"));
    exposure->setValue(1.25);
    history->registerHistoryWithActionName(QStringLiteral("Brighter"));
    exposure->setValue(1.5);
    history->undo();
    ASSERT_EQ(history->levelsOfHistory(), 3);
    ASSERT_EQ(history->currentLevelOfHistory(), 1);
    EXPECT_TRUE(first->hasChanges());

    first->setNeedSaveFullHistory(true);
    const QString package = dir.filePath(QStringLiteral("edit.crvn"));
    const auto written = first->writeToPackage(package);
    ASSERT_TRUE(written.ok()) << written.messageText.toStdString();
    EXPECT_FALSE(first->hasChanges()) << "a saved document has no unsaved changes";

    auto second = RVCorDocument::newInstance();
    const auto read = second->readFromPath(package, kDocumentType);
    ASSERT_TRUE(read.ok()) << read.messageText.toStdString();
    EXPECT_EQ(second->originalImagePath(), image);
    QWidget secondWindow;
    openInWindow(second, &secondWindow);
    ASSERT_TRUE(second->documentLoaded());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(workspaceResets, 1) << "only the new image gets the default workspace";

    const auto reread = second->historyManager();
    EXPECT_EQ(reread->levelsOfHistory(), 3);
    EXPECT_EQ(reread->currentLevelOfHistory(), 1);
    EXPECT_EQ(second->imageProcessor()->serializeState().value(QStringLiteral("Layers")),
              processor->serializeState().value(QStringLiteral("Layers")));
    const auto rereadExposure = exposureOf(second->imageProcessor());
    ASSERT_TRUE(rereadExposure);
    EXPECT_DOUBLE_EQ(rereadExposure->value(), 1.25);
    reread->redo();
    EXPECT_DOUBLE_EQ(rereadExposure->value(), 1.5);
}

TEST_F(DocumentWithEngine, AHostsReEditKeepsTheEditOverTheHostsCurrentPixels)
{
    const QString image = makePhoto();
    ASSERT_FALSE(image.isEmpty());
    auto first = RVCorDocument::newInstance();
    first->setURL(QUrl::fromLocalFile(image));
    openInWindow(first, &window);
    ASSERT_TRUE(first->documentLoaded());
    const QString package = dir.filePath(QStringLiteral("stored.crvn"));
    ASSERT_TRUE(first->writeToPackage(package).ok());

    const QString current = dir.filePath(QStringLiteral("current.png"));
    ASSERT_TRUE(QFile::copy(image, current));
    auto reEdit = RVCorDocument::newInstance();
    ASSERT_TRUE(reEdit->readFromPath(package, kDocumentType, current).ok());
    EXPECT_EQ(reEdit->originalImagePath(), current);
    EXPECT_TRUE(reEdit->fileURL().isEmpty()) << "a re-edit is no package on disk to save over";
}

TEST_F(DocumentWithEngine, FilesTheEngineCannotUseEndInTheirAlert)
{
    const QString text = makeFile(QStringLiteral("notes.jpg"), "just some text\n");
    const QString narrow = dir.filePath(QStringLiteral("narrow.png"));
    ASSERT_TRUE(QImage(49, 600, QImage::Format_RGB32).save(narrow));
    const QString couldNotOpen = QStringLiteral("The file \"%1\" could not be opened.");
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {text, couldNotOpen.arg(QStringLiteral("notes.jpg"))},
        {narrow, QStringLiteral("Incorrect image size")},
        {dir.filePath(QStringLiteral("gone.jpg")), couldNotOpen.arg(QStringLiteral("gone.jpg"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        alerts.clear();
        auto doc = RVCorDocument::newInstance();
        doc->setURL(QUrl::fromLocalFile(c.path));
        openInWindow(doc, &window);
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts.first(), c.message);
        EXPECT_TRUE(doc->isClosed());
        EXPECT_FALSE(doc->documentLoaded());
    }
    RVScheduler::main().advance(0.2);
    EXPECT_EQ(emptyWindows, 3);
}

} // namespace
