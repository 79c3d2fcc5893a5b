/*
 * Checks the options inside the save panel: their boxes, the size estimate that follows them, and
 * when a choice is stored. The mock history keeps the size requests and their callbacks, so a test
 * decides when and in what order they are answered. Choices are read back from the document and
 * from reloaded user defaults. Tests of the whole save command replace the panel and the writer
 * with hooks, and the last test looks at how the options sit in Qt's dialog.
 */
#include "Application/DocumentActions/RVDocumentSaveCommands.h"
#include "Application/DocumentActions/RVExportDocumentAccessoryController.h"
#include "Application/DocumentActions/RVSavePanelAccessory.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVDocumentPackageWriter.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"

#include "RVCoreFakes.h"
#include "RVCoreMocks.h"
#include "TestPaths.h"

#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSApplication.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

namespace {

using testing::_;

class SaveAccessory : public testing::Test {
protected:
    SaveAccessory()
    {
        RVUserDefaults::standard().reload();
        RVScheduler::main().setManualClock(true);
        document->setHistoryManager(history);
        // Stores the callback instead of calling it, so an estimate stays open until the test
        // answers it. answers[i] belongs to the request in asked[i].
        ON_CALL(*history, historySizeInBytesAllSteps(_, _, _))
            .WillByDefault([this](bool all, bool resources, std::function<void(int64_t)> done) {
                asked.push_back({all, resources});
                answers.push_back(std::move(done));
            });
    }
    ~SaveAccessory() override
    {
        // Queued work runs while the document and the history still exist. Only then are the clock
        // and the defaults put back for other tests.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
        RVUserDefaults::standard().reload();
    }
    static void setWinCompatible(bool on)
    {
        RVUserDefaults::standard().setValue(RVDocumentPackage::kWinCompatibleDocumentKey, on);
    }

    rvtest::ScopedHome home;
    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<testing::NiceMock<rvtest::MockHistoryManager>> history =
        std::make_shared<testing::NiceMock<rvtest::MockHistoryManager>>();
    std::vector<std::pair<bool, bool>> asked;
    std::vector<std::function<void(int64_t)>> answers;
};

struct ResourcesCase {
    const char* name;
    std::uint64_t launchMode;
    bool winCompatible;
    bool turnWinCompatibleOn;   // in the panel, after unticking the resources
    bool deleteOrigResources;   // the document's, after OK
    bool resourcesBoxEnabled;
    // Lets a failing row print its name, where googletest would otherwise dump the bytes of the
    // struct.
    friend void PrintTo(const ResourcesCase& c, std::ostream* os) { *os << c.name; }
};

class SaveAccessoryResources : public SaveAccessory, public testing::WithParamInterface<ResourcesCase> {};

TEST_P(SaveAccessoryResources, OriginalResourcesAreLeftOutOnlyWhereThePackageStillOpens)
{
    const ResourcesCase& c = GetParam();
    // Stored before the controller is built, so the panel opens with this choice. The row
    // WinCompatibleTurnedOn ticks the box later instead.
    setWinCompatible(c.winCompatible);
    RVExportDocumentAccessoryController accessory(document, c.launchMode);
    // setChecked also works on a disabled box. In the rows where the box is locked, the controller
    // itself therefore has to keep the tick.
    accessory.originalResourcesCheckBox()->setChecked(false);
    if (c.turnWinCompatibleOn)
        accessory.winCompatibleCheckBox()->setChecked(true);
    EXPECT_EQ(accessory.originalResourcesCheckBox()->isEnabled(), c.resourcesBoxEnabled);
    // The box means keep and the document's flag means delete, so each is the inverse of the
    // other.
    EXPECT_EQ(accessory.originalResourcesCheckBox()->isChecked(), !c.deleteOrigResources);
    // Remembered before any confirmation, for the document and for the next panel.
    EXPECT_EQ(document->deleteOrigResources(), c.deleteOrigResources);
    // Reads the defaults back from storage, so a value that was only held in memory would not
    // pass.
    RVUserDefaults::standard().reload();
    EXPECT_EQ(RVUserDefaults::standard().boolForKey(RVDocumentPackage::kDeleteOrigResourcesKey), c.deleteOrigResources);
}

// Only the plain standalone row lets the originals go. In the last row unticking first leaves them
// out, then turning compatibility on ticks the box again, locks it and sets the document's flag
// back to false.
INSTANTIATE_TEST_SUITE_P(
    , SaveAccessoryResources,
    testing::Values(ResourcesCase{"Standalone", RVLaunchModeStandalone, false, false, true, true},
                    ResourcesCase{"PluginMode", RVLaunchModePlugin, false, false, false, false},
                    ResourcesCase{"WinCompatible", RVLaunchModeStandalone, true, false, false, false},
                    ResourcesCase{"WinCompatibleTurnedOn", RVLaunchModeStandalone, false, true, false, false}),
    [](const testing::TestParamInfo<ResourcesCase>& info) { return info.param.name; });

TEST_F(SaveAccessory, TheEstimateFollowsTheBoxesAndDropsAnswersOfEarlierChoices)
{
    RVExportDocumentAccessoryController accessory(document, RVLaunchModeStandalone);
    QLabel* label = accessory.sizeLabel();
    // Asserted rather than expected, because the next line would otherwise read past the end of
    // the vector.
    ASSERT_EQ(asked.size(), 1u);
    // The first flag asks for the full history and the second for the resources, so the panel
    // starts without the one and with the other.
    EXPECT_EQ(asked[0], std::make_pair(false, true));

    accessory.fullHistoryCheckBox()->setChecked(true);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], std::make_pair(true, true));

    // The newer request is answered first. 3 * 1024 * 1024 bytes must appear as 3.0 in the label,
    // whatever text stands around the number.
    answers[1](3 * 1024 * 1024);
    const QString current = label->text();
    EXPECT_TRUE(current.contains("3.0")) << current.toStdString();
    answers[0](10);   // the first estimate arrives late
    // 10 bytes belong to the choice before the history box was ticked, so they must not replace
    // the current figure.
    EXPECT_EQ(label->text(), current);
}

TEST_F(SaveAccessory, TheEstimateCountsThePackagesThumbnailOnce)
{
    // The thumbnail is a JPEG of the processor's low-resolution picture, as the package stores it.
    auto processor = std::make_shared<rvtest::ScriptedImageProcessor>();
    QImage picture(600, 400, QImage::Format_RGB32);
    // A varied pattern compresses badly, which keeps the JPEG large enough to matter in the total.
    // A single colour could shrink below the 1000 bytes checked further down.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    processor->setPicture(picture);
    processor->setImageSize(picture.size());
    document->setImageProcessor(processor);
    // Set again after the processor, so that the size requests still go to this mock.
    document->setHistoryManager(history);
    RVExportDocumentAccessoryController accessory(document, RVLaunchModeStandalone);
    // Starts at -1, which no estimate can be, so a signal that never came is told apart from a
    // size of zero.
    qint64 shown = -1;
    QObject::connect(&accessory, &RVExportDocumentAccessoryController::estimatedSizeChanged, [&](qint64 b) { shown = b; });
    accessory.sizeLabel();
    ASSERT_EQ(answers.size(), 1u);
    answers[0](1000);
    RVScheduler::main().runUntilIdle();
    const QImage thumbnail = document->quickLookThumbnail();
    ASSERT_FALSE(thumbnail.isNull()) << "the thumbnail is handed to the document";
    const qint64 jpeg = RVDocumentPackageWriter::thumbnailData(thumbnail).size();
    EXPECT_GT(jpeg, 1000);
    // Beside them the package's information file, which names the thumbnail's size.
    RVDocumentPackageContent content;
    content.historyManager = history;
    RVDocumentPackageOptions options;
    // Measures anew at each call because it captures options by reference. The second total needs
    // that, since saveHistory is switched on before it and is part of what the information file is
    // built from.
    const auto info = [&] { return RVDocumentPackageWriter::infoPlistSize(content, options, QSizeF(thumbnail.size())); };
    // 1000 bytes of history, the thumbnail once and the information file. A thumbnail counted in
    // two places would push the sum above this.
    EXPECT_EQ(shown, 1000 + jpeg + info());

    // Another choice: the history again, the thumbnail's length as it was.
    EXPECT_CALL(*processor, processLowResWithCompletionHandler(_)).Times(0);
    accessory.fullHistoryCheckBox()->setChecked(true);
    ASSERT_EQ(answers.size(), 2u);
    answers[1](5000);
    RVScheduler::main().runUntilIdle();
    options.saveHistory = true;
    EXPECT_EQ(shown, 5000 + jpeg + info());
}

TEST_F(SaveAccessory, TheOriginalThePackageKeepsIsInTheHistoryBeforeThePanelEstimates)
{
    document->appState()->forceTransit(RVModeHand);
    const QString original = home.path() + "/photo.jpg";
    QImage(60, 60, QImage::Format_RGB32).save(original);
    document->setOriginalImagePath(original);
    // The order is the point of the test: an original that entered the history after the first
    // size request would be missing from the estimate.
    testing::InSequence order;
    EXPECT_CALL(*history, updateCacheTextureWithPath(original)).WillOnce(testing::Return(home.path() + "/cached.jpg"));
    EXPECT_CALL(*history, historySizeInBytesAllSteps(_, _, _));
    RVDocumentSaveCommands::Hooks hooks;
    hooks.showAlertBeforeSaving = [](const QString&) { return true; };
    hooks.runSavePanel = [](const QString&, const QUrl&, QWidget* accessory) {
        accessory->findChildren<QLabel*>();   // shown: the estimate starts
        return QUrl();
    };
    RVDocumentSaveCommands commands(document, hooks);
    commands.saveDocumentAs();
    RVScheduler::main().runUntilIdle();
}

TEST_F(SaveAccessory, AClickIsRememberedAlsoWhenThePanelIsCancelled)
{
    document->appState()->forceTransit(RVModeHand);
    // Starts as true, so that unticking the box in the first panel is a real change.
    RVUserDefaults::standard().setValue(RVDocumentPackage::kSaveHistoryKey, true);
    QList<bool> shown;   // the history box as each panel opens
    int written = 0;
    RVDocumentSaveCommands::Hooks hooks;
    hooks.showAlertBeforeSaving = [](const QString&) { return true; };
    // Runs once for each saveDocumentAs, so shown gets one entry per panel.
    hooks.runSavePanel = [&](const QString&, const QUrl&, QWidget* accessory) {
        // This local name hides the fixture's mock history. Here it is the check box.
        auto* history = accessory->findChild<QCheckBox*>(QStringLiteral("saveHistoryButton"));
        shown << history->isChecked();
        history->setChecked(false);
        accessory->findChild<QCheckBox*>(QStringLiteral("winCompatibleButton"))->setChecked(true);
        return QUrl();   // cancelled
    };
    // Only counts, so no package is written. It still calls done, so that a save that got this far
    // would end normally.
    hooks.write = [&](RVDocument&, const QUrl&, RVSaveOperation, const RVDocumentSaving::SaveCompletion& done) {
        ++written;
        done({});
    };
    RVDocumentSaveCommands commands(document, hooks);
    commands.saveDocumentAs();
    RVScheduler::main().runUntilIdle();
    // The second panel has to open with what was clicked in the first one, although that one was
    // cancelled.
    commands.saveDocumentAs();
    RVScheduler::main().runUntilIdle();

    // The first value is the stored default and the second is the untick left by the first panel.
    EXPECT_EQ(shown, (QList<bool>{true, false}));
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(document->needSaveFullHistory());
    RVUserDefaults::standard().reload();   // as the next start reads them
    EXPECT_FALSE(RVUserDefaults::standard().boolForKey(RVDocumentPackage::kSaveHistoryKey));
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(RVDocumentPackage::kWinCompatibleDocumentKey));
    // Turning on Windows compatibility keeps the original resources in the package, so this choice
    // must not end up as true.
    EXPECT_FALSE(RVUserDefaults::standard().boolForKey(RVDocumentPackage::kDeleteOrigResourcesKey));
}

TEST(SavePanelAccessory, SitsInsideQtsOwnDialog)
{
    QFileDialog panel;
    // Has no parent at first. Placing it in the dialog's layout makes it a child of the dialog,
    // which then deletes it.
    auto* accessory = new QWidget;
    RVSavePanelAccessory::install(panel, accessory);
    // A native dialog offers no Qt layout to put a widget into, so install has to switch it off.
    EXPECT_TRUE(panel.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(accessory->window(), &panel);
    // The window check would also hold for a loose child widget. The index shows that it really
    // takes part in the layout.
    EXPECT_TRUE(panel.layout()->indexOf(accessory) >= 0);
}

} // namespace
