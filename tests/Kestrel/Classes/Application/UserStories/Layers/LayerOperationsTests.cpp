// The layer operations of the document's menu controller and the header, on the real engine.
#include "LayersTestSupport.h"

#include "RVLayerListViewController.h"
#include "RVLayersListHeaderController.h"

#include "Service/Services/RVAppStateService.h"

#include "Service/Protocols/RVAppStateNotifications.h"

#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"

#include <QMenu>

namespace {
// Matches the visible title exactly and looks only at the menu's own entries, not inside submenus.
// A missing title gives nullptr, so callers check the result before triggering it.
QAction* actionNamed(QMenu* menu, const QString& title)
{
    for (QAction* a : menu->actions())
        if (a->text() == title)
            return a;
    return nullptr;
}
} // namespace

// Two layers over the base give base, L1, L2, with L1 active at index 1. The new layer must land
// at index 2 and push L2 to index 3; appending it at the top would leave L2 at index 2 and fail.
TEST_F(LayersTest, AdjustmentLayerGoesDirectlyAboveTheActiveOne)
{
    const RVLayerList made = addLayers(2);
    processor()->setActiveLayer(made[0]);
    // Read after the stack is built and the active layer chosen, so that the level + 1 below
    // counts the menu command alone.
    const int64_t level = undo()->currentLevelOfHistory();
    menus()->addAdjustmentLayer(false);
    settle();
    const RVLayerList layers = processor()->layers();
    ASSERT_EQ(layers.size(), 4);
    EXPECT_EQ(layers[2], processor()->activeLayer());
    EXPECT_EQ(layers[3], made[1]);
    EXPECT_FALSE(layers[2]->hasPixelContent());
    EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
    EXPECT_EQ(undo()->actionNameOfLevel(level + 1), QStringLiteral("New Adjustment Layer"));
    EXPECT_EQ(processor()->editedLayer(), nullptr) << "no mask tool at work: none is edited";

    // While the brush paints, the added layer is the one it paints.
    document->appState()->forceTransit(1);
    settle();
    // The layer added above sits at index 2 and becomes the edited one. The next addition goes to
    // index 3, and the edited layer must move along with the active one instead of staying at
    // index 2.
    processor()->setEditedLayer(processor()->activeLayer());
    menus()->addAdjustmentLayer(false);
    settle();
    EXPECT_EQ(processor()->layers().size(), 5);
    EXPECT_EQ(processor()->editedLayer(), processor()->activeLayer());
    EXPECT_EQ(processor()->layers().indexOf(processor()->activeLayer()), 3);
}

// With true as its argument, onAddLayer adds the layer in the same call: the base plus one makes
// 2. The button must not be left checked afterwards.
TEST_F(LayersTest, OptionClickOnTheAddButtonAddsAtOnce)
{
    RVLayersListHeaderController header;
    header.setMainModel(document);
    header.onAddLayer(true);
    settle();
    EXPECT_EQ(processor()->layers().size(), 2);
    EXPECT_FALSE(header.addLayerButton()->isChecked());
}

// Each case rebuilds the stack on the same document, deletes through the list controller and then
// checks three things: how many layers are left, that the bottom one is still the same object, and
// that a real deletion took one history step.
TEST_F(LayersTest, TheBaseLayerIsNeverDeleted)
{
    struct Case {
        const char* name;
        int extraLayers;
        int active;            // layer index
        QList<int> selection;  // empty: none
        // Counts the base layer too, so 1 is the smallest value possible here.
        int remaining;
    };
    // In the first row four layers have indexes 0 to 3. Selecting 0, 1 and 2 deletes only 1 and 2,
    // which leaves the base and L3, so 2 remain. In the last two rows the base is the only target,
    // so both layers stay.
    const Case cases[] = {
        {"range down to the bottom row", 3, 2, {0, 1, 2}, 2},
        {"every layer selected", 2, 2, {0, 1, 2}, 1},
        {"base active, nothing selected", 1, 0, {}, 2},
        {"only the base selected", 1, 1, {0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, down to the base. mid(1) builds a new list, so
        // removing layers from the processor does not disturb the loop.
        for (const RVLayerPtr& l : processor()->layers().mid(1))
            processor()->removeLayer(l);
        addLayers(c.extraLayers);
        const RVLayerPtr base = processor()->layers().first();
        processor()->setActiveLayer(processor()->layers()[c.active]);
        RVLayerListViewController list;
        list.setMainModel(document);
        list.setSelectedLayerIdxs(c.selection);
        // Taken after the reset and the new layers, so only the deletion can account for a further
        // step.
        const int64_t level = undo()->currentLevelOfHistory();
        list.removeSelectedLayers();
        settle();
        EXPECT_EQ(processor()->layers().size(), c.remaining);
        EXPECT_EQ(processor()->layers().first(), base);
        // Holds only when something was deleted: 2 < 4 and 1 < 3 in the first two rows. In the
        // other two 2 < 2 is false, and the history is not checked.
        if (processor()->layers().size() < c.extraLayers + 1) {
            EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);   // one step for all of them
        }
    }
}

TEST_F(LayersTest, ShiftClickOnTheBottomRowThenDeleteIsOneStep)
{
    const RVLayerList made = addLayers(3);   // base, L1, L2, L3
    processor()->setActiveLayer(made[1]);    // layer index 2
    RVLayerListViewController list;
    list.setMainModel(document);
    // The active layer, index 2, is the fixed end of the range. convertIndex turns layer index 0
    // into its list row, and Shift extends the selection over 0, 1 and 2.
    list.selectRow(RVLayerListViewController::convertIndex(0), Qt::ShiftModifier);
    EXPECT_EQ(list.selectedLayerIdxs(), (QList<int>{0, 1, 2}));
    const int64_t level = undo()->currentLevelOfHistory();
    list.removeSelectedLayers();
    settle();
    // The selection includes the base, which is kept, so 4 - 2 = 2 layers remain and L3 moves down
    // from index 3 to index 1.
    ASSERT_EQ(processor()->layers().size(), 2);
    EXPECT_EQ(processor()->layers()[1], made[2]);
    EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
    EXPECT_EQ(undo()->actionNameOfLevel(level + 1), QStringLiteral("Layers Deleted"));
    // One undo has to bring back both deleted layers. Had each deletion been its own step, only
    // three layers would be here.
    undo()->undo();
    settle();
    EXPECT_EQ(processor()->layers().size(), 4);
}

// Runs the three merge modes on the same stack of base, L1, L2 and a hidden L3. They differ in
// which layers survive, but share the step name and the single history step.
TEST_F(LayersTest, EveryMergeIsOneStepNewStampedLayer)
{
    struct Case {
        int64_t leaveState;
        const char* merge;
        int remaining;
    };
    // Of four layers, merging the visible ones turns base, L1 and L2 into one and keeps L3, which
    // makes 2. Merging all gives 1. Stamping keeps all four and adds the result, which makes 5.
    const Case cases[] = {
        {RVMergeLeaveStateVisible, "visible layers", 2},   // the hidden top layer stays
        {RVMergeLeaveStateAll, "all layers", 1},
        {RVMergeLeaveStateStamped, "stamped layer", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.merge);
        for (const RVLayerPtr& l : processor()->layers().mid(1))
            processor()->removeLayer(l);
        const RVLayerList made = addLayers(3);
        // Without a hidden layer, merging the visible layers and merging all would give the same
        // count, and the first two cases could not be told apart.
        made[2]->setEnabled(false);
        processor()->setActiveLayer(made[2]);
        settle();
        const int64_t level = undo()->currentLevelOfHistory();
        menus()->mergeLayersWithLeaveState(c.leaveState);
        settle();
        EXPECT_EQ(processor()->layers().size(), c.remaining);
        EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
        EXPECT_EQ(undo()->actionNameOfLevel(level + 1), QStringLiteral("New Stamped Layer"));
        // A single undo must restore the base and the three added layers in every mode, including
        // the one where the merge added a layer and removed none.
        undo()->undo();
        settle();
        EXPECT_EQ(processor()->layers().size(), 4);
    }
}

// Renders the picture before and after merging everything and compares one pixel. The exposure
// filter inside L1 gives the merge an adjustment to bake in; if it were dropped, the two pixels
// would differ.
TEST_F(LayersTest, MergedLayerKeepsThePicture)
{
    const RVLayerList made = addLayers(1);
    RVLayerPtr exposure = processor()->effectsProvider().makeAdjustmentLayerWithIdentifier(
        QStringLiteral("ExposureAdjustmentLayer"), made[0].get());
    made[0]->insertLayer(exposure, 0);
    exposure->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"))->setValue(1.0);
    settle();
    QImage before, after;
    processor()->processLowResAndClampResultWithCompletionHandler([&](const RVRenderResult& r) { before = r.image->CGImage(); });
    // The handler writes into a local by reference and may run only once the queues are drained.
    // Settling here also makes sure the first picture is rendered before the merge changes the
    // stack.
    settle();
    menus()->mergeLayersWithLeaveState(RVMergeLeaveStateAll);
    settle();
    ASSERT_EQ(processor()->layers().size(), 1);
    processor()->processLowResAndClampResultWithCompletionHandler([&](const RVRenderResult& r) { after = r.image->CGImage(); });
    settle();
    // pixelColor on a null image returns an invalid colour whose components read 0, so two failed
    // renders would otherwise compare as equal.
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    const QColor a = before.pixelColor(10, 10), b = after.pixelColor(10, 10);
    // Up to 3 steps of the 8-bit range are allowed per channel, since the merged picture need not
    // match the live render bit for bit.
    EXPECT_NEAR(a.red(), b.red(), 3);
    EXPECT_NEAR(a.green(), b.green(), 3);
    EXPECT_NEAR(a.blue(), b.blue(), 3);
}

// Feeds one usable and two refused files through the same menu command. A refused file must leave
// the layers, the active layer and the history as they were and show the expected alert first.
TEST_F(LayersTest, ImageLayerFromAFile)
{
    struct Case {
        const char* name;
        // A function instead of a path, so that each file is written only when its case runs, into
        // the directory of the running test.
        std::function<QString(LayersTest&)> file;
        bool added;
        QString alert;   // empty: none
    };
    const Case cases[] = {
        {"a picture", [](LayersTest& t) { return t.writeImage(QStringLiteral("second.png"), {120, 80}); }, true, {}},
        {"a broken file", [](LayersTest& t) { return t.makeFile(QStringLiteral("broken.jpg"), QByteArray("\xff\xd8\xff not a jpeg", 15)); },
         false, QStringLiteral("The file \"broken.jpg\" could not be opened.")},
        {"a 40 x 40 picture", [](LayersTest& t) { return t.writeImage(QStringLiteral("small.png"), {40, 40}); }, false,
         QStringLiteral("Incorrect image size")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alerts gather in the fixture over the whole test; without clearing them, first()
        // would return the alert of an earlier case.
        shownAlerts.clear();
        for (const RVLayerPtr& l : processor()->layers().mid(1))
            processor()->removeLayer(l);
        addLayers(1);
        const RVLayerPtr active = processor()->activeLayer();
        const QString path = c.file(*this);
        RVLayerMenuController::setFileChooser([path] { return QUrl::fromLocalFile(path); });
        settle();
        const int64_t level = undo()->currentLevelOfHistory();
        // The current level alone would miss a step that was made and then undone. The number of
        // levels also shows a leftover step that could be redone.
        const int64_t levels = undo()->levelsOfHistory();
        menus()->addCustomTexture();
        settle();
        if (c.added) {
            // The base, L1 and the image layer make 3. The new one lies at index 2, directly above
            // L1, which was active.
            ASSERT_EQ(processor()->layers().size(), 3);
            EXPECT_EQ(processor()->layers()[2], processor()->activeLayer());
            EXPECT_TRUE(processor()->activeLayer()->hasPixelContent());
            EXPECT_EQ(processor()->activeLayer()->name(), QStringLiteral("second.png"));
            EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
            EXPECT_EQ(undo()->actionNameOfLevel(level + 1), QStringLiteral("New Image Layer: second.png"));
            EXPECT_TRUE(shownAlerts.isEmpty());
        } else {
            EXPECT_EQ(processor()->layers().size(), 2);
            EXPECT_EQ(processor()->activeLayer()->layerUUID(), active->layerUUID());
            EXPECT_EQ(undo()->currentLevelOfHistory(), level);
            EXPECT_EQ(undo()->levelsOfHistory(), levels);
            // Stops the test here if no alert came, because first() must not be called on an empty
            // list. The presenter stores the message before its further text, so the first entry
            // is the message.
            ASSERT_FALSE(shownAlerts.isEmpty());
            EXPECT_EQ(shownAlerts.first(), c.alert);
        }
    }
}

TEST_F(LayersTest, CancelledFilePanelChangesNothing)
{
    // An empty URL stands for a panel closed without a choice. The command must then return
    // without a new layer or a history step.
    RVLayerMenuController::setFileChooser([] { return QUrl(); });
    const int64_t levels = undo()->levelsOfHistory();
    menus()->addCustomTexture();
    settle();
    EXPECT_EQ(processor()->layers().size(), 1);
    EXPECT_EQ(undo()->levelsOfHistory(), levels);
}

// Hovering an entry previews its mode on the layer, and closing the menu without a choice takes
// the preview back. The second half picks an entry and expects exactly one step, however many
// modes were hovered before.
TEST_F(LayersTest, BlendPreviewRollsBackWithoutAChoice)
{
    const RVLayerList made = addLayers(1);
    RVLayersListHeaderController header;
    header.setMainModel(document);
    const int64_t level = undo()->currentLevelOfHistory();
    const int64_t levels = undo()->levelsOfHistory();

    QMenu* menu = header.blendModeMenu();
    ASSERT_NE(menu, nullptr);
    // The menu is never opened on screen, so the test sends its show and hide signals itself,
    // around the hovers as a real menu would.
    emit menu->aboutToShow();
    QAction* multiply = actionNamed(menu, RVBlendMode::nameForBlendMode(RVBlendModeType::Multiply));
    QAction* screen = actionNamed(menu, RVBlendMode::nameForBlendMode(RVBlendModeType::Screen));
    ASSERT_TRUE(multiply && screen);
    // Two hovers in a row: the second preview must replace the first, on the layer as well as in
    // the button's text.
    screen->hover();
    multiply->hover();
    EXPECT_EQ(made[0]->blendMode(), RVBlendModeType::Multiply);
    EXPECT_EQ(header.blendModeButton()->text(), multiply->text());
    emit menu->aboutToHide();
    settle();
    EXPECT_EQ(made[0]->blendMode(), RVBlendModeType::Normal);
    EXPECT_EQ(header.blendModeButton()->text(), RVBlendMode::nameForBlendMode(RVBlendModeType::Normal));
    // Neither number may move, so the previews leave no step behind, not even one that was undone
    // and could be redone.
    EXPECT_EQ(undo()->currentLevelOfHistory(), level);
    EXPECT_EQ(undo()->levelsOfHistory(), levels);

    // Choosing leaves one step.
    emit menu->aboutToShow();
    screen->hover();
    multiply->hover();
    emit menu->aboutToHide();   // the menu hides before the choice arrives
    // There is no settle between the hide and the trigger. Once the queues have run, a menu closed
    // without a choice has rolled its preview back, as the first half shows, so the choice has to
    // arrive before that.
    multiply->trigger();
    settle();
    EXPECT_EQ(made[0]->blendMode(), RVBlendModeType::Multiply);
    EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
    EXPECT_EQ(undo()->actionNameOfLevel(level + 1), QStringLiteral("Blend Mode"));
    EXPECT_TRUE(multiply->isChecked());
    // The menu belongs to the caller, who has to delete it.
    delete menu;
}

TEST_F(LayersTest, OpacityControl)
{
    const RVLayerList made = addLayers(1);
    RVLayersListHeaderController header;
    header.setMainModel(document);
    header.setOpacity(0.5);
    EXPECT_DOUBLE_EQ(made[0]->amount(), 0.5);
    EXPECT_EQ(header.opacityButton()->text(), QStringLiteral("50%"));
    // The title shows whole percents: 0.754 is 75.4 % and reads 75%.
    EXPECT_EQ(RVLayersListHeaderController::opacityTitle(0.754), QStringLiteral("75%"));
    // The layer is changed directly, not through the header. The button has to follow without a
    // settle, so the header must react to the layer's change at once.
    made[0]->setAmount(0.25);   // changed elsewhere
    EXPECT_EQ(header.opacityButton()->text(), QStringLiteral("25%"));

    processor()->setActiveLayer(processor()->initialLayer());
    EXPECT_FALSE(header.opacityButton()->isEnabled());
    EXPECT_FALSE(header.deleteLayerButton()->isEnabled());
    EXPECT_FALSE(header.blendModeButton()->isEnabled());
    EXPECT_TRUE(header.opacityLabel()->styleSheet().contains(QStringLiteral("#606060")));
    // With the base layer active the call must have no effect: its amount stays at 1.0 even when
    // the header is asked for 0.1.
    header.setOpacity(0.1);
    EXPECT_DOUBLE_EQ(processor()->initialLayer()->amount(), 1.0);
}

TEST_F(LayersTest, OperationsWithoutAProcessorOrLayerDoNothing)
{
    // An empty weak pointer gives a controller that has no document to reach. Each command below
    // must return quietly, and validate must answer false.
    auto controller = std::make_shared<RVLayerMenuController>(std::weak_ptr<RVDocument>());
    controller->addAdjustmentLayer(false);
    controller->mergeLayersWithLeaveState(RVMergeLeaveStateAll);
    controller->deleteLayer(nullptr);
    controller->duplicateLayer(nullptr);
    controller->showHideLayer(nullptr);
    controller->addOriginalImageLayer();
    EXPECT_FALSE(controller->validate(RVLayerMenuController::Operation::MergeAll, nullptr));
    EXPECT_FALSE(controller->validate(RVLayerMenuController::Operation::DeleteLayer, nullptr));
    // Whether a menu comes back for a null layer is left open here: deleting a null pointer is
    // allowed. An unknown menu type such as 5 must give nullptr.
    delete controller->contextMenuForLayer(nullptr, RVLayerMenuController::MenuTypeContext);
    EXPECT_EQ(controller->contextMenuForLayer(nullptr, 5), nullptr);
    menus()->deleteLayer(processor()->initialLayer());
    EXPECT_EQ(processor()->layers().size(), 1);
}

TEST_F(LayersTest, MenusOfOneAndSeveralLayers)
{
    const RVLayerList made = addLayers(2);
    QMenu* one = menus()->contextMenuForLayers({made[0]});
    QMenu* main = menus()->menuForLayer(made[0]);
    QMenu* several = menus()->contextMenuForLayers({made[0], made[1]});
    // Leaves separators out, so the comparisons below cover only the commands and their order.
    auto titles = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            if (!a->isSeparator())
                out << a->text();
        return out;
    };
    EXPECT_FALSE(titles(one).contains(QStringLiteral("Reset All Filters")));
    EXPECT_TRUE(titles(main).contains(QStringLiteral("Reset All Filters")));
    EXPECT_TRUE(titles(one).contains(QStringLiteral("Hide Layer")));
    EXPECT_EQ(titles(several), (QStringList{QStringLiteral("Merge All Layers"), QStringLiteral("Merge All Visible Layers"),
                                           QStringLiteral("Delete Layers")}));
    made[0]->setEnabled(false);
    EXPECT_EQ(RVLayerMenuController::showHideTitle(made[0]), QStringLiteral("Show Layer"));
    // On the base layer the per-layer items are off.
    QMenu* base = menus()->contextMenuForLayers({processor()->initialLayer()});
    // The entries are picked by object name, which unlike the title does not switch between Hide
    // Layer and Show Layer.
    for (QAction* a : base->actions())
        if (a->objectName() == QStringLiteral("showHideLayer:") || a->objectName() == QStringLiteral("deleteLayer:")
            || a->objectName() == QStringLiteral("blend")) {
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        }
    for (QMenu* m : {one, main, several, base})
        delete m;
}

TEST_F(LayersTest, DuplicateIsACopyDirectlyAbove)
{
    const RVLayerList made = addLayers(2);
    // Both values differ from a new layer's full amount and Normal mode, so a duplicate that
    // copied nothing would be noticed.
    made[0]->setAmount(0.4);
    made[0]->setBlendMode(RVBlendModeType::Screen);
    menus()->duplicateLayer(made[0]);
    settle();
    const RVLayerList layers = processor()->layers();
    ASSERT_EQ(layers.size(), 4);
    // The order is now base, L1, the copy, L2, which puts the copy at index 2.
    const RVLayerPtr copy = layers[2];
    EXPECT_EQ(copy, processor()->activeLayer());
    EXPECT_NE(copy->layerUUID(), made[0]->layerUUID());
    EXPECT_DOUBLE_EQ(copy->amount(), 0.4);
    EXPECT_EQ(copy->blendMode(), RVBlendModeType::Screen);
    EXPECT_EQ(copy->name(), QStringLiteral("L1 copy"));
    EXPECT_FALSE(processor()->canDuplicateLayer(processor()->initialLayer()));
    // L1 is taken, so the number is appended and gives "L1 2". No layer is called Fresh, so that
    // name comes back unchanged.
    EXPECT_EQ(processor()->incrementedLayerName(QStringLiteral("L1"), 2), QStringLiteral("L1 2"));
    EXPECT_EQ(processor()->incrementedLayerName(QStringLiteral("Fresh"), 2), QStringLiteral("Fresh"));
}

TEST_F(LayersTest, DeleteLayersOfTheSeveralLayersMenuIsOneUnnamedStep)
{
    const RVLayerList made = addLayers(3);
    // L1 and L3 are not neighbours, so the command must delete exactly the given layers and not
    // the range between them: the base and L2 remain.
    QMenu* several = menus()->contextMenuForLayers({made[0], made[2]});
    const int64_t level = undo()->currentLevelOfHistory();
    QAction* remove = actionNamed(several, QStringLiteral("Delete Layers"));
    ASSERT_NE(remove, nullptr);
    remove->trigger();
    settle();
    EXPECT_EQ(processor()->layers(), (RVLayerList{processor()->initialLayer(), made[1]}));
    EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
    EXPECT_EQ(undo()->actionNameOfLevel(level + 1), QStringLiteral("Layers")) << "the engine's name, no name of the menu's";
    delete several;
}

TEST_F(LayersTest, LayerMenusOfferTheDocumentsMaskCommandsImageMappingAndTheLook)
{
    const RVLayerList made = addLayers(1);
    const QString path = writeImage(QStringLiteral("square.png"), {400, 400});
    RVLayerMenuController::setFileChooser([path] { return QUrl::fromLocalFile(path); });
    menus()->addCustomTexture();
    settle();
    const RVLayerPtr image = processor()->activeLayer();
    ASSERT_TRUE(image && image->hasPixelContent());
    auto submenu = [](QMenu* menu, const QString& name) {
        for (QAction* a : menu->actions())
            if (a->objectName() == name)
                return a->menu();
        // The cast gives both return statements the type QMenu*; a bare nullptr would have another
        // type, and the lambda would not compile.
        return static_cast<QMenu*>(nullptr);
    };
    auto titles = [](QMenu* m) {
        QStringList out;
        // A missing submenu gives an empty list, so the comparison fails with a readable message
        // instead of following a null pointer.
        for (QAction* a : m ? m->actions() : QList<QAction*>())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    };
    QMenu* context = menus()->contextMenuForLayer(image, RVLayerMenuController::MenuTypeContext);
    QMenu* plain = menus()->menuForLayer(image);
    QMenu* adjustment = menus()->contextMenuForLayer(made[0], RVLayerMenuController::MenuTypeContext);
    EXPECT_EQ(titles(submenu(context, QStringLiteral("mask"))),
              (QStringList{QStringLiteral("Fill Mask"), QStringLiteral("Invert Mask"), QStringLiteral("Clear Mask"), QStringLiteral("|"),
                           QStringLiteral("Copy Mask"), QStringLiteral("Paste Mask"), QStringLiteral("|"), QStringLiteral("Show Mask")}));
    EXPECT_EQ(titles(submenu(plain, QStringLiteral("mask"))),
              (QStringList{QStringLiteral("Fill Mask"), QStringLiteral("Copy Mask"), QStringLiteral("Paste Mask")}));
    EXPECT_EQ(titles(submenu(context, QStringLiteral("imageMapping"))),
              (QStringList{QStringLiteral("Fill"), QStringLiteral("Scale To Fit"), QStringLiteral("Fit")}));
    EXPECT_TRUE(submenu(context, QStringLiteral("imageMapping"))->menuAction()->isEnabled());
    EXPECT_FALSE(submenu(adjustment, QStringLiteral("imageMapping"))->menuAction()->isEnabled()) << "no picture to map";
    EXPECT_TRUE(titles(plain).contains(QStringLiteral("Save as Look...")));
    EXPECT_FALSE(titles(context).contains(QStringLiteral("Save as Look...")));

    // Copy and paste go through the document's commands.
    image->mask()->invert();   // hides the layer everywhere
    settle();
    ASSERT_TRUE(image->hasMask());
    actionNamed(submenu(context, QStringLiteral("mask")), QStringLiteral("Copy Mask"))->trigger();
    // Built after the copy, as trigger() does nothing on a disabled entry: the paste works only if
    // this menu offers it enabled.
    QMenu* other = menus()->contextMenuForLayer(made[0], RVLayerMenuController::MenuTypeContext);
    QAction* paste = actionNamed(submenu(other, QStringLiteral("mask")), QStringLiteral("Paste Mask"));
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    settle();
    EXPECT_TRUE(made[0]->hasMask());

    // Save as Look asks the looks panel for its name sheet, for this layer.
    processor()->setActiveLayer(made[0]);
    int sheets = 0;
    RVObserverRegistration asked = RVNotificationCenter::defaultCenter().observe(
        kRVToolbarCreateNewPresetNotification, nullptr, [&](const RVNotification&) { ++sheets; });
    image->insertLayer(processor()->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("ExposureAdjustmentLayer"),
                                                                                      image.get()),
                       0);
    // Built again because the menus above date from before the filter was inserted into the image
    // layer.
    QMenu* withFilter = menus()->menuForLayer(image);
    QAction* look = actionNamed(withFilter, QStringLiteral("Save as Look..."));
    ASSERT_TRUE(look && look->isEnabled());
    look->trigger();
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(processor()->activeLayer(), image);
    for (QMenu* m : {context, plain, adjustment, other, withFilter})
        delete m;
}

TEST_F(LayersTest, ImageMappingLaysAFilesPictureOverTheImage)
{
    // A square picture over the 3:2 test image: fill cuts its top and bottom, scale to fit
    // stretches it, fit leaves the image's sides showing.
    QImage square(300, 300, QImage::Format_RGB32);
    square.fill(QColor(20, 60, 220));
    // The band is 30 of 300 rows. Filling a 3:2 image shows 200 of the 300 rows and cuts 50 at the
    // top and 50 at the bottom, so the band disappears entirely. Stretching or fitting keeps it at
    // the top.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 300; ++x)
            square.setPixelColor(x, y, QColor(250, 250, 20));   // a yellow band along the top
    const QString path = dir.filePath(QStringLiteral("square.png"));
    ASSERT_TRUE(square.save(path));
    RVLayerMenuController::setFileChooser([path] { return QUrl::fromLocalFile(path); });
    menus()->addCustomTexture();
    settle();
    const RVLayerPtr image = processor()->activeLayer();
    RVPlacedLayerProtocol* placed = RVPlacedLayer(image);
    ASSERT_TRUE(placed && image->hasPixelContent());
    EXPECT_EQ(placed->textureScaleMode(), RVTextureScaleModeFill);
    const QSizeF size = processor()->imageSize();
    auto render = [&] {
        QImage picture;
        processor()->processLowResAndClampResultWithCompletionHandler([&](const RVRenderResult& r) { picture = r.image->CGImage(); });
        settle();
        return picture;
    };
    // The limits are wide, so that scaling and rendering may shift the colours somewhat while the
    // band (250, 250, 20) and the body (20, 60, 220) stay clearly apart.
    auto yellow = [](QColor c) { return c.red() > 150 && c.blue() < 130; };
    auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 100; };
    struct Case {
        int64_t mode;
        bool topIsYellow;   // the picture's top band reaches the image's top
        bool sidesShowBelow;
    };
    // The order matters. The layer starts in fill mode, so beginning with fit makes every row a
    // real change with its own step, and the undos at the end walk back from fill to scale to fit
    // and then to fit.
    const Case cases[] = {
        {RVTextureScaleModeFit, true, true},
        {RVTextureScaleModeScaleToFit, true, false},
        {RVTextureScaleModeFill, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const int64_t level = undo()->currentLevelOfHistory();
        menus()->selectTextureScaleMode(image, c.mode);
        settle();
        EXPECT_EQ(placed->textureScaleMode(), c.mode);
        EXPECT_EQ(placed->imageSize(), size) << "the content keeps the image's size";
        EXPECT_EQ(undo()->currentLevelOfHistory(), level + 1);
        EXPECT_TRUE(undo()->actionNameOfLevel(level + 1).endsWith(QStringLiteral("Image Mapping")));
        const QImage picture = render();
        ASSERT_FALSE(picture.isNull());
        const int midX = picture.width() / 2;
        // Samples near the top edge in the middle column, where the fitted square lies too. The
        // sides are sampled at x = 2, which a fitted square does not reach: it leaves a sixth of
        // the width free on each side.
        EXPECT_EQ(yellow(picture.pixelColor(midX, 2)), c.topIsYellow);
        EXPECT_TRUE(blue(picture.pixelColor(midX, picture.height() / 2)));
        EXPECT_EQ(!blue(picture.pixelColor(2, picture.height() / 2)), c.sidesShowBelow);
    }
    // Undo brings the fit back, and with it its placement.
    undo()->undo();
    settle();
    EXPECT_EQ(placed->textureScaleMode(), RVTextureScaleModeScaleToFit);
    undo()->undo();
    settle();
    EXPECT_EQ(placed->textureScaleMode(), RVTextureScaleModeFit);
    // A square fitted into a 3:2 image has to be scaled and placed, so an identity transform would
    // mean that undo restored the mode without its placement.
    EXPECT_FALSE(placed->affineTransform().isIdentity());
}
