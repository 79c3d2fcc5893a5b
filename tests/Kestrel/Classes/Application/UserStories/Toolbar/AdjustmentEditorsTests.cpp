// The filter editors: the pool, the parameter rows and controls, the preset grid; and the filter
// catalogue's lists and files.
#include "PanelTestSupport.h"
#include "RVCore/RVCoreMocks.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVEffectParametersPresets/RVEffectParametersPresetsViewController.h"
#include "Controllers/RVEffectSelection/RVEffectSelectionCellController.h"
#include "Controllers/RVEffectSelection/RVEffectSelectionController.h"
#include "Controllers/RVEffectSelection/RVFiltersCatalogModel.h"
#include "Controllers/RVEffectSelection/RVFiltersCatalogTooltip.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"
#include "Controllers/RVParamViewController/RVParamViewController.h"
#include "RVCore/Protocols/RVToneCurveOptionalData.h"
#include "RVServices/Views/RVSSliderView.h"
#include "Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"
#include "Controllers/RVFiltersVCFactory/RVReusableFiltersVCRepository.h"
#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"
#include "Controllers/RVParamViewController/RVDiscreteParamViewController.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"

#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVCore/Protocols/RVEffectPresetProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>

#include <gmock/gmock.h>

using ::testing::NiceMock;
using rvtest::MockEffectParameter;
using ::testing::Return;

namespace {

// The defaults are set with ON_CALL, so tests can replace them later and calls a test does not
// mention pass quietly. The value is fixed: setValue() on the mock changes nothing that value()
// returns. What is not set here, such as choices or discrete values, comes back empty.
std::shared_ptr<NiceMock<MockEffectParameter>> rangedParameter(double lo, double hi, double vlo, double vhi, double value = 0)
{
    auto p = std::make_shared<NiceMock<MockEffectParameter>>();
    ON_CALL(*p, identifier()).WillByDefault(Return(QStringLiteral("Amount")));
    ON_CALL(*p, minValue()).WillByDefault(Return(lo));
    ON_CALL(*p, maxValue()).WillByDefault(Return(hi));
    ON_CALL(*p, visibleMin()).WillByDefault(Return(vlo));
    ON_CALL(*p, visibleMax()).WillByDefault(Return(vhi));
    ON_CALL(*p, value()).WillByDefault(Return(value));
    return p;
}

// A mouse event as the window system delivers it to the widget.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    // Left is passed as the button for moves as well; what tells a drag from a release is the
    // buttons argument, the state held after the event. The event is handled before sendEvent()
    // returns.
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(ContinuousParamMapping, MapsBetweenTheRangeAndTheVisibleRange)
{
    struct Case {
        double lo, hi, vlo, vhi, value, shown, sliderTo, written;
    };
    // In the first row 0 lies halfway through -100..100, so it shows as 100 in 0..200; moving the
    // slider to 150, three quarters of the way, writes 50. For an empty range both directions give
    // the minimum of the range they map to.
    const Case cases[] = {
        {-100, 100, 0, 200, 0, 100, 150, 50},   // the visible range is a mapping, not a clip
        {0, 100, 0, 100, 30, 30, 70, 70},
        {5, 5, 0, 10, 5, 0, 7, 5},              // an empty range: the minimum, never a NaN
        {0, 100, 10, 10, 40, 10, 10, 0},        // an empty visible range likewise
    };
    for (const Case& c : cases) {
        RVContinuousParamViewController control(rangedParameter(c.lo, c.hi, c.vlo, c.vhi, c.value));
        EXPECT_DOUBLE_EQ(control.visibleParamValueFromValue(c.value), c.shown) << c.lo << ".." << c.hi;
        EXPECT_DOUBLE_EQ(control.paramValueFromVisibleValue(c.sliderTo), c.written) << c.lo << ".." << c.hi;
        // The slider works in visible units and must already show the mapped value once the
        // control is built, with no call to refresh it.
        EXPECT_DOUBLE_EQ(control.sliderView()->value(), c.shown);
    }
}

TEST(ContinuousParamMapping, SliderDefaultIsTheParametersOwn)
{
    auto p = rangedParameter(-100, 100, 0, 200);
    // Unlike the value, the default is passed on unmapped: -20 would be 80 in the visible range of
    // 0 to 200, yet the slider is expected to hold -20.
    ON_CALL(*p, defaultValue()).WillByDefault(Return(-20));
    RVContinuousParamViewController control(p);
    EXPECT_DOUBLE_EQ(control.sliderView()->defaultValue(), -20);
}

TEST(DiscreteParamControl, ChoosesTheNearestStoredValue)
{
    auto toggle = rangedParameter(0, 10, 0, 10);
    // The list decides, not the range: 20 lies above the maximum of 10 and can still be chosen. 14
    // is 4 away from 10 and 6 from 20, so it gives index 1; 16 gives index 2.
    ON_CALL(*toggle, discreteValues()).WillByDefault(Return(QList<double>{0, 10, 20}));
    RVDiscreteParamViewController control(toggle);
    EXPECT_EQ(control.indexForValue(14), 1);
    EXPECT_EQ(control.indexForValue(16), 2);
    EXPECT_DOUBLE_EQ(control.valueForIndex(2), 20);
    // The expectation has to be set before the choice that triggers it, and is verified when the
    // mock is destroyed.
    EXPECT_CALL(*toggle, setValue(20.0));
    control.collectionSelected(2);
    // The mock goes on returning 0 from value(), so this text can only come from the chosen entry,
    // not from reading the parameter back.
    EXPECT_EQ(control.popUp()->text(), QStringLiteral("20"));

    auto choice = rangedParameter(0, 2, 0, 2);
    ON_CALL(*choice, choices()).WillByDefault(Return(QStringList{"A", "B", "C"}));
    RVDiscreteParamViewController choices(choice);
    // With choices and no stored values, the value itself is the index.
    EXPECT_EQ(choices.indexForValue(1), 1);
    EXPECT_EQ(choices.indexForValue(7), -1);   // beyond the list: nothing checked
}

TEST(ParamControlsFactory, UnknownControlTypeFallsBack)
{
    auto p = rangedParameter(0, 100, 0, 100);
    ON_CALL(*p, kind()).WillByDefault(Return(RVEffectParameterProtocol::Kind::Scalar));
    // No control is registered for this number yet, so the parameter's own shape decides: a plain
    // scalar gets a slider and, once it has choices, a pop-up.
    ON_CALL(*p, viewControllerType()).WillByDefault(Return(int64_t(9876)));
    // The factory hands over a new controller that the caller must delete.
    std::unique_ptr<RVSViewController> slider(RVParamViewControllersFactory::controllerForParameter(p));
    EXPECT_TRUE(qobject_cast<RVContinuousParamViewController*>(slider.get()));
    ON_CALL(*p, choices()).WillByDefault(Return(QStringList{"One", "Two"}));
    std::unique_ptr<RVSViewController> popUp(RVParamViewControllersFactory::controllerForParameter(p));
    EXPECT_TRUE(qobject_cast<RVDiscreteParamViewController*>(popUp.get()));
    // A registered type that refuses the parameter falls back as well.
    RVParamViewControllersFactory::registerControllerType(9876, [](const RVEffectParameterPtr&) { return nullptr; });
    // The registration has to come after the two checks above, which need the type to be unknown.
    // The parameter still has its choices, so the fallback is the pop-up once more.
    std::unique_ptr<RVSViewController> refused(RVParamViewControllersFactory::controllerForParameter(p));
    EXPECT_TRUE(qobject_cast<RVDiscreteParamViewController*>(refused.get()));
}

class EditorPanelTest : public PanelTest {
protected:
    // Makes a new view model on every call, so two editors for the same filter never share one.
    // The index must be valid in the filter's list of effects.
    std::shared_ptr<RVEffectViewModel> viewModelFor(const RVLayerPtr& filter, int effect = 0)
    {
        auto model = std::make_shared<RVEffectViewModel>(document);
        model->setEffect(filter->effects().at(effect));
        model->setLayer(filter);
        return model;
    }
};

TEST_F(EditorPanelTest, PoolLendsOneEditorPerOwnerAndIdentifier)
{
    const RVLayerPtr filter = addFilter();
    const QString owner = QStringLiteral("owner-a");
    RVSViewController* first = RVFiltersVCFactory::filterVCForIdentifier("VESKCurveEffect", viewModelFor(filter), owner);
    RVSViewController* second = RVFiltersVCFactory::filterVCForIdentifier("VESKCurveEffect", viewModelFor(filter), owner);
    // The first editor has not been given back when the second is asked for, so it cannot be lent
    // again. The table of active editors holds one per owner and identifier, the latest.
    EXPECT_NE(first, second);
    EXPECT_EQ(RVReusableFiltersVCRepository::activeControllers().value(owner).value("VESKCurveEffect"), second);
    // A QPointer turns null when its object is deleted, so the editor's survival can be checked
    // without touching freed memory.
    QPointer<RVSViewController> replaced(first);
    RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier(owner);
    // The replaced editor may have been on screen: it is kept, never freed under its owner.
    EXPECT_TRUE(replaced);
    RVSViewController* again = RVFiltersVCFactory::filterVCForIdentifier("VESKCurveEffect", viewModelFor(filter), owner);
    // Either editor may come back, since the pool promises reuse but no order.
    EXPECT_TRUE(again == first || again == second);
    EXPECT_TRUE(qobject_cast<RVEffectViewController*>(again));
    // The pool is shared by the whole process, so each test gives its editors back under an owner
    // name of its own.
    RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier(owner);
}

TEST_F(EditorPanelTest, AnEditorWhoseViewDiedWithItsRowIsNotLentAgain)
{
    const RVLayerPtr filter = addFilter();
    const QString owner = QStringLiteral("owner-lost");
    QPointer<RVSViewController> editor =
        RVFiltersVCFactory::filterVCForIdentifier("VESKExposureEffect", viewModelFor(filter), owner);
    ASSERT_TRUE(editor);
    {
        QWidget row;   // the row that shows the editor, freed with its widgets
        // The row becomes the view's parent and deletes it at the end of the block. The controller
        // lives on without its view, which is the state this test needs.
        editor->view()->setParent(&row);
    }
    ASSERT_TRUE(editor && editor->isViewLost());
    // Giving the editor back does not make it usable again: the next request must notice the lost
    // view, delete this editor and build another.
    RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier(owner);
    RVSViewController* next = RVFiltersVCFactory::filterVCForIdentifier("VESKExposureEffect", viewModelFor(filter), owner);
    EXPECT_FALSE(editor);   // freed, not lent
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->isViewLost());
    RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier(owner);
}

TEST_F(EditorPanelTest, ReboundEditorFollowsTheNewEffect)
{
    const RVLayerPtr a = addFilter();
    const RVLayerPtr b = addFilter();
    const QString owner = QStringLiteral("owner-b");
    auto* editor = qobject_cast<RVEffectViewController*>(
        RVFiltersVCFactory::filterVCForIdentifier("VESKExposureEffect", viewModelFor(a), owner));
    ASSERT_TRUE(editor);
    // Asking for the view builds the rows, so it must come before they are remembered for the
    // comparison below.
    editor->view();
    const auto rows = editor->controllers();
    RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier(owner);
    // The only free editor for this identifier is the one just given back, so the same pointer is
    // expected, now with the second filter's view model.
    ASSERT_EQ(RVFiltersVCFactory::filterVCForIdentifier("VESKExposureEffect", viewModelFor(b), owner), editor);
    // Same layout: the same rows, now bound to the second filter's parameter.
    EXPECT_EQ(editor->controllers(), rows);
    RVContinuousParamViewController* slider = nullptr;
    for (RVSViewController* row : editor->controllers())
        if (auto* s = qobject_cast<RVContinuousParamViewController*>(row))
            slider = s;
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->parameter(), b->effects().first()->parameterWithIdentifier("Exposure"));
    // Changes the value the way a user does, through the control, so it must reach the parameter
    // bound now. The first filter's value has to stay at 0, or the old binding would still be
    // alive.
    slider->sliderView()->userSetValue(1.5);
    EXPECT_NE(b->effects().first()->parameterWithIdentifier("Exposure")->value(), 0.0);
    EXPECT_EQ(a->effects().first()->parameterWithIdentifier("Exposure")->value(), 0.0);
    RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier(owner);
}

TEST_F(EditorPanelTest, AnEditorReboundToAnotherLayoutShowsOnlyTheNewRows)
{
    const RVLayerPtr exposure = addFilter();
    const RVLayerPtr highlights = addFilter(QStringLiteral("HighlightsShadowsAdjustmentLayer"));
    RVEffectViewController editor;
    // Starts with the layout that has more rows, so that anything left behind by the switch would
    // show up in the list of titles.
    editor.setViewModel(viewModelFor(highlights));
    editor.view()->show();
    auto shownTitles = [&editor] {
        QCoreApplication::processEvents();   // a layout shows the widgets it takes on the next turn
        QStringList titles;
        // The search goes through all descendants, so it also finds sliders of an earlier layout
        // that are still in the view. Hidden ones are left out, as only what the user sees counts.
        for (RVSSliderView* slider : editor.view()->findChildren<RVSSliderView*>())
            if (slider->isVisibleTo(editor.view()))
                titles << slider->title();
        return titles;
    };
    ASSERT_TRUE(shownTitles().contains(QStringLiteral("Shadows")));
    // The rows of the layout left go with their views: none stays under the new ones.
    editor.setViewModel(viewModelFor(exposure));
    // The exact list is compared: one leftover "Shadows" row or a second "Exposure" would fail.
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Exposure")});
}

namespace {
// A control that counts what its base hands to the optional-data hook and the value hook.
class CountingParamControl : public RVParamViewController {
public:
    explicit CountingParamControl(const RVEffectParameterPtr& parameter)
        : RVParamViewController(parameter, QStringLiteral("CountingParamControl")) {}
    int optionalData = 0, values = 0;

protected:
    // The overrides only count and do not call the base, so the numbers show exactly what was
    // passed to each hook.
    void parameterOptionalDataDidChange(const RVNotification&) override { ++optionalData; }
    void parameterValueDidChange(const RVNotification&) override { ++values; }
};
} // namespace

TEST_F(EditorPanelTest, AControlHearsOfItsParametersNewOptionalData)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("CurvesAdjustmentLayer"));
    const RVEffectParameterPtr curve = filter->effects().first()->parameters().first();
    const RVEffectParameterPtr other = filter->effects().first()->parameters().last();
    // The two must be different parameters, otherwise the second half of the test would prove
    // nothing.
    ASSERT_NE(curve, other);
    CountingParamControl control(curve);
    curve->setOptionalData(QVariantList{0.5, 0.0, 0.2, 1.0, 0.9}, kRVOptionalDataTypeToneCurve);
    // The notification may be delivered on a later turn of the event loop, so pending events run
    // before the count is read. Exactly one call is expected for one change.
    QCoreApplication::processEvents();
    EXPECT_EQ(control.optionalData, 1);
    other->setOptionalData(QVariantList{0.5, 0.0, 0.1, 1.0, 1.0}, kRVOptionalDataTypeToneCurve);
    // The events are run here as well; without that the count could stay at 1 just because the
    // notification had not arrived yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(control.optionalData, 1) << "another parameter's data is not this control's";
}

TEST_F(EditorPanelTest, SliderDragIsOneUndoStep)
{
    const RVLayerPtr filter = addFilter();
    // Lets the work of adding the filter finish, so that its own history step is not counted as
    // part of the drag below.
    waitForEngine();
    RVEffectViewController editor;
    editor.setViewModel(viewModelFor(filter));
    // The view needs a size and has to be shown before the slider's track has a place to press on.
    editor.view()->resize(300, editor.preferredHeight());
    editor.view()->show();
    RVCorvaneSliderView* slider = nullptr;
    for (RVSViewController* row : editor.controllers())
        if (auto* s = qobject_cast<RVContinuousParamViewController*>(row))
            slider = s->sliderView();
    ASSERT_TRUE(slider);
    const RVHistoryManagerPtr history = processor()->historyManager();
    const int64_t before = history->currentLevelOfHistory();
    // The track is in the slider's own coordinates, the same ones sendMouse() expects.
    const QRect track = slider->trackRect().toRect();
    const int y = track.center().y();
    sendMouse(slider, QEvent::MouseButtonPress, QPoint(track.center().x(), y), Qt::LeftButton);
    // Moves in 5-pixel steps from the middle, which is 0, to the right, stopping short of the end.
    // Each move can change the value; only the press and the release mark where the edit begins
    // and ends.
    for (int x = track.center().x() + 5; x < track.right() - 5; x += 5)
        sendMouse(slider, QEvent::MouseMove, QPoint(x, y), Qt::LeftButton);
    sendMouse(slider, QEvent::MouseButtonRelease, QPoint(track.right() - 5, y), Qt::NoButton);
    QCoreApplication::processEvents();
    waitForEngine();
    EXPECT_GT(filter->effects().first()->parameterWithIdentifier("Exposure")->value(), 0.0);
    // Exactly one level more, however many moves there were, so a single undo takes back the whole
    // drag.
    EXPECT_EQ(history->currentLevelOfHistory(), before + 1);
}

TEST_F(EditorPanelTest, PresetGridMarksTheAppliedPresetUntilAHandChange)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("DenoiseAdjustmentLayer"));
    const RVImageEffectPtr effect = filter->effects().first();
    // The test picks the preset at index 2, so there must be at least three.
    ASSERT_GE(effect->presets().size(), 3);
    RVEffectParametersPresetsViewController grid;
    grid.setEffect(effect);
    // The cells are built with the view, so it is asked for before they are counted.
    grid.view();
    ASSERT_EQ(grid.cells().size(), effect->presets().size());
    EXPECT_EQ(grid.currentIndex(), 0);
    grid.cells()[2]->selectedAction();
    // The effect's change reaches the grid through the main scheduler; until that has run, the
    // index is still the old one.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(grid.currentIndex(), 2);
    const QVariantMap values = effect->presets()[2]->values();
    EXPECT_DOUBLE_EQ(effect->parameterWithIdentifier("Luminance")->value(), values.value("Luminance").toDouble());
    for (auto* cell : grid.cells())
        EXPECT_EQ(cell->selectedView()->isVisibleTo(grid.view()), cell->index == 2);
    effect->parameterWithIdentifier("Color")->setValue(3);
    RVScheduler::main().runUntilIdle();
    // The marked preset follows from the parameters' values, not from the last click: one changed
    // by hand matches no preset, and resetting them matches the first again.
    EXPECT_EQ(grid.currentIndex(), RVEffectParametersPresetsViewController::kNotFound);
    effect->resetParams();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(grid.currentIndex(), 0);
    // Presets beyond the colour table repeat it.
    EXPECT_EQ(RVEffectParametersPresetsViewController::cellColor(6), RVEffectParametersPresetsViewController::cellColor(0));
}

TEST(FiltersCatalogSearch, NameMatchesComeBeforeDescriptionMatches)
{
    RVFiltersCatalogModel model;
    auto record = [](const char* id, const char* name, const char* description) {
        return QVariantMap{{"Identifier", id}, {"Name", name}, {"InfoDescription", description}};
    };
    // Two records hold the phrase "fine detail", A in its description and B in its name. C holds
    // both words, but apart, one in each text. D has neither.
    const QVariantList records{record("A", "Sharpen", "Brings out fine detail."), record("B", "Fine Detail", "Local contrast."),
                               record("C", "Detail", "Fine grain."), record("D", "Vignette", "Darkens corners.")};
    struct Case {
        const char* text;
        QStringList ids;
    };
    // Case and extra spaces do not count, and a search of nothing but spaces is the same as an
    // empty one: the full list. Every word has to be found in the same record, so "fine corners"
    // gives nothing: "corners" is only in D, which lacks "fine".
    const Case cases[] = {
        {"  fine   DETAIL ", {"A", "B", "C"}},   // phrase: A, B; then every word: C
        {"", {"A", "B", "C", "D"}},
        {"   ", {"A", "B", "C", "D"}},
        {"fine corners", {}},
        {"detail", {"A", "B", "C"}},
    };
    for (const Case& c : cases) {
        QStringList found;
        for (const QVariant& r : model.filteredArrayUsingSearchString(records, QString::fromUtf8(c.text)))
            found << r.toMap().value("Identifier").toString();
        EXPECT_EQ(found, c.ids) << c.text;
    }
}

TEST(FiltersCatalogLists, DuplicatesHiddenGroupsAndDevelop)
{
    RVFiltersCatalogModel model;
    auto rec = [](const char* id, const char* name) { return QVariantMap{{"Identifier", id}, {"Name", name}}; };
    // Two filters share the name "Exposure" under different identifiers, and the third group is
    // marked as hidden; the lists below treat both differently.
    model.setEffectsInfo({QVariantMap{{"Name", "Essential"}, {"AdjustmentLayers", QVariantList{rec("E1", "Exposure"), rec("D", "Develop")}}},
                          QVariantMap{{"Name", "Creative"}, {"AdjustmentLayers", QVariantList{rec("E2", "Exposure"), rec("G", "Glow")}}},
                          QVariantMap{{"Name", "Develop"}, {"HiddenForAddFiltersPanel", true},
                                      {"AdjustmentLayers", QVariantList{rec("X", "Hidden")}}}});
    // Has to run after the records are set and before the lists are read.
    model.validateCategories();
    QStringList names;
    for (const QVariant& r : model.allAdjLayers())
        names << r.toMap().value("Identifier").toString();
    // Sorted by name: Develop, Exposure, Glow. Of the two called Exposure only the first is kept,
    // and the hidden group's X is missing.
    EXPECT_EQ(names, (QStringList{"D", "E1", "G"}));
    const auto rows = model.rowsForCategory(RVFiltersCatalogModel::All, {});
    // The sections do keep both Exposure entries, since each group shows its own. Rows 0 to 2 are
    // Essential and 3 to 5 Creative, so row 3 is the second header; a header is told by its empty
    // record.
    ASSERT_EQ(rows.size(), 6);   // two sections: a header and two rows each
    EXPECT_FALSE(rows[0].record);
    EXPECT_EQ(rows[3].category, std::uint64_t(RVFiltersCatalogModel::Creative));
    EXPECT_EQ(model.rowsForCategory(RVFiltersCatalogModel::Develop, {}).size(), 1);
    EXPECT_FALSE(model.isKnownIdentifier("Nope"));
    EXPECT_TRUE(RVFiltersCatalogModel::categoryNameForId(42).isEmpty());
}

// Points the container at a temporary folder so that the lists are read and written there. The
// recents are cached for the whole process, so the cache is dropped before and after each test, or
// one test's list would turn up in the next.
class FiltersCatalogFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Set before the container is configured, so that the root is in place when its path is
        // worked out.
        qputenv("RV_CONTAINER_ROOT", root.path().toUtf8());
        RVSharedContainer::configureWithContainerIdentifier(QStringLiteral("catalogue.test"));
        RVFiltersCatalogModel::resetRecentsCache();
    }
    void TearDown() override { RVFiltersCatalogModel::resetRecentsCache(); }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        // QFile creates no folders, so the one in the path must exist already. A failed assertion
        // ends this helper only, not the test.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir root;
};

TEST_F(FiltersCatalogFiles, RecentsKeepFifteenNewestFirstWithoutDuplicates)
{
    QVariantList recents;
    // Sixteen entries are added to a list that holds fifteen, so "0", the oldest, falls out and
    // "15" down to "1" remain.
    for (int i = 0; i < 16; ++i)
        recents = RVFiltersCatalogModel::recentsByAdding(recents, RVFiltersCatalogModel::shortRecord(QString::number(i), "n"));
    ASSERT_EQ(recents.size(), 15);
    EXPECT_EQ(recents.first().toMap().value("Identifier").toString(), QStringLiteral("15"));
    EXPECT_EQ(recents.last().toMap().value("Identifier").toString(), QStringLiteral("1"));
    // An entry that is already there moves to the front instead of being added again, so no other
    // one is pushed out.
    recents = RVFiltersCatalogModel::recentsByAdding(recents, RVFiltersCatalogModel::shortRecord("7", "n"));
    EXPECT_EQ(recents.size(), 15);
    EXPECT_EQ(recents.first().toMap().value("Identifier").toString(), QStringLiteral("7"));
    EXPECT_EQ(std::count(recents.begin(), recents.end(), QVariant(RVFiltersCatalogModel::shortRecord("7", "n"))), 1);
    ASSERT_TRUE(RVFiltersCatalogModel::setRecentItems(recents));
    // Without this the list would come from memory; now it has to be read back from the file just
    // written.
    RVFiltersCatalogModel::resetRecentsCache();
    EXPECT_EQ(RVFiltersCatalogModel::getRecentItems(), recents);
}

TEST_F(FiltersCatalogFiles, BadFilesReadAsEmptyAndFailedWritesKeepTheDisk)
{
    const QString recentsPath = RVFiltersCatalogModel::plistPathForName("Recents");
    EXPECT_TRUE(recentsPath.endsWith("/Recents/Recents.plist"));
    writeBytes(recentsPath, QByteArray("\x8f\x01 not a list \xff\x00\x13", 16));
    // Contents that cannot be read as a list count as an empty one, not as an error the caller has
    // to handle.
    EXPECT_TRUE(RVFiltersCatalogModel::getRecentItems().isEmpty());
    // Entries of the wrong shape are dropped; a well-formed unknown one is kept for the list to show.
    const QString favoritesPath = RVFiltersCatalogModel::plistPathForName("Favorites");
    writeBytes(favoritesPath, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array>"
                              "<dict><key>Identifier</key><string>NoSuchFilter</string><key>Name</key><string>Ghost</string></dict>"
                              "<dict><key>Identifier</key><integer>3</integer></dict><string>x</string></array></plist>");
    const QVariantList favorites = RVFiltersCatalogModel::getFavoriteItems();
    // Of three entries one is left: the second has a number for its identifier and the third is
    // not a dictionary. Whether a filter of that name exists plays no part in reading.
    ASSERT_EQ(favorites.size(), 1);
    EXPECT_EQ(favorites.first().toMap().value("Identifier").toString(), QStringLiteral("NoSuchFilter"));
    // A folder where the file should be: the write fails and memory stays as on disk (empty).
    QFile::remove(recentsPath);
    // The folder also has something in it, so it can neither be opened as a file nor simply be
    // replaced by one.
    ASSERT_TRUE(QDir().mkpath(recentsPath + "/blocked"));
    RVFiltersCatalogModel::resetRecentsCache();
    EXPECT_FALSE(RVFiltersCatalogModel::setRecentItems({RVFiltersCatalogModel::shortRecord("A", "a")}));
    // Memory must not run ahead of the disk: after the failed write, the entry that could not be
    // saved is not shown either.
    EXPECT_TRUE(RVFiltersCatalogModel::getRecentItems().isEmpty());
}

class CatalogPanelTest : public EditorPanelTest {
protected:
    void SetUp() override
    {
        // The container is prepared before the base class sets up its document, so whatever that
        // reads already comes from the temporary folder.
        ASSERT_TRUE(root.isValid());
        qputenv("RV_CONTAINER_ROOT", root.path().toUtf8());
        RVSharedContainer::configureWithContainerIdentifier(QStringLiteral("catalogue.panel.test"));
        RVFiltersCatalogModel::resetRecentsCache();
        EditorPanelTest::SetUp();
    }
    QTemporaryDir root;
};

TEST_F(CatalogPanelTest, AddingAFilterRecordsItAndUnknownEntriesDoNothing)
{
    RVEffectSelectionController catalogue;
    catalogue.setMainModel(document);
    // The catalogue's view is built before a cell is asked for, as it would be on screen.
    catalogue.view();
    RVEffectSelectionCellController* cell = catalogue.effectSelectionCellControllForLayerIdentifier("ExposureAdjustmentLayer");
    cell->setItemName("Exposure");
    cell->addAdjustmentLayerAndClosePopover();
    // Adding the filter is finished on the main scheduler, so the sublayer is counted only after
    // it has run.
    RVScheduler::main().runUntilIdle();
    ASSERT_EQ(activeLayer()->subLayers().size(), 1);
    EXPECT_EQ(RVFiltersCatalogModel::getRecentItems().first().toMap().value("Identifier").toString(), QStringLiteral("ExposureAdjustmentLayer"));

    // A cell is made even for an identifier no filter has, as old favourites may contain one.
    // Using it must add neither a layer nor an entry to the recents, so both counts stay at 1.
    RVEffectSelectionCellController* ghost = catalogue.effectSelectionCellControllForLayerIdentifier("NoSuchFilter");
    ghost->addAdjustmentLayerAndClosePopover();
    EXPECT_EQ(activeLayer()->subLayers().size(), 1);
    EXPECT_EQ(RVFiltersCatalogModel::getRecentItems().size(), 1);
}

TEST_F(CatalogPanelTest, RowsMadeAgainLeaveNoWidgetsBehind)
{
    // A layer of any processor that changes its sublayers (as each look thumbnail's copy does
    // after every brush stroke) makes the rows again.
    RVEffectSelectionController catalogue;
    catalogue.setMainModel(document);
    QWidget* view = catalogue.view();
    auto widgets = [view] {
        // Widgets released with deleteLater() stay in the tree until this event is delivered. It
        // is forced here, or rows on their way out would be counted as left behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->findChildren<QWidget*>().size();
    };
    const qsizetype shown = widgets();
    ASSERT_FALSE(catalogue.visibleCells().isEmpty());
    // The sender is the test itself and no layer of the document, as the catalogue listens to
    // every sender. Five rounds would make even one forgotten widget per round show in the count.
    for (int i = 0; i < 5; ++i)
        RVNotificationCenter::defaultCenter().post(RVLayerDidChangeSublayersNotification, this);
    EXPECT_EQ(widgets(), shown);
}

TEST_F(CatalogPanelTest, TypingShowsResultsInAll)
{
    RVEffectSelectionController catalogue;
    catalogue.setMainModel(document);
    // Starts in another category, an empty one here, so that the switch to All can be seen and the
    // results cannot come from the list already on show.
    catalogue.selectFiltersCategory(RVFiltersCatalogModel::Favorites);
    catalogue.searchFieldController()->searchField()->setText("expo");
    EXPECT_EQ(catalogue.selectedFiltersCategory(), std::uint64_t(RVFiltersCatalogModel::All));
    ASSERT_FALSE(catalogue.visibleCells().isEmpty());
    EXPECT_EQ(catalogue.visibleCells().first()->layerIdentifier(), "ExposureAdjustmentLayer");
}

namespace {

TEST(FiltersCatalogTooltip, CentresOnTheRowAndEndsAtTheBottomEdge)
{
    struct Case {
        int view, rowTop, rowHeight, tooltip, top;
    };
    // The first: the row's middle is 100 + 13 = 113, less half the tooltip gives 73. The second
    // would start at 453 and end at 533, past 500, so it starts at 500 - 80 = 420. The third would
    // start at -27 and is held at 0.
    const Case cases[] = {
        {500, 100, 26, 80, 73},    // centred on the row
        {500, 480, 26, 80, 420},   // a low row: pulled up to end at the bottom edge
        {500, 0, 26, 80, 0},       // never above the top
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVFiltersCatalogTooltip::tooltipTop(c.view, c.rowTop, c.rowHeight, c.tooltip), c.top) << c.rowTop;
}

TEST_F(CatalogPanelTest, TheTooltipFollowsTheHighlightedRowAndItsButton)
{
    // The setting outlives a test, so an empty value clears it and the tooltip starts from its
    // default, which is on.
    RVUserDefaults::standard().setValue(RVFiltersCatalogTooltip::kEnabledKey, QVariant());
    RVEffectSelectionController catalogue;
    catalogue.setMainModel(document);
    // At the left edge of its window, as the main view places it.
    QWidget window;
    window.resize(900, 600);
    // The tooltip is placed in the window that holds the catalogue, so the view needs a real
    // parent with room beside it: 260 of 900 pixels are the catalogue's.
    catalogue.view()->setParent(&window);
    catalogue.view()->setGeometry(0, 40, 260, 500);
    window.show();
    catalogue.searchFieldController()->searchField()->setText("expo");
    QCoreApplication::processEvents();   // the new rows show once the layout has run
    ASSERT_FALSE(catalogue.visibleCells().isEmpty());
    QWidget* row = catalogue.visibleCells().first()->view();
    QWidget* tooltip = catalogue.tooltip()->tooltipContainer();
    // Stands in for the pointer entering and leaving. The handlers run before the call returns, so
    // the checks can follow directly.
    const auto send = [](QWidget* w, QEvent::Type type) {
        QEvent event(type);
        QCoreApplication::sendEvent(w, &event);
    };

    send(row, QEvent::Enter);
    EXPECT_TRUE(tooltip->isVisible());
    EXPECT_EQ(catalogue.tooltip()->tooltipTitleLabel()->text(), QStringLiteral("EXPOSURE"));
    EXPECT_EQ(catalogue.tooltip()->tooltipDescField()->text(), QStringLiteral("Brightens or darkens the whole image."));
    // Above them, the bundle's picture of the filter.
    const QLabel* picture = catalogue.tooltip()->tooltipImageView();
    EXPECT_TRUE(picture->isVisible());
    EXPECT_FALSE(picture->pixmap().isNull()) << "no picture of Exposure";
    // In the window, beside the catalogue over the canvas, and centred on the row.
    ASSERT_EQ(tooltip->window(), &window);
    // Both rectangles are turned into window coordinates, as the tooltip and the row have
    // different parents and could not be compared otherwise.
    const QRect shown(tooltip->mapTo(&window, QPoint()), tooltip->size());
    const QRect rowBox(row->mapTo(&window, QPoint()), row->size());
    EXPECT_TRUE(window.rect().contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_GE(shown.left(), catalogue.view()->geometry().right()) << "the tooltip covers the rows";
    // Centred on the row, unless that would lift it above the catalogue's top, where it then stays.
    const int catalogueTop = catalogue.view()->geometry().top();
    // The catalogue begins at 40, so a tooltip 200 high for a row with its middle at 120 would
    // start at 20 and is held at 40 instead.
    if (rowBox.center().y() - shown.height() / 2 > catalogueTop)
        EXPECT_NEAR(shown.center().y(), rowBox.center().y(), 1);
    else
        EXPECT_EQ(shown.top(), catalogueTop);
    send(row, QEvent::Leave);
    EXPECT_FALSE(tooltip->isVisible()) << "off the rows, no tooltip";

    send(row, QEvent::Enter);
    // Unticking the button inside the tooltip hides it at once and also stores the choice, so
    // coming back to the row must not show it again.
    catalogue.tooltip()->tooltipBtn()->setChecked(false);
    EXPECT_FALSE(tooltip->isVisible());
    EXPECT_FALSE(RVFiltersCatalogTooltip::tooltipsEnabled()) << "kept for the next start";
    send(row, QEvent::Leave);
    send(row, QEvent::Enter);
    EXPECT_FALSE(tooltip->isVisible());
    // Clears the stored choice, or tests that run later would start with tooltips turned off.
    RVUserDefaults::standard().setValue(RVFiltersCatalogTooltip::kEnabledKey, QVariant());
}

} // namespace
