/*
 * Drives a real RVAppStateService against a temporary home and checks what it shows, stores and
 * posts for panels, single view, compare, clipped pixels, user levels and zoom. A test may first
 * fill the panels plist or the registered defaults, then creates the state, calls its setters or
 * runs mode transitions, and reads the outcome from three places: the getters, the plist on disk
 * and the recorded posts or delegate marks. The getters and the plist can disagree on purpose,
 * since a setter may change the live value without saving it. Stored values have to be written
 * before the state is created for a test to see them take effect.
 */
#include "AppStateRecorder.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVFilterSettings.h"
#include "TestPaths.h"

#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Keeps the marks in arrival order, so a test can compare the whole list and catch a missing,
// extra or swapped mark at once.
class MarkRecorder : public RVAppStateDelegateProtocol {
public:
    void reactionMark(std::int64_t mark) override { marks << mark; }
    QList<std::int64_t> marks;
};

class AppStatePanels : public testing::Test {
protected:
    // The constructor body runs after `home` is built and the destructor body before it is
    // destroyed, so both reloads happen while the scoped home is in place.
    AppStatePanels() { RVUserDefaults::standard().reload(); }
    ~AppStatePanels() override { RVUserDefaults::standard().reload(); }

    // Creating the state can itself write the panels file, so a test that needs stored values
    // calls storePanels() first.
    std::unique_ptr<RVAppStateService> makeState()
    {
        auto s = std::make_unique<RVAppStateService>();
        s->setDelegate(delegate);
        return s;
    }
    QVariantMap storedPanels() const { return RVPropertyList::readDictionary(RVAppStateHelper::panelsPlistPath()); }
    // A failed ASSERT returns from this helper alone; the calling test goes on and would then fail
    // on its own expectations.
    void storePanels(const QVariantMap& panels) { ASSERT_TRUE(RVPropertyList::writeFile(RVAppStateHelper::panelsPlistPath(), panels)); }

    rvtest::ScopedHome home;
    // Held by the fixture, so it outlives the state a test creates as a local and its marks stay
    // readable.
    std::shared_ptr<MarkRecorder> delegate = std::make_shared<MarkRecorder>();
};

TEST_F(AppStatePanels, FreshContainerShowsEveryPanelAndWritesSingleViewOff)
{
    // Guards the premise: with a file left over from elsewhere, the values below would not be the
    // built-in ones.
    ASSERT_FALSE(QFile::exists(RVAppStateHelper::panelsPlistPath()));
    auto state = makeState();
    EXPECT_TRUE(state->isPresetsVisible());
    EXPECT_TRUE(state->isAdjustersVisible());
    EXPECT_TRUE(state->histogramVisible());
    EXPECT_TRUE(state->layersVisible());
    EXPECT_TRUE(state->isImageInfoAvailable());
    EXPECT_FALSE(state->isSingleViewMode());
    // Comparing the whole map shows that the visible panels are defaults held in memory: single
    // view mode is the one key written at creation.
    EXPECT_EQ(storedPanels(), (QVariantMap{{kRVSingleViewModeKey, false}}));
}

TEST_F(AppStatePanels, StoredValuesWinOverDefaultsWhichWinOverVisible)
{
    // Three levels are told apart here. Presets are false in the file and true in the defaults, so
    // the file wins; the histogram is false in the defaults alone, so it is hidden; layers are in
    // neither and stay visible.
    storePanels({{RVPresetVisibilityKey, false}, {kRVSingleViewModeKey, true}});
    RVUserDefaults::standard().registerDefaults({{kRVHistogramVisibilityKey, false}, {RVPresetVisibilityKey, true}});
    auto state = makeState();
    EXPECT_FALSE(state->isPresetsVisible());
    EXPECT_FALSE(state->histogramVisible());
    EXPECT_TRUE(state->layersVisible());
    EXPECT_TRUE(state->isSingleViewMode());
}

TEST_F(AppStatePanels, UnreadablePanelsFileCountsAsEmpty)
{
    QFile file(RVAppStateHelper::panelsPlistPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    // Closing flushes the text to disk, so the state created next finds the broken content and not
    // an empty file.
    file.close();
    auto state = makeState();
    EXPECT_TRUE(state->isPresetsVisible());
    EXPECT_FALSE(state->isSingleViewMode());
}

TEST_F(AppStatePanels, VisibilitySettersPostAndMarkOnlyOnChangeExceptHistogramAndLayers)
{
    auto state = makeState();
    AppStateRecorder recorder(state.get());

    // These three calls repeat the value a new state already has, including a hidden filter
    // catalog, so they must stay silent even where saving is requested.
    state->setPresetsVisible(true);
    state->setAdjustersVisible(true, true);
    state->setFilterCatalogVisible(false);
    EXPECT_TRUE(recorder.posts.empty());
    EXPECT_TRUE(delegate->marks.isEmpty());

    // With the file gone, the histogram key found below can come only from the setter, which
    // proves that it saves although the value was already true.
    QFile::remove(RVAppStateHelper::panelsPlistPath());
    state->setHistogramVisible(true);
    state->setLayersVisible(true);
    EXPECT_EQ(recorder.names(), (QStringList{kRVToolbarUpdateNotification, kRVToolbarUpdateNotification}));
    EXPECT_EQ(delegate->marks, (QList<std::int64_t>{110, 141}));
    EXPECT_EQ(storedPanels().value(kRVHistogramVisibilityKey), QVariant(true));

    recorder.clear();
    delegate->marks.clear();
    state->setPresetsVisible(false);          // not saved
    state->setAdjustersVisible(false, true);  // saved
    state->setFilterCatalogVisible(true);
    // The recorder was cleared after the repeated calls, so this list holds just the three real
    // changes, in call order.
    EXPECT_EQ(recorder.names(), (QStringList{kRVTopbarPresetsVisibleChangeStateNotification,
                                             kRVTopbarAdjustersVisibleChangeStateNotification,
                                             kRVFilterCatalogDidChangeVisibility}));
    EXPECT_EQ(recorder.posts[0].userInfo, (QVariantMap{{kRVStatusKey, false}}));
    EXPECT_EQ(delegate->marks, (QList<std::int64_t>{142, 143, 149}));
    EXPECT_FALSE(storedPanels().contains(RVPresetVisibilityKey));
    EXPECT_EQ(storedPanels().value(RVAdjusterVisibilityKey), QVariant(false));
}

// The mark has to be sent before the new value is set. `seen` starts false, so a true result
// proves both that the mark arrived and that the adjusters still counted as visible at that
// moment.
TEST_F(AppStatePanels, AdjustersMarkRunsWhileTheOldVisibilityHolds)
{
    struct Probe : RVAppStateDelegateProtocol {
        RVAppStateService* state = nullptr;
        bool seen = false;
        void reactionMark(std::int64_t) override { seen = state->isAdjustersVisible(); }
    };
    auto probe = std::make_shared<Probe>();
    auto state = makeState();
    // The probe reads through this pointer as soon as a mark arrives, so it is set before the
    // probe becomes the delegate.
    probe->state = state.get();
    state->setDelegate(probe);
    state->setAdjustersVisible(false);
    EXPECT_TRUE(probe->seen);
}

TEST_F(AppStatePanels, SingleViewModeCollapsesThenAnnouncesAndExpandTurnsItOff)
{
    auto state = makeState();
    AppStateRecorder recorder(state.get());
    state->setSingleViewMode(true);
    // Collapse comes before the mode announcement, so an observer of the latter finds the collapse
    // already posted.
    EXPECT_EQ(recorder.names(), (QStringList{kRVCollapseAllFiltersNotification, kRVSingleViewModeNotification}));
    EXPECT_EQ(storedPanels().value(kRVSingleViewModeKey), QVariant(true));
    recorder.clear();
    state->expandAllFilters();
    // Expanding switches single view off and saves that, yet posts no single view notification,
    // only the expand request.
    EXPECT_EQ(recorder.names(), (QStringList{kRVExpandAllFiltersNotification}));
    EXPECT_FALSE(state->isSingleViewMode());
    EXPECT_EQ(storedPanels().value(kRVSingleViewModeKey), QVariant(false));
}

TEST_F(AppStatePanels, CompareAnswersNoWhileQuickCompareIsOn)
{
    auto state = makeState();
    // Quick compare masks the compare setting and does not overwrite it: the answer is yes again
    // once quick compare ends, with no second call here.
    state->setCompareEnabled(true);
    state->setQuickCompareEnabled(true);
    EXPECT_FALSE(state->compareEnabled());
    state->setQuickCompareEnabled(false);
    EXPECT_TRUE(state->compareEnabled());
}

TEST_F(AppStatePanels, ColdPixelsAreShownOnlyWhileAvailable)
{
    auto state = makeState();
    AppStateRecorder recorder(state.get());
    ASSERT_FALSE(state->isClippedPixelsModeAvailable());
    state->setColdPixelsShown(true);
    EXPECT_FALSE(state->isColdPixelsShown());
    EXPECT_TRUE(recorder.posts.empty());

    // Available in editing; the choice survives a tool that makes it unavailable.
    state->transitStartWithRelease(RVModeHand);
    state->setColdPixelsShown(true);
    EXPECT_TRUE(state->isColdPixelsShown());
    recorder.clear();
    state->transitStartWithRelease(RVModeCrop);
    EXPECT_FALSE(state->isColdPixelsShown());
    // The choice itself is not altered by crop, but what is shown changes, so observers must hear
    // of it once.
    ASSERT_EQ(recorder.count(kRVClippedPixelsModeDidChangeNotification), 1);
    state->transitStartWithRelease(RVModeHand);
    EXPECT_TRUE(state->isColdPixelsShown());
    EXPECT_FALSE(state->isHotPixelsShown());

    recorder.clear();
    // One call covers cold and hot pixels and yields a single post carrying both flags, although
    // hot pixels were already off.
    state->setClippedPixelsShown(false);
    ASSERT_EQ(recorder.posts.size(), 1u);
    EXPECT_EQ(recorder.posts[0].userInfo,
              (QVariantMap{{kRVColdPixelsShownKey, false}, {kRVHotPixelsShownKey, false}}));
}

TEST_F(AppStatePanels, TypedFilterSettingsAnswerOnlyTheirOwnClass)
{
    auto state = makeState();
    // The three getters look at the same current settings object, so at most the one matching its
    // class may return it.
    state->setCurrentModeFilterSettings(std::make_shared<RVVignetteSettings>());
    EXPECT_EQ(state->pipetSettings(), nullptr);
    EXPECT_NE(state->vignetteSettings(), nullptr);
    EXPECT_EQ(state->dodgeBurnSettings(), nullptr);
}

struct PanelsCase {
    const char* name;
    std::uint64_t tuning;   // entered from 2 with both panels shown; the panels are hidden there
    std::uint64_t target;   // 0: the navigation mode
    bool panelsShownAfter;
};

class PanelsAroundTransitions : public AppStatePanels, public testing::WithParamInterface<PanelsCase> {};

// Both panels are hidden inside the tuning mode and then the mode is left. From 1003 to brush (1)
// the visibility from before the tuning mode returns, while from 1007 to 2 the panels stay hidden
// as they were last shown.
TEST_P(PanelsAroundTransitions, FollowTheSavedVisibilityOfEditing)
{
    auto state = makeState();
    state->transitStartWithRelease(RVModeHand);
    state->transitStartWithRelease(GetParam().tuning);
    state->setPresetsVisible(false);
    state->setAdjustersVisible(false);
    const std::uint64_t target = GetParam().target ? GetParam().target : state->modeService().navigationMode();
    state->transitStartWithRelease(target);
    EXPECT_EQ(state->isPresetsVisible(), GetParam().panelsShownAfter);
    EXPECT_EQ(state->isAdjustersVisible(), GetParam().panelsShownAfter);
    // The one-argument setters and the transitions change live visibility only, so no preset key
    // may reach the file.
    EXPECT_FALSE(storedPanels().contains(RVPresetVisibilityKey));
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PanelsAroundTransitions,
    testing::Values(PanelsCase{"dodgeBurnToNavigationKeeps", 1003, 0, false},
                    PanelsCase{"dodgeBurnToBrushRestores", 1003, 1, true},
                    PanelsCase{"lensCorrectionSavesWhatItShowed", 1007, 2, false},
                    PanelsCase{"vignetteToCropHides", 1001, 7, false}),
    [](const testing::TestParamInfo<PanelsCase>& info) { return std::string(info.param.name); });

TEST_F(AppStatePanels, EnteringCropHidesBothPanelsWithoutTouchingTheStore)
{
    auto state = makeState();
    state->transitStartWithRelease(RVModeHand);
    // Taken before crop, so the comparison shows that the hiding done by the transition is not
    // saved as if the user had chosen it.
    const QVariantMap before = storedPanels();
    state->transitStartWithRelease(RVModeCrop);
    EXPECT_FALSE(state->isPresetsVisible());
    EXPECT_FALSE(state->isAdjustersVisible());
    EXPECT_EQ(storedPanels(), before);
    state->transitStartWithRelease(RVModeHand);
    EXPECT_TRUE(state->isPresetsVisible());
    EXPECT_TRUE(state->isAdjustersVisible());
}

struct LevelCase {
    std::uint64_t level;
    bool adjusters;
    bool histogramAndLayers;
    const char* workspace;
};

class UserLevels : public AppStatePanels, public testing::WithParamInterface<LevelCase> {};

TEST_P(UserLevels, SetPanelsWorkspaceAndOpenTheGroupsOnceInEditing)
{
    const LevelCase& c = GetParam();
    auto state = makeState();
    AppStateRecorder recorder(state.get());
    // A marker value: level 1 must leave it alone, while levels 2 and 3 replace it with their own
    // workspace.
    RVWorkspaceService::saveDefaultWorkspaceByIdentifier(QStringLiteral("before"));
    state->setUserLevel(c.level);
    state->adjustPanelsForUserLevels();

    const QVariantMap stored = storedPanels();
    EXPECT_EQ(stored.value(RVPresetVisibilityKey), QVariant(true));
    EXPECT_EQ(stored.value(RVAdjusterVisibilityKey), QVariant(c.adjusters));
    EXPECT_EQ(state->histogramVisible(), c.histogramAndLayers);
    EXPECT_EQ(state->layersVisible(), c.histogramAndLayers);
    EXPECT_EQ(RVWorkspaceService::defaultWorkspaceIdentifier(), QString::fromLatin1(c.workspace));
    EXPECT_TRUE(state->compareEnabled());
    EXPECT_TRUE(state->isAdjustersVisible());   // live visibility waits for the next editing mode

    // Load does not use up the level. The first entry into hand does, and the detour through crop
    // proves that a second entry opens nothing more.
    state->transitStartWithRelease(RVModeLoad);
    EXPECT_EQ(recorder.count(RVPresetsShowGroupsPopoverNotification), 0);
    state->transitStartWithRelease(RVModeHand);
    state->transitStartWithRelease(RVModeCrop);
    state->transitStartWithRelease(RVModeHand);
    EXPECT_EQ(recorder.count(RVPresetsShowGroupsPopoverNotification), 1);
    EXPECT_EQ(state->userLevel(), 0u);
    // For level 1 this turns false only now, though the stored value was false since the
    // adjustment above.
    EXPECT_EQ(state->isAdjustersVisible(), c.adjusters);
}

INSTANTIATE_TEST_SUITE_P(Levels, UserLevels,
                         testing::Values(LevelCase{1, false, false, "before"}, LevelCase{2, true, false, "essentials"},
                                         LevelCase{3, true, true, "default"}));

TEST_F(AppStatePanels, ZoomRequestsCarryTheirType)
{
    auto state = makeState();
    AppStateRecorder recorder(state.get());
    state->zoomWithPercent(150);
    state->zoomWithType(2, true);
    ASSERT_EQ(recorder.posts.size(), 2u);
    // A percent request is sent as type 5 with the percent and no animation flag; a typed request
    // carries the flag and no percent. Whole maps are compared, so an extra key fails too.
    EXPECT_EQ(recorder.posts[0].userInfo, (QVariantMap{{kRVZoomTypeKey, qint64(5)}, {kRVZoomPercentKey, 150.0}}));
    EXPECT_EQ(recorder.posts[1].userInfo, (QVariantMap{{kRVZoomTypeKey, qint64(2)}, {kRVZoomAnimatedKey, true}}));
}

} // namespace
