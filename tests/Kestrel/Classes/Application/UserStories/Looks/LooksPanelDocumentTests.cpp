// The looks panel over a document loaded by the real engine: thumbnails of the photo, one click
// applies a look as one named step, a second click does nothing, and every processor update
// refreshes the thumbnails.
#include "DocumentTestSupport.h"

#include "Application/UserStories/Looks/RVPresetGroupIndex.h"
#include "Application/UserStories/Looks/RVPresetViewController.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "Service/Services/RVAppStateService.h"

#include <QImage>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

#include <functional>

namespace {

class LooksPanelWithEngine : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        RVDocumentFactory::reset();   // the engine's own processor and history manager
    }
    void settle(double seconds = 0)
    {
        for (int i = 0; i < 30; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            RVScheduler::main().advance(seconds / 30);
            RVScheduler::main().runUntilIdle();
        }
    }
    // Runs the queues until `done` holds, for at most 20 s of real time (the cells build their
    // layers on a queue of their own).
    bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < 20000) {
            settle(0.3);
            QThread::msleep(20);
        }
        return done();
    }
    std::shared_ptr<RVCorDocument> openPhoto()
    {
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        QImage pixels(120, 90, QImage::Format_RGB32);
        pixels.fill(QColor(40, 140, 200));
        EXPECT_TRUE(pixels.save(path));
        auto doc = RVCorDocument::newInstance();
        doc->setURL(QUrl::fromLocalFile(path));
        doc->addWindowController(&window);
        settle(1);
        return doc;
    }
};

TEST_F(LooksPanelWithEngine, ThumbnailsShowThePhotoAndAClickAppliesTheLookOnce)
{
    auto doc = openPhoto();
    ASSERT_TRUE(doc->documentLoaded());
    doc->appState()->setPresetsVisible(true, false);
    RVPresetViewController panel;
    panel.setMainModel(doc);
    settle(1);
    ASSERT_FALSE(panel.presets().isEmpty());
    RVPresetCellController* cell = panel.cellAt(0);
    ASSERT_TRUE(cell);
    ASSERT_TRUE(waitUntil([&] { return !cell->shownImage().isNull(); }));
    ASSERT_EQ(cell->shownImage().size(), QSize(340, 230));

    const auto history = doc->imageProcessor()->historyManager();
    const auto levels = history->levelsOfHistory();
    const RVPresetModelPtr look = panel.presets().first();
    panel.applyPresetAtIndex(0);
    ASSERT_TRUE(waitUntil([&] { return doc->imageProcessor()->activeLayer()->presetUUID() == look->uuid(); }));
    EXPECT_EQ(history->levelsOfHistory(), levels + 1);
    EXPECT_EQ(history->actionNameOfLevel(history->currentLevelOfHistory()), QStringLiteral("Preset %1: Activated").arg(look->name()));
    EXPECT_TRUE(cell->pushed());

    panel.applyPresetAtIndex(0);
    settle(0.5);
    EXPECT_EQ(history->levelsOfHistory(), levels + 1) << "a second click on the applied look does nothing";
}

TEST_F(LooksPanelWithEngine, EveryProcessorUpdateRefreshesTheThumbnails)
{
    auto doc = openPhoto();
    doc->appState()->setPresetsVisible(true, false);
    RVPresetViewController panel;
    panel.setMainModel(doc);
    settle(1);
    ASSERT_TRUE(panel.cellAt(0));
    for (int i = 0; i < 3; ++i) {
        const auto before = panel.cellAt(0)->viewModel();
        RVNotificationCenter::defaultCenter().post(kRVImageProcessorDidUpdate, doc->imageProcessor().get());
        // A new copy of the processor was prepared and every cell rendered again from it.
        EXPECT_TRUE(waitUntil([&] { return panel.cellAt(0)->viewModel() != before && !panel.cellAt(0)->shownImage().isNull(); }))
            << "update " << i;
        EXPECT_EQ(panel.cellAt(0)->shownImage().size(), QSize(340, 230)) << i;
    }
}

} // namespace

namespace {

TEST_F(LooksPanelWithEngine, TheLooksCommandsOfItsWindowReachThePanel)
{
    auto doc = openPhoto();
    doc->appState()->setPresetsVisible(true, false);
    RVPresetViewController panel;
    panel.setMainModel(doc);
    settle(1);
    const RVLayerPtr active = doc->imageProcessor()->activeLayer();
    ASSERT_TRUE(active);
    // What the reaction posts for marks 241, 242 and 240, sent by the window's application state.
    auto& center = RVNotificationCenter::defaultCenter();
    const void* state = doc->appState().get();
    center.post(QStringLiteral("kRVPresetAmountDidChangeNotification"), state, {{QStringLiteral("step"), -0.25}});
    EXPECT_DOUBLE_EQ(active->effectsAmount(), 0.75);
    center.post(QStringLiteral("kRVPresetAmountDidChangeNotification"), state, {{QStringLiteral("step"), -2.0}});
    EXPECT_DOUBLE_EQ(active->effectsAmount(), 0.0);
    center.post(QStringLiteral("kRVPresetAmountDidChangeNotification"), nullptr, {{QStringLiteral("step"), 0.5}});
    EXPECT_DOUBLE_EQ(active->effectsAmount(), 0.0) << "another window's command";
    center.post(QStringLiteral("kRVPresetAmountDidResetNotification"), state);
    EXPECT_DOUBLE_EQ(active->effectsAmount(), 1.0);
    const int64_t film = RVPresetGroupIndex::indexForGroupIdentifier(QStringLiteral("bundle.Film"), panel.groups());
    ASSERT_GE(film, 0);
    center.post(QStringLiteral("RVKeySelectPresetGroupByIDNotification"), state,
                {{QStringLiteral("kRVNotificationPresetGroupID"), QStringLiteral("bundle.Film")}});
    EXPECT_EQ(panel.presetGroupIndex(), film);
}

} // namespace
