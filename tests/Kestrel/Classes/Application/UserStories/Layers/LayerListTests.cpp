// The layer list's rows and selection, and the row's view model, on the real engine.
#include "Histogram/RVHistogramViewController.h"
#include "LayersTestSupport.h"

#include "RVLayerAmountViewController.h"
#include "RVLayerListViewController.h"
#include "RVLayerViewModel.h"

#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVImage.h"
#include "Service/Services/RVAppStateService.h"

namespace {
// Counts the callbacks, so a test can tell one notification from none or from two. The model holds
// it by plain pointer, so it has to be removed before it goes out of scope.
struct Recorder : RVLayerViewModelObservingProtocol {
    int layerChanges = 0, selections = 0, brushHovers = 0, stateHovers = 0, popovers = 0;
    void viewModelDidChangeLayer(RVLayerViewModel*) override { ++layerChanges; }
    void viewModelSelectedLayerDidChange(RVLayerViewModel*) override { ++selections; }
    void viewModelIsOverBrushButton(RVLayerViewModel*) override { ++brushHovers; }
    void viewModelIsOverLayerStateView(RVLayerViewModel*) override { ++stateHovers; }
    void viewModelNeedShowBrushToolPopover(RVLayerViewModel*, QWidget*) override { ++popovers; }
};
} // namespace

TEST_F(LayersTest, RowsShowTheTopLayerFirst)
{
    // The layers come back from the bottom up, above the initial layer, while the rows run from
    // the top down. Layer index i is therefore shown at row 19 - i: the initial layer at 19,
    // made[0] at 18, made[1] at 17.
    const RVLayerList made = addLayers(2);
    RVLayerListViewController list;
    list.setMainModel(document);
    for (int r = 0; r < RVLayerListViewController::kRowCount; ++r) {
        const RVLayerPtr shown = list.row(r)->layer();
        if (r < 17) {
            EXPECT_EQ(shown, nullptr) << r;
        }
    }
    EXPECT_EQ(list.row(17)->layer(), made[1]);
    EXPECT_EQ(list.row(18)->layer(), made[0]);
    EXPECT_EQ(list.row(19)->layer(), processor()->initialLayer());
    // The bottom row has no visibility or mask-tool button, and cannot be dragged.
    EXPECT_TRUE(list.row(19)->disableStateButton()->isHidden());
    EXPECT_TRUE(list.row(19)->brushButton()->isHidden());
    EXPECT_FALSE(list.isRowDraggable(19));
    EXPECT_TRUE(list.isRowDraggable(18));
    // An adjustment layer shows the settings mark, not a picture.
    EXPECT_FALSE(list.row(17)->settingsIcon()->isHidden());
    EXPECT_TRUE(list.row(17)->thumbnailView()->isHidden());
}

// A window closing takes the histogram's view first; a thumbnail arriving after that is ignored.
TEST_F(LayersTest, TheHistogramOutlivingItsViewIgnoresANewThumbnail)
{
    RVHistogramViewController histogram;
    histogram.setMainModel(document);
    // The view goes while its controller is still alive and still attached to the document, which
    // is the state this test is about.
    delete histogram.histogramView();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // There is nothing to compare afterwards: the test passes if the notification does not touch
    // the deleted view.
    document->setProcessedThumbnail(RVImage::make(picture));
}

TEST_F(LayersTest, ClicksAndKeysSelect)
{
    const RVLayerList made = addLayers(3);   // indexes 1..3
    RVLayerListViewController list;
    list.setMainModel(document);
    // Lets the steps below speak of layer indexes, as the selection does, while selectRow takes a
    // row. Index 0 is the initial layer.
    auto rowOf = [](int index) { return RVLayerListViewController::convertIndex(index); };

    processor()->setActiveLayer(made[0]);   // index 1
    // Shift selects everything from the active layer to the clicked one. The click is above the
    // active layer, so the active layer moves up to it.
    list.selectRow(rowOf(3), Qt::ShiftModifier);
    EXPECT_EQ(processor()->activeLayer(), made[2]);
    EXPECT_EQ(list.selectedLayerIdxs(), (QList<int>{1, 2, 3}));

    // A plain click leaves the list of indexes empty: the list holds a multiple selection only,
    // and a single selected layer is known just as the active one.
    list.selectRow(rowOf(1), Qt::NoModifier);
    EXPECT_TRUE(list.selectedLayerIdxs().isEmpty());
    EXPECT_EQ(processor()->activeLayer(), made[0]);

    processor()->setActiveLayer(made[2]);
    // The range is the same as before, but it was reached from its upper end, so the active layer
    // does not follow the click.
    list.selectRow(rowOf(1), Qt::ShiftModifier);   // below: the active layer stays
    EXPECT_EQ(processor()->activeLayer(), made[2]);
    EXPECT_EQ(list.selectedLayerIdxs(), (QList<int>{1, 2, 3}));

    // Control would normally toggle a row. The active layer is the exception, as the selection
    // must not lose it.
    list.selectRow(rowOf(3), Qt::ControlModifier);   // the active layer stays selected
    EXPECT_TRUE(list.selectedLayerIdxs().contains(3));

    list.selectRow(rowOf(3), Qt::NoModifier);
    list.extendSelection(true);   // Shift-Up at the top: nothing
    EXPECT_TRUE(list.selectedLayerIdxs().isEmpty());
    // The extension goes one layer down from the active layer 3, and the list now holds both ends:
    // 2 and 3.
    list.extendSelection(false);
    EXPECT_EQ(list.selectedLayerIdxs(), (QList<int>{2, 3}));

    processor()->setActiveLayer(processor()->initialLayer());
    list.selectRow(rowOf(0), Qt::NoModifier);
    list.extendSelection(false);  // Shift-Down at the bottom: nothing
    EXPECT_TRUE(list.selectedLayerIdxs().isEmpty());
}

// Masks and their overlay change no row: painting keeps the selection, a restored level rebuilds it.
TEST_F(LayersTest, AMaskChangeKeepsTheSelectedRowsWhileARestoredLevelRebuildsThem)
{
    const RVLayerList made = addLayers(3);
    RVLayerListViewController list;
    list.setMainModel(document);
    processor()->setActiveLayer(made[0]);
    list.selectRow(RVLayerListViewController::convertIndex(3), Qt::ShiftModifier);
    ASSERT_EQ(list.selectedLayerIdxs(), (QList<int>{1, 2, 3}));
    // These three changes go through the engine and may notify the list, yet none of them alters
    // which layers the rows show.
    made[1]->mask()->invert();
    made[1]->mask()->setEnabled(false);
    processor()->setShowMask(true);
    EXPECT_EQ(list.selectedLayerIdxs(), (QList<int>{1, 2, 3}));
    // This is the general notice that anything may have changed, as after a restored level. The
    // rows are built again, and the multiple selection goes with them.
    processor()->setNeedsDisplay();
    EXPECT_TRUE(list.selectedLayerIdxs().isEmpty());
}

TEST_F(LayersTest, DropsMoveOnlyBetweenLayers)
{
    const RVLayerList made = addLayers(2);
    RVLayerListViewController list;
    list.setMainModel(document);
    struct Case {
        int from, to;
        RVLayerList expected;
    };
    const RVLayerPtr base = processor()->initialLayer();
    // The cases share one document and run in order. The first four must leave the layers as they
    // were, so the one real move comes last. The expected lists run from the bottom up: dropping
    // row 18 on row 17 puts made[0] above made[1].
    const Case cases[] = {
        {18, 18, {base, made[0], made[1]}},   // onto itself
        {18, 5, {base, made[0], made[1]}},    // a row without a layer
        {19, 17, {base, made[0], made[1]}},   // the bottom layer
        {18, 19, {base, made[0], made[1]}},   // onto the bottom layer's place
        {18, 17, {base, made[1], made[0]}},
    };
    const int64_t level = undo()->currentLevelOfHistory();
    for (const Case& c : cases) {
        list.dropRow(c.from, c.to);
        EXPECT_EQ(processor()->layers(), c.expected) << c.from << " → " << c.to;
    }
    // The history is compared only after pending work is done. Five drops add a single level, so
    // the four refused ones have left no step behind.
    settle();
    // The list names no step: the engine's name for a new order.
    EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
    EXPECT_EQ(undo()->actionNameOfLevel(level + 1), QStringLiteral("Layer Order"));
}

TEST_F(LayersTest, ViewModelFlagsAndCallbacks)
{
    const RVLayerList made = addLayers(2);
    auto model = RVLayerViewModel::make(document, made[0]);
    Recorder recorder;
    model->addListener(&recorder);
    // The flags are false already, so setting them to false must not notify anyone. The sum is 0
    // only if all three counters are.
    model->setSelected(false);
    model->setIsOverBrushButton(false);
    model->setIsOverLayerStateView(false);
    EXPECT_EQ(recorder.selections + recorder.brushHovers + recorder.stateHovers, 0);
    model->setIsOverBrushButton(true);
    EXPECT_EQ(recorder.brushHovers, 1);
    EXPECT_FALSE(model->isSelected());
    processor()->setActiveLayer(made[0]);
    // isSelected() is also true for the active layer, while storedSelected() gives only the flag
    // set on the model itself, which is still false here.
    EXPECT_TRUE(model->isSelected());
    EXPECT_FALSE(model->storedSelected());
    // Without a layer no model is made, so callers have to expect a null pointer.
    EXPECT_EQ(RVLayerViewModel::make(document, nullptr), nullptr);

    // In the masking modes three clicks make the layer active, edited, then nothing is edited.
    processor()->setActiveLayer(made[1]);
    document->appState()->forceTransit(1);
    settle();
    ASSERT_TRUE(document->appState()->isCurrentMode({1}));
    // The same call does something different each time, depending on what the click before it
    // left: made[1] is active at first, so this one only moves the active layer.
    model->brushButtonClick(nullptr, false);
    EXPECT_EQ(processor()->activeLayer(), made[0]);
    model->brushButtonClick(nullptr, false);
    EXPECT_EQ(processor()->editedLayer(), made[0]);
    model->brushButtonClick(nullptr, false);
    EXPECT_EQ(processor()->editedLayer(), nullptr);

    document->appState()->forceTransit(2);
    settle();
    model->brushButtonClick(nullptr, true);   // Shift held on the mouse-up: nothing opens
    EXPECT_EQ(recorder.popovers, 0);
    model->brushButtonClick(nullptr, false);
    // The model does not open the popover itself. It asks its listeners to, so the count shows
    // that the click got through once Shift was released.
    EXPECT_EQ(recorder.popovers, 1);
    // The recorder was declared after the model and is destroyed before it, so without this the
    // model would be left with a pointer to a dead listener.
    model->removeListener(&recorder);
}

// The row's mask-tool button opens the mask-tool menu for its layer; choosing Brush makes that
// layer the active one and the one the brush paints, over an image that had no edited layer.
TEST_F(LayersTest, TheMaskButtonsMenuOffersTheMaskToolsForItsLayer)
{
    const RVLayerList made = addLayers(2);
    // The other layer is made active on purpose, so that the checks at the end prove that choosing
    // Brush changed both the active and the edited layer.
    processor()->setActiveLayer(made[1]);
    EXPECT_EQ(processor()->editedLayer(), nullptr) << "no mask tool at work";
    RVLayerListViewController list;
    list.setMainModel(document);
    RVLayerViewController* row = list.row(18);
    ASSERT_EQ(row->layer(), made[0]);
    // The request is sent to the row directly, as its view model would send it, so the test needs
    // neither a mouse nor a particular mode.
    row->viewModelNeedShowBrushToolPopover(row->viewModel().get(), row->brushButton());
    ASSERT_TRUE(row->brushTools());
    QStringList items;
    QAction* brush = nullptr;
    // Separators are actions too and have no text to compare. The Brush action is found by its
    // text and stays null if the menu lacks it, which the assertion below catches.
    for (QAction* a : row->brushTools()->menu()->actions())
        if (!a->isSeparator()) {
            items << a->text();
            if (a->text() == QStringLiteral("Brush"))
                brush = a;
        }
    EXPECT_EQ(items, (QStringList{QStringLiteral("Brush"), QStringLiteral("Radial Mask"), QStringLiteral("Gradient Mask"),
                                  QStringLiteral("Luminosity")}));
    row->brushTools()->menu()->hide();
    ASSERT_TRUE(brush);
    // An action can be triggered without its menu being open, so the menu is put away first.
    brush->trigger();
    settle();
    EXPECT_EQ(processor()->activeLayer(), made[0]);
    EXPECT_EQ(processor()->editedLayer(), made[0]);
    // The change of mode may still be under way after settling, so being on the way to mode 1
    // counts as well.
    EXPECT_TRUE(document->appState()->isCurrentMode({1}) || document->appState()->isToMode({1}));
}

TEST_F(LayersTest, RenamingInPlace)
{
    const RVLayerList made = addLayers(1);
    RVLayerListViewController list;
    list.setMainModel(document);
    RVLayerViewController* row = list.row(18);
    ASSERT_EQ(row->layer(), made[0]);
    row->startRenaming();
    // An empty name is refused: the layer keeps its old one, and the field has to show that name
    // again instead of staying blank.
    row->layerNameField()->setText(QString());
    row->endTextEditing();
    EXPECT_EQ(made[0]->name(), QStringLiteral("L1"));
    EXPECT_EQ(row->layerNameField()->text(), QStringLiteral("L1"));
    row->startRenaming();
    row->layerNameField()->setText(QStringLiteral("Sky"));
    row->endTextEditing();
    EXPECT_EQ(made[0]->name(), QStringLiteral("Sky"));
    // The base layer is not renamed in place.
    list.row(19)->startRenaming();
    EXPECT_TRUE(list.row(19)->layerNameField()->isReadOnly());
}

TEST_F(LayersTest, AmountSliders)
{
    const RVLayerList made = addLayers(2);
    // A layer keeps its amount from 0 to 1 and the slider shows it from 0 to 100, so 0.37 appears
    // as 37.
    made[0]->setAmount(0.37);
    RVLayerAmountViewController amount(made[0]);
    amount.view();
    EXPECT_DOUBLE_EQ(amount.sliderView()->value(), 37);
    // The value to return to is the amount the layer had when the controller received it, not a
    // fixed number. Later changes to the amount are not meant to move it.
    EXPECT_DOUBLE_EQ(amount.sliderView()->defaultValue(), 37);
    // Calls the slider's own callback with a new value, which is the way from the control to the
    // layer: 55 becomes 0.55.
    amount.sliderView()->sliderDidChangeValueBlock()(55);
    EXPECT_DOUBLE_EQ(made[0]->amount(), 0.55);
    // This is the opposite way: a change made on the layer has to reach the slider without anyone
    // touching it.
    made[0]->setAmount(0.2);   // elsewhere
    EXPECT_DOUBLE_EQ(amount.sliderView()->value(), 20);
    made[1]->setAmount(0.8);
    // A new layer brings its own value to return to, so both figures change to 80.
    amount.setLayer(made[1]);
    EXPECT_DOUBLE_EQ(amount.sliderView()->value(), 80);
    EXPECT_DOUBLE_EQ(amount.sliderView()->defaultValue(), 80);
    amount.setLayer(nullptr);
    // The controller has let go of made[1]. If it were still listening, the slider would show 10
    // instead of 0.
    made[1]->setAmount(0.1);
    EXPECT_DOUBLE_EQ(amount.sliderView()->value(), 0);

    made[0]->setEffectsAmount(0.3);
    RVLayerEffectsAmountViewController filters(made[0]);
    filters.view();
    EXPECT_DOUBLE_EQ(filters.sliderView()->value(), 30);
    // Here the value to return to is always full strength. It does not follow the 30 the layer
    // came with, unlike the slider above.
    EXPECT_DOUBLE_EQ(filters.sliderView()->defaultValue(), 100);
}
