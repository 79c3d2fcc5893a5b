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
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDirIterator>

#include <QImage>
#include <QThreadPool>

namespace {

// Lets the decoding workers finish and runs what they handed to the main thread.
void waitForEngine()
{
    // One round is not enough, because a result run on the main thread can start new work in the
    // pool. The loop ends as soon as both are idle. After 20 rounds it gives up without a failure,
    // and the caller's own checks have to notice.
    for (int i = 0; i < 20; ++i) {
        QThreadPool::globalInstance()->waitForDone();
        RVScheduler::main().runUntilIdle();
        if (QThreadPool::globalInstance()->activeThreadCount() == 0 && RVScheduler::main().pendingCount() == 0)
            return;
    }
}

// Runs the document tests on real decoding, so the tests have to wait for worker threads and write
// true image files.
class DocumentWithEngine : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // Comes after the base set-up, so the reset has the last word on which factories are used.
        RVDocumentFactory::reset();   // the engine's own processor and history manager
    }

    std::shared_ptr<RVCorDocument> openInWindow(const std::shared_ptr<RVCorDocument>& doc, QWidget* in)
    {
        // Adding the window is what starts loading, so the document needs its URL or package
        // beforehand. It is returned whether or not loading worked, and callers check
        // documentLoaded() themselves.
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
        // Looks one level below the active layer and returns the first "Exposure" parameter it
        // meets. That is enough because the tests add one exposure layer. The result is the live
        // parameter, so undo and redo show through it; it is null when there is none, and callers
        // have to check.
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
    // Adding the layer is kept out of the history, so the count below comes from the two named
    // steps alone.
    first->runBlockWithoutHistoryRegistration([&] {
        layer->addLayer(processor->effectsProvider().makeAdjustmentLayerWithIdentifier(
            QStringLiteral("ExposureAdjustmentLayer"), layer.get()));
    });
    const auto exposure = exposureOf(processor);
    ASSERT_TRUE(exposure);
    // The name is registered before the change it belongs to. Level 0 is the start, level 1 is
    // "Exposure" with 1.25 and level 2 is "Brighter" with 1.5. One undo from level 2 leaves three
    // levels, level 1 as the current one and the value 1.25.
    history->registerHistoryWithActionName(QStringLiteral("Exposure"));
    exposure->setValue(1.25);
    history->registerHistoryWithActionName(QStringLiteral("Brighter"));
    exposure->setValue(1.5);
    history->undo();
    ASSERT_EQ(history->levelsOfHistory(), 3);
    ASSERT_EQ(history->currentLevelOfHistory(), 1);
    EXPECT_TRUE(first->hasChanges());

    // Without the full history the package would hold just the current state, and the levels and
    // the redo checked below would be gone.
    first->setNeedSaveFullHistory(true);
    const QString package = dir.filePath(QStringLiteral("edit.crvn"));
    const auto written = first->writeToPackage(package);
    ASSERT_TRUE(written.ok()) << written.messageText.toStdString();
    EXPECT_FALSE(first->hasChanges()) << "a saved document has no unsaved changes";

    auto second = RVCorDocument::newInstance();
    // This reads the package's description; the image and its layers are loaded when the window is
    // added.
    const auto read = second->readFromPath(package, kDocumentType);
    ASSERT_TRUE(read.ok()) << read.messageText.toStdString();
    EXPECT_EQ(second->originalImagePath(), image);
    // The first document is still open in the fixture's window, and its state is needed for the
    // comparison below.
    QWidget secondWindow;
    openInWindow(second, &secondWindow);
    ASSERT_TRUE(second->documentLoaded());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(workspaceResets, 1) << "only the new image gets the default workspace";

    const auto reread = second->historyManager();
    EXPECT_EQ(reread->levelsOfHistory(), 3);
    EXPECT_EQ(reread->currentLevelOfHistory(), 1);
    EXPECT_FALSE(second->hasChanges()) << "a package opened untouched has nothing to save";
    // Comparing the serialized layers covers all values stored there, not only the exposure.
    EXPECT_EQ(second->imageProcessor()->serializeState().value(QStringLiteral("Layers")),
              processor->serializeState().value(QStringLiteral("Layers")));
    const auto rereadExposure = exposureOf(second->imageProcessor());
    ASSERT_TRUE(rereadExposure);
    EXPECT_DOUBLE_EQ(rereadExposure->value(), 1.25);
    // Redo reaches 1.5, so the step that was undone when the package was saved was written too,
    // and not only counted.
    reread->redo();
    EXPECT_DOUBLE_EQ(rereadExposure->value(), 1.5);
}

// Every dictionary of every property list in a package, changed by `edit` in place.
static void editPackageDictionaries(const QString& package, const std::function<void(QVariantMap&)>& edit)
{
    // Takes and returns values, since a QVariant gives out copies of its lists and maps and
    // changing such a copy would not reach the tree. `edit` sees a dictionary before its children
    // are walked, so anything it inserts is walked as well, and what it removes is not.
    const std::function<QVariant(QVariant)> walk = [&](QVariant v) -> QVariant {
        if (v.typeId() == QMetaType::QVariantList) {
            QVariantList out;
            for (const auto& x : v.toList())
                out << walk(x);
            return out;
        }
        if (v.typeId() != QMetaType::QVariantMap)
            return v;
        QVariantMap m = v.toMap();
        edit(m);
        for (auto it = m.begin(); it != m.end(); ++it)
            it.value() = walk(it.value());
        return m;
    };
    QDirIterator files(package, {QStringLiteral("*.plist")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QVariantMap dict = walk(RVPropertyList::readDictionary(path)).toMap();
        // An ASSERT leaves only this helper, not the test that called it, so the test runs on
        // after a failed write.
        ASSERT_TRUE(RVPropertyList::writeFile(path, dict)) << path.toStdString();
    }
}

// A package written before effect parameters had versions opens as it did; one of a build before
// the white balance's -100..100 has its kelvin and wide tint converted.
TEST_F(DocumentWithEngine, PackagesWithoutParameterVersionsOpenAsWritten)
{
    // The first row keeps its values, because a missing version alone must change nothing. The
    // second stores 2000 and 150 in the old scales, and both land on the ends of the new range,
    // -100 and 100.
    const struct {
        const char* what;
        const char* savedBy;   // the package's CFBundleShortVersionString; null: as written
        double storedTemperature, storedTint;
        double temperature, tint;
    } cases[] = {
        {"written by this build without versions", nullptr, 30, -20, 30, -20},
        {"written by an old build in kelvin", "1.0.5", 2000, 150, -100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString image = makePhoto();
        ASSERT_FALSE(image.isEmpty());
        auto first = RVCorDocument::newInstance();
        first->setURL(QUrl::fromLocalFile(image));
        openInWindow(first, &window);
        ASSERT_TRUE(first->documentLoaded());
        const auto processor = first->imageProcessor();
        const auto layer = processor->activeLayer();
        RVLayerPtr balance;
        // The layer is kept in `balance`, because its identifier is used later to find the same
        // layer in the reopened document.
        first->runBlockWithoutHistoryRegistration([&] {
            balance = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(
                QStringLiteral("WhiteBalanceAdjustmentLayer"), layer.get());
            layer->addLayer(balance);
        });
        ASSERT_TRUE(balance && !balance->effects().isEmpty());
        const auto effect = balance->effects().first();
        first->historyManager()->registerHistoryWithActionName(QStringLiteral("White Balance"));
        effect->parameterWithIdentifier(QStringLiteral("Temperature"))->setValue(30);
        effect->parameterWithIdentifier(QStringLiteral("Tint"))->setValue(-20);
        // Lets the engine finish with the new values before they are checked and serialized.
        waitForEngine();
        ASSERT_DOUBLE_EQ(effect->parameterWithIdentifier(QStringLiteral("Temperature"))->value(), 30);
        // Taken before the package is edited, as the measure for the row that must open unchanged.
        const QVariant layers = processor->serializeState().value(QStringLiteral("Layers"));
        const QString package = dir.filePath(QStringLiteral("edit.crvn"));
        ASSERT_TRUE(first->writeToPackage(package).ok());
        first->close();

        // Runs on the saved files, with the first document already closed, so nothing writes over
        // the edit.
        editPackageDictionaries(package, [&](QVariantMap& m) {
            // Removed from every dictionary at any depth, so no effect in the package is left with
            // a version.
            m.remove(QStringLiteral("ParametersVersion"));
            if (!c.savedBy)
                return;
            m.remove(QStringLiteral("NormalizedTemperatureAndTint"));
            // The version text is replaced where it already stands. Without the test for the key,
            // every dictionary in the package would gain one.
            if (m.contains(RVDocumentPackage::kShortVersionKey))
                m.insert(RVDocumentPackage::kShortVersionKey, QString::fromLatin1(c.savedBy));
            // Just the white balance effect gets the old numbers; other effects keep their
            // parameters.
            if (m.value(QStringLiteral("Identifier")).toString() == QLatin1String("VESKWhiteBalanceEffect"))
                m.insert(QStringLiteral("Parameters"),
                         QVariantMap{{QStringLiteral("Temperature"), QVariantMap{{QStringLiteral("Value"), c.storedTemperature}}},
                                     {QStringLiteral("Tint"), QVariantMap{{QStringLiteral("Value"), c.storedTint}}}});
        });

        auto second = RVCorDocument::newInstance();
        const auto read = second->readFromPath(package, kDocumentType);
        ASSERT_TRUE(read.ok()) << read.messageText.toStdString();
        QWidget secondWindow;
        openInWindow(second, &secondWindow);
        ASSERT_TRUE(second->documentLoaded());
        RVImageEffectPtr rereadEffect;
        // value(0) gives null for a layer without effects, where first() would be undefined. The
        // ASSERT after the loop covers that case and that of a layer that was not found.
        for (const auto& sub : second->imageProcessor()->activeLayer()->subLayers())
            if (sub->identifier() == balance->identifier())
                rereadEffect = sub->effects().value(0);
        ASSERT_TRUE(rereadEffect);
        EXPECT_DOUBLE_EQ(rereadEffect->parameterWithIdentifier(QStringLiteral("Temperature"))->value(), c.temperature);
        EXPECT_DOUBLE_EQ(rereadEffect->parameterWithIdentifier(QStringLiteral("Tint"))->value(), c.tint);
        // The layers can only be equal in the first row, since the second had its stored values
        // replaced.
        if (!c.savedBy) {
            EXPECT_EQ(second->imageProcessor()->serializeState().value(QStringLiteral("Layers")), layers);
        }
        second->close();
        // The next row writes the same photo and package names, so the folder is emptied and made
        // again to keep one row's files out of the next.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
}

// A plain save follows the user defaults of a document that has not chosen; the package carries the
// original, so it opens after the photo was moved, unless the original was to be left out.
TEST_F(DocumentWithEngine, APackageReopensAfterItsOriginalWasMoved)
{
    // The photo is moved in every row, so `opens` depends on whether the package carries the
    // original: it does in the first two rows and not in the third. canUndo is looked at only
    // where the document opens.
    const struct {
        const char* what;
        bool saveHistoryDefault;
        bool deleteOriginalDefault;
        bool opens;
        bool canUndo;
    } cases[] = {
        {"current state by default", false, false, true, false},
        {"full history by default", true, false, true, true},
        {"original left out by default", true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        // Set before the document is made, and the document's own flags are never set here, so the
        // save has to fall back on these defaults.
        auto& defaults = RVUserDefaults::standard();
        defaults.setValue(RVDocumentPackage::kSaveHistoryKey, c.saveHistoryDefault);
        defaults.setValue(RVDocumentPackage::kDeleteOrigResourcesKey, c.deleteOriginalDefault);
        const QString image = makePhoto();
        ASSERT_FALSE(image.isEmpty());
        auto first = RVCorDocument::newInstance();
        first->setURL(QUrl::fromLocalFile(image));
        openInWindow(first, &window);
        ASSERT_TRUE(first->documentLoaded());
        const auto processor = first->imageProcessor();
        const auto layer = processor->activeLayer();
        first->runBlockWithoutHistoryRegistration([&] {
            layer->addLayer(processor->effectsProvider().makeAdjustmentLayerWithIdentifier(
                QStringLiteral("ExposureAdjustmentLayer"), layer.get()));
        });
        first->historyManager()->registerHistoryWithActionName(QStringLiteral("Exposure"));
        exposureOf(processor)->setValue(1.25);

        const QString package = dir.filePath(QStringLiteral("edit.crvn"));
        ASSERT_TRUE(first->writeToPackage(package).ok());
        // The flags are the document's now: a later change of the defaults leaves them.
        defaults.setValue(RVDocumentPackage::kSaveHistoryKey, !c.saveHistoryDefault);
        EXPECT_EQ(first->needSaveFullHistory(), c.saveHistoryDefault);
        EXPECT_EQ(first->deleteOrigResources(), c.deleteOriginalDefault);
        first->close();
        // The photo leaves the path that the package knows, so from here on the package can rely
        // only on what it carries.
        ASSERT_TRUE(QFile::rename(image, dir.filePath(QStringLiteral("moved.png"))));

        auto second = RVCorDocument::newInstance();
        const auto read = second->readFromPath(package, kDocumentType);
        // Reading succeeds in all three rows, the third included. The missing original shows only
        // when the engine tries to load it.
        ASSERT_TRUE(read.ok()) << read.messageText.toStdString();
        QWidget secondWindow;
        openInWindow(second, &secondWindow);
        EXPECT_EQ(second->documentLoaded(), c.opens);
        if (c.opens) {
            EXPECT_TRUE(alerts.isEmpty());
            const auto exposure = exposureOf(second->imageProcessor());
            ASSERT_TRUE(exposure);
            EXPECT_DOUBLE_EQ(exposure->value(), 1.25);
            const auto history = second->historyManager();
            EXPECT_EQ(history->canUndo(), c.canUndo);
            if (c.canUndo) {
                history->undo();
                // The value before the edit is the effect's own default, so the test asks only
                // that undo moves away from 1.25.
                EXPECT_NE(exposure->value(), 1.25);
            }
        }
        second->close();
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }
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
    // The third argument is the image the host holds now. It takes the place of the original named
    // in the package, which is why originalImagePath() gives the copy.
    ASSERT_TRUE(reEdit->readFromPath(package, kDocumentType, current).ok());
    EXPECT_EQ(reEdit->originalImagePath(), current);
    EXPECT_TRUE(reEdit->fileURL().isEmpty()) << "a re-edit is no package on disk to save over";
}

TEST_F(DocumentWithEngine, FilesTheEngineCannotUseEndInTheirAlert)
{
    // The three files fail in different ways: content that is no image, a width of 49 just under
    // the limit of 50, and a file that was never written.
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
        // Emptied for each file, so the two entries expected below belong to this document's alert
        // alone. The first of them is the message.
        alerts.clear();
        auto doc = RVCorDocument::newInstance();
        doc->setURL(QUrl::fromLocalFile(c.path));
        openInWindow(doc, &window);
        ASSERT_EQ(alerts.size(), 2);
        EXPECT_EQ(alerts.first(), c.message);
        // A document that cannot be loaded closes itself, so the test has no close() of its own.
        EXPECT_TRUE(doc->isClosed());
        EXPECT_FALSE(doc->documentLoaded());
    }
    // The empty windows come after a short delay, so the clock is moved once for all three. Each
    // failed document accounts for one.
    RVScheduler::main().advance(0.2);
    EXPECT_EQ(emptyWindows, 3);
}

} // namespace

#include "Application/DocumentActions/RVExportDocumentAccessoryController.h"
#include "RVServices/RVSApplication.h"

#include <QDirIterator>
#include <QRandomGenerator>

namespace {

// Adds up the files in all subfolders, hidden ones included, because a package is a folder and its
// size is the sum of its parts. A folder without files gives 0.
qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

TEST_F(DocumentWithEngine, TheSaveAsEstimateIsTheSizeOfTheWrittenPackage)
{
    // A photo of some weight, as a camera writes one: detail that JPEG cannot squeeze away.
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QImage pixels(1200, 800, QImage::Format_RGB32);
    // A fixed seed gives the same pixels on every run, so the sizes compared below do not vary
    // with chance.
    QRandomGenerator random(7);
    // Red is random for each pixel while green and blue are smooth ramps. A flat photo would
    // shrink to almost nothing, and the original's share in the package would hardly count.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            pixels.setPixel(x, y, qRgb(int(random.bounded(256)), (x * 255) / 1200, (y * 255) / 800));
    ASSERT_TRUE(pixels.save(path, "JPEG", 92));
    auto doc = RVCorDocument::newInstance();
    doc->setURL(QUrl::fromLocalFile(path));
    openInWindow(doc, &window);
    ASSERT_TRUE(doc->documentLoaded());

    struct Case { bool fullHistory; bool keepOriginal; };
    // The cases run on one open document, so both flags are set anew each time. Together they
    // cover the original alone, the original with the history, and neither.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{false, false}}) {
        // The flags are set before the accessory is made, so it opens with the choices of this
        // case.
        doc->setNeedSaveFullHistory(c.fullHistory);
        doc->setDeleteOrigResources(!c.keepOriginal);
        RVExportDocumentAccessoryController accessory(doc, RVLaunchModeStandalone);
        // Stays at -1 if the signal never comes, which the check below tells apart from a real
        // size.
        qint64 estimate = -1;
        // Connected before view() is called, so an estimate announced at once is not missed.
        QObject::connect(&accessory, &RVExportDocumentAccessoryController::estimatedSizeChanged, [&](qint64 bytes) { estimate = bytes; });
        // Called for its effect, not its result: making the view sets the estimate going, and the
        // wait after it lets the answer arrive.
        accessory.view();
        waitForEngine();
        ASSERT_GT(estimate, 0);
        // Writes the accessory's choices back to the document, so the package is saved with the
        // settings that were estimated.
        accessory.applyToDocument();
        // The name holds both flags, so no case writes over the package of another and changes the
        // size that is counted.
        const QString package = dir.filePath(QStringLiteral("edit-%1-%2.crvn").arg(c.fullHistory).arg(c.keepOriginal));
        ASSERT_TRUE(doc->writeToPackage(package).ok());
        const qint64 written = folderBytes(package);
        // The estimate may be off by a fifth of the written size either way; for a package of
        // 1,000,000 bytes, anything from 800,000 to 1,200,000 passes.
        EXPECT_NEAR(double(estimate), double(written), 0.2 * double(written))
            << "full history " << c.fullHistory << ", original " << c.keepOriginal << ": estimated " << estimate
            << ", written " << written;
    }
}

} // namespace
