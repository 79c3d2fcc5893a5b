// The looks panel over a document loaded by the real engine: thumbnails of the photo, one click
// applies a look as one named step, a second click does nothing, and every processor update
// refreshes the thumbnails.
#include "DocumentTestSupport.h"

#include "Application/UserStories/Looks/RVPresetGroupIndex.h"
#include "Application/UserStories/Looks/RVPresetViewController.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "Application/UserStories/Looks/RVWorkspaceSelectionController.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "Application/Commands/RVUIReaction.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Services/RVUIConst.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "Service/Services/RVAppStateService.h"
#include "RVCore/RVWorkspaceService.h"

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

// The mean of red minus blue in a picture: the photo is blue, a mono look takes that away.
double blueness(const QImage& image)
{
    double sum = 0;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            sum += qBlue(image.pixel(x, y)) - qRed(image.pixel(x, y));
    return sum / ((image.height() / 5 + 1) * (image.width() / 5 + 1));
}

// A mask that hides the active layer everywhere does not hide the look in its thumbnail, and no
// look's layers stay on the generator's copy after a render.
TEST_F(LooksPanelWithEngine, ThumbnailsShowTheLookOverTheWholePhotoWhateverTheLayersMask)
{
    auto doc = openPhoto();
    const RVLayerPtr active = doc->imageProcessor()->activeLayer();
    active->mask()->fill(0);
    doc->appState()->setPresetsVisible(true, false);
    RVPresetViewController panel;
    panel.setMainModel(doc);
    settle(1);
    ASSERT_FALSE(panel.presets().isEmpty());
    ASSERT_EQ(panel.presets().first()->name(), QStringLiteral("Classic Mono"));
    RVPresetCellController* cell = panel.cellAt(0);
    ASSERT_TRUE(waitUntil([&] { return cell && !cell->shownImage().isNull(); }));
    EXPECT_LT(blueness(cell->shownImage()), 5) << "the mono look over the blue photo";
    EXPECT_TRUE(active->mask()->isEnabled()) << "the document's own mask stays";

    const RVImageProcessorPtr copy = panel.thumbnailManager()->presetProcessor();
    ASSERT_TRUE(copy);
    ASSERT_TRUE(waitUntil([&] { return copy->activeLayer()->presetUUID().isEmpty(); }));
    EXPECT_EQ(copy->activeLayer()->subLayers().size(), active->subLayers().size());
}

// The commands of the hardware console reach this window's panel: a group by its identifier, the
// applied look's amount stepped and reset; the panel opens its group picker when a user level has
// been chosen.
TEST_F(LooksPanelWithEngine, TheGroupAndAmountCommandsAndTheUserLevelReachThePanel)
{
    auto doc = openPhoto();
    doc->appState()->setPresetsVisible(true, false);
    RVPresetViewController panel;
    panel.view()->resize(800, 120);
    panel.setMainModel(doc);
    settle(1);
    // As the reaction posts marks 240 to 242: the window's application state is the sender.
    auto& center = RVNotificationCenter::defaultCenter();
    const void* state = doc->appState().get();
    namespace N = RVUIReactionNotification;
    center.post(N::kSelectPresetGroupByID, state, {{N::kPresetGroupIDKey, QStringLiteral("Favorite")}});
    EXPECT_EQ(panel.presetGroupIndex(), 1);
    center.post(N::kSelectPresetGroupByID, state, {{N::kPresetGroupIDKey, QStringLiteral("bundle.Film")}});
    EXPECT_GE(panel.presetGroupIndex(), 4);
    ASSERT_FALSE(panel.presets().isEmpty());
    EXPECT_EQ(panel.presets().first()->groupIdentifier(), QStringLiteral("bundle.Film"));

    panel.applyPresetAtIndex(0);
    const RVLayerPtr active = doc->imageProcessor()->activeLayer();
    ASSERT_TRUE(waitUntil([&] { return !active->presetUUID().isEmpty(); }));
    center.post(N::kPresetAmountDidChange, state, {{N::kStepKey, -0.3}});
    EXPECT_NEAR(active->effectsAmount(), 0.7, 1e-6);
    center.post(N::kPresetAmountDidChange, nullptr, {{N::kStepKey, -0.3}});
    EXPECT_NEAR(active->effectsAmount(), 0.7, 1e-6) << "another window's command";
    center.post(N::kPresetAmountDidChange, state, {{N::kStepKey, -0.9}});
    EXPECT_EQ(active->effectsAmount(), 0.0);
    center.post(N::kPresetAmountDidReset, state);
    EXPECT_EQ(active->effectsAmount(), 1.0);

    EXPECT_FALSE(panel.groupPicker());
    RVNotificationCenter::defaultCenter().post(RVPresetsShowGroupsPopoverNotification, doc->appState().get());
    settle(0.2);
    EXPECT_TRUE(panel.groupPicker());
}

// The workspace selector over a loaded photo names the layer's workspace, recognises a list of
// filters that is a stored workspace's (the image's develop filter counting on neither side),
// switches a layer left without filters to "empty", and leaves the workspace when a filter is added
// by other means.
TEST_F(LooksPanelWithEngine, TheWorkspaceSelectorFollowsTheActiveLayer)
{
    auto doc = openPhoto();
    RVWorkspaceSelectionController selector;
    selector.setMainModel(doc);
    settle(0.2);
    const RVLayerPtr active = doc->imageProcessor()->activeLayer();
    EXPECT_EQ(active->workspace().identifier, QStringLiteral("empty")) << "a photo without filters";
    EXPECT_EQ(selector.buttonTitle(), QStringLiteral("Clear Workspace"));
    RVWorkspaceService::resetActiveLayerToDefaultWorkspaceInProcessor(doc->imageProcessor().get());
    settle(0.2);
    EXPECT_EQ(selector.currentIdentifier(), QStringLiteral("default"));
    EXPECT_EQ(selector.buttonTitle(), QStringLiteral("Default Workspace"));

    const RVLayerPtr develop = active->developLayer();
    ASSERT_TRUE(develop);
    active->setSubLayers({develop});
    settle(0.2);
    EXPECT_EQ(active->workspace().identifier, QStringLiteral("empty"));
    EXPECT_EQ(selector.buttonTitle(), QStringLiteral("Clear Workspace"));

    // Filters added one by one that make up Essentials are recognised once they are all there.
    active->setWorkspace(RVWorkspace{});
    RVLayerList filters;
    for (const char* id : {"ExposureAdjustmentLayer", "ContrastAdjustmentLayer", "HighlightsShadowsAdjustmentLayer",
                           "WhitesBlacksAdjustmentLayer", "SaturationAdjustmentLayer", "CurvesAdjustmentLayer"})
        filters << doc->imageProcessor()->effectsProvider().makeAdjustmentLayerWithIdentifier(QString::fromLatin1(id), active.get());
    active->setSubLayers(filters + RVLayerList{develop});
    settle(0.2);
    EXPECT_EQ(selector.currentIdentifier(), QStringLiteral("essentials"));
    EXPECT_EQ(selector.buttonTitle(), QStringLiteral("Essentials"));
    EXPECT_FALSE(active->workspace().isValid()) << "recognition names the list, it sets no workspace";

    active->setWorkspace(RVWorkspaceService::loadWorkspaceWithIdentifier(QStringLiteral("essentials"), doc->imageProcessor().get()));
    active->insertLayer(doc->imageProcessor()->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("VignetteAdjustmentLayer"),
                                                                                                   active.get()),
                        0);
    settle(0.2);
    EXPECT_FALSE(active->workspace().isValid());
    EXPECT_TRUE(selector.currentIdentifier().isEmpty());
    EXPECT_EQ(selector.buttonTitle(), QStringLiteral("Custom Workspace"));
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
