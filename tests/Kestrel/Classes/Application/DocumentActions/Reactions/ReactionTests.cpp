/*
 * Checks what a document does with the numbered marks that menus and keys send it. Apart from
 * rasterizing, which is called directly, the tests send a mark through perform, with an optional
 * object such as a layer or a menu item. The effects are then read from mock layers and masks,
 * tool settings, notifications, opened folders or the marks passed on to the recording reaction.
 * Tables of rows cover the cases where the kind of layer or the current mode decides.
 */
#include "ReactionFixture.h"

#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/DocumentActions/Reactions/RVDocumentRasterize.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCore/RVPresetService.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVServices/Views/RVSuperMenuItem.h"

#include <QDesktopServices>
#include <QDir>

namespace {

using namespace rvtest;
using testing::_;
using testing::Return;

// Filter reset ----------------------------------------------------------------------------------

struct FilterResetRow {
    const char* name;
    const char* identifier;   // nullptr: the object is not a layer
    bool resets;
    bool clearsCache;
};

// ReactionTest is already a testing::Test, so the row comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class FilterReset : public ReactionTest, public testing::WithParamInterface<FilterResetRow> {};

TEST_P(FilterReset, ResetsLayersOnlyAndRedevelopsTheRaw)
{
    const FilterResetRow& row = GetParam();
    auto layer = makeLayer();
    ON_CALL(*layer, identifier()).WillByDefault(Return(QString::fromUtf8(row.identifier ? row.identifier : "")));
    EXPECT_CALL(*layer, resetAll()).Times(row.resets ? 1 : 0);
    // Of the three rows only the one with DevelopAdjustmentLayer expects this, so the layer's
    // identifier decides whether the processor's memory is dropped too.
    EXPECT_CALL(*processor, clearMemory()).Times(row.clearsCache ? 1 : 0);
    // Stands for an object that is not a layer. The mock layer still exists in that row but is not
    // passed, so its count of zero shows that no other layer is reset instead.
    QObject notALayer;
    const QVariant object = row.identifier ? RVDocumentReactions::layerObject(layer) : QVariant::fromValue(&notALayer);
    // The mark counts as handled in all three rows, even where nothing is reset.
    EXPECT_TRUE(perform(RVDocumentReactions::kFilterReset, object));
}

INSTANTIATE_TEST_SUITE_P(Objects, FilterReset,
                         testing::Values(FilterResetRow{"Develop", "DevelopAdjustmentLayer", true, true},
                                         FilterResetRow{"OtherFilter", "ExposureAdjustmentLayer", true, false},
                                         FilterResetRow{"NotALayer", nullptr, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReactionTest, AllFiltersResetActsOnTheActiveLayer)
{
    auto base = makeLayer(), active = makeLayer();
    processor->setLayers({base, active});
    processor->setActiveLayer(active);
    // A reset that ran over the whole layer list would break this zero.
    EXPECT_CALL(*base, resetAdjustmentLayers()).Times(0);
    EXPECT_CALL(*active, resetAdjustmentLayers()).Times(1);
    EXPECT_TRUE(perform(RVDocumentReactions::kAllFiltersReset));
}

// Masks -----------------------------------------------------------------------------------------

class MaskReactions : public ReactionTest {
protected:
    MaskReactions()
    {
        processor->setLayers({base, top});
        // The null sender filter lets clears from any sender through, so one posted for the wrong
        // sender would show up in clearSenders.
        observer = RVNotificationCenter::defaultCenter().addObserver(
            RVDocumentMaskCommands::kRadialGradientMaskClearNotification, nullptr,
            [this](const RVNotification& n) { clearSenders << n.sender; });
    }
    // The callback holds this fixture, so it has to be gone before the fixture is.
    ~MaskReactions() override { RVNotificationCenter::defaultCenter().removeObserver(observer); }

    std::shared_ptr<Mask> baseMask = std::make_shared<Mask>(), topMask = std::make_shared<Mask>();
    std::shared_ptr<Layer> base = makeLayer(baseMask), top = makeLayer(topMask);
    QList<const void*> clearSenders;
    RVObserverToken observer{};
};

TEST_F(MaskReactions, InvertOnTheBaseImageLayerDoesNothing)
{
    // Covers both ways to reach the base layer: without an object, where the document picks the
    // layer itself, and with the layer passed outright.
    EXPECT_CALL(*baseMask, invert()).Times(0);
    perform(RVDocumentReactions::kMaskInvert);   // the base layer is edited and active
    perform(RVDocumentReactions::kMaskInvert, RVDocumentReactions::layerObject(base));
    // The same mark works on the upper layer, which shows that the base layer is refused and not
    // the command as a whole.
    EXPECT_CALL(*topMask, invert()).Times(1);
    perform(RVDocumentReactions::kMaskInvert, RVDocumentReactions::layerObject(top));
}

TEST_F(MaskReactions, ClearingOrDeletingTheEditedMaskDropsItsGradientShapesForThisWindowOnly)
{
    processor->setEditedLayer(top);
    // One clear comes from kMaskClear and the other from kMaskDelete, which also applies a null
    // mask to the layer.
    EXPECT_CALL(*topMask, clear()).Times(2);
    EXPECT_CALL(*baseMask, clear()).Times(1);
    EXPECT_CALL(*top, applyMask(RVMaskBufferPtr(), _)).Times(1);
    perform(RVDocumentReactions::kMaskClear);
    perform(RVDocumentReactions::kMaskClear, RVDocumentReactions::layerObject(base));
    perform(RVDocumentReactions::kMaskDelete);
    // Three marks but two notifications: the first clear and the delete hit the edited layer,
    // while base is not being edited and its clear posts none. Both carry this document's sender,
    // by which other windows can tell that the shapes are not theirs.
    EXPECT_EQ(clearSenders, (QList<const void*>{document->appStateSender(), document->appStateSender()}));
}

// The main menu's Fill carries no layer: it fills the edited layer's mask, else the active one's.
TEST_F(MaskReactions, FillWithoutALayerFillsTheEditedElseTheActiveLayersMask)
{
    processor->setActiveLayer(top);
    processor->setEditedLayer(nullptr);
    EXPECT_CALL(*topMask, fill(255)).Times(1);
    perform(RVDocumentReactions::kMaskFill);
    // The edited layer now wins although top is still the active one. topMask keeps its limit of
    // one call, so a second fill there would fail the test.
    processor->setEditedLayer(base);
    EXPECT_CALL(*baseMask, fill(255)).Times(1);
    perform(RVDocumentReactions::kMaskFill);
}

TEST_F(MaskReactions, ShowMaskTogglesTheBrushSettingAndAnnouncesIt)
{
    RVBrushSettings& brush = document->appState()->brushSettings();
    int changes = 0;
    // Filtered by sender, so only changes of this document's brush settings are counted.
    const auto token = RVNotificationCenter::defaultCenter().addObserver(
        RVBrushSettings::kShowMaskDidChangeNotification, &brush, [&](const RVNotification&) { ++changes; });
    perform(RVDocumentReactions::kMaskShow);
    EXPECT_TRUE(brush.showMask());
    perform(RVDocumentReactions::kMaskShow);
    EXPECT_FALSE(brush.showMask());
    // Two toggles bring the setting back to where it began, yet each one has to be announced.
    EXPECT_EQ(changes, 2);
    RVNotificationCenter::defaultCenter().removeObserver(token);
}

// Pen pressure ----------------------------------------------------------------------------------

struct PenRow {
    const char* name;
    std::uint64_t mode;
    std::int64_t mark;
    // The settings expected after one toggle. The hand row, where nothing is toggled, shows that
    // all four start out off.
    bool brushRadius, brushOpacity, cloneRadius, cloneOpacity;
};

class PenToggles : public ReactionTest, public testing::WithParamInterface<PenRow> {};

TEST_P(PenToggles, ToggleTheCurrentToolsSettingAndShowItInTheOpenMenu)
{
    const PenRow& row = GetParam();
    auto state = document->appState();
    // The mode has to be set before the mark is sent, because it decides whether the brush's or
    // the clone tool's settings are toggled.
    state->forceTransit(row.mode);
    RVSuperMenuItem item(QStringLiteral("Pen"));
    perform(row.mark, QVariant::fromValue(static_cast<QObject*>(&item)));
    EXPECT_EQ(state->brushSettings().penAdjustRadius(), row.brushRadius);
    EXPECT_EQ(state->brushSettings().penAdjustOpacity(), row.brushOpacity);
    EXPECT_EQ(state->cloneAndStampSettings().penAdjustRadius(), row.cloneRadius);
    EXPECT_EQ(state->cloneAndStampSettings().penAdjustOpacity(), row.cloneOpacity);
    // At most one of the four is true in a row, so this is the new value of the toggled setting.
    // In the hand row the item stays unticked.
    EXPECT_EQ(item.state(), row.brushRadius || row.brushOpacity || row.cloneRadius || row.cloneOpacity);
}

// Mark 190 toggles the radius and 191 the opacity, for both tools. The rows pair each mark with
// each tool's mode to show that the other tool's settings are left alone.
INSTANTIATE_TEST_SUITE_P(Modes, PenToggles,
                         testing::Values(PenRow{"BrushRadius", RVModeBrush, 190, true, false, false, false},
                                         PenRow{"BrushOpacity", RVModeBrush, 191, false, true, false, false},
                                         PenRow{"CloneRadius", RVModeClone, 190, false, false, true, false},
                                         PenRow{"CloneOpacity", RVModeClone, 191, false, false, false, true},
                                         PenRow{"HandChangesNothing", RVModeHand, 190, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys ------------------------------------------------------------------------------------------

struct KeyRow {
    const char* name;
    std::uint64_t mode;
    std::int64_t mark;
    QList<std::int64_t> sent;   // marks the document sends its reaction
};

class KeyReactions : public ReactionTest, public testing::WithParamInterface<KeyRow> {};

TEST_P(KeyReactions, RunTheKeyTableOfTheCurrentMode)
{
    const KeyRow& row = GetParam();
    document->appState()->forceTransit(row.mode);
    // True also for Esc in hand mode: the key is taken even though no mark is sent on.
    EXPECT_TRUE(perform(row.mark));
    // The whole list is compared, so an extra mark fails the test as much as a missing one.
    EXPECT_EQ(reaction->marks, row.sent);
}

// The same key leads to different marks: Esc (193) sends 179 in brush mode, 109 in HDR merge and
// nothing in hand mode. In brush mode Enter, Esc and Done all end in 179, so Esc does not discard
// the strokes there.
INSTANTIATE_TEST_SUITE_P(Modes, KeyReactions,
                         testing::Values(KeyRow{"EnterInBrushApplies", RVModeBrush, 192, {179}},
                                         KeyRow{"EscInBrushAppliesToo", RVModeBrush, 193, {179}},
                                         KeyRow{"DoneInBrushApplies", RVModeBrush, 196, {179}},
                                         KeyRow{"EscInHandDoesNothing", RVModeHand, 193, {}},
                                         KeyRow{"EscInHDRCancelsTheMerge", RVModeHDRMerge, 193, {109}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Folders and other marks -----------------------------------------------------------------------

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public Q_SLOTS:
    // Has to be a slot that takes one QUrl, since QDesktopServices finds it by the name passed to
    // setUrlHandler.
    void open(const QUrl& url) { urls << url; }
};

TEST_F(ReactionTest, FolderMarksOpenTheUsersFoldersMakingThemFirst)
{
    UrlRecorder recorder;
    // Catches file links, so the test opens no window of the system's file manager.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    EXPECT_TRUE(perform(RVDocumentReactions::kPresetsFolder));
    EXPECT_TRUE(perform(RVDocumentReactions::kWorkspacesFolder));
    // Removed before the assertion, which can leave the test early. The handler would then still
    // point to a recorder that is already destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls, (QList<QUrl>{QUrl::fromLocalFile(RVPresetService::containerPresetsPath()),
                                          QUrl::fromLocalFile(RVWorkspaceService::localWorkspacesPath())}));
    EXPECT_TRUE(QDir(RVPresetService::containerPresetsPath()).exists());
    EXPECT_TRUE(QDir(RVWorkspaceService::localWorkspacesPath()).exists());
}

TEST_F(ReactionTest, MarksOfOtherTablesAreLeftToThem)
{
    EXPECT_FALSE(perform(163));   // the mask sub-bar menu
    // This is the mark that the brush's key table passes on to the reaction. Sent straight to the
    // document, it must come back as not handled.
    EXPECT_FALSE(perform(179));   // the brush's own apply
}

// Rasterize -------------------------------------------------------------------------------------

TEST_F(ReactionTest, RasterizeMergesTheOneLayerAsOneNamedStepUnderAProgressSheet)
{
    auto base = makeLayer(), layer = makeLayer(), child = makeLayer();
    processor->setLayers({base, layer});
    auto history = std::make_shared<testing::NiceMock<MockHistoryManager>>();
    processor->setHistory(history);
    // Keeps the merge open until answerPending, so the sheet can be seen in between.
    processor->setAnswer(ScriptedAnswer::Later);
    {
        // The merge has to lie between the beginning and the end of the continuous change, so that
        // it becomes a single step under the registered name.
        testing::InSequence order;
        EXPECT_CALL(*history, registerHistoryWithActionName(QString("Layer: Rasterize")));
        EXPECT_CALL(*history, beginContinuousChange());
        // layer has index 1 in {base, layer}, and the list holds no other index. No action is
        // given here, so the scripted processor's own default runs and holds the answer back.
        EXPECT_CALL(*processor, mergeLayersWithIndexes(QList<int>{1}, RVMergeLeaveStateRasterize, _));
        EXPECT_CALL(*history, endContinuousChange());
    }
    // Each expectation above allows one call, so a merge begun for child would make the next one
    // fail.
    RVDocumentRasterize::rasterizeLayer(*document, child);   // not a top-level layer: nothing
    RVDocumentRasterize::rasterizeLayer(*document, layer);
    EXPECT_TRUE(progressShowing());
    processor->answerPending();
    EXPECT_FALSE(progressShowing());
}

} // namespace

#include "ReactionTests.moc"
