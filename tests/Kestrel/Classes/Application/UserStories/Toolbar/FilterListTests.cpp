// The filter list: every filter of the active layer gets a row, refreshes are coalesced and come
// to the main thread, a drag reorders the engine's filters as one undo step, and in a mask mode a
// click on a row hands the mask to its filter.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"
#include "Controllers/RVAdjustListViewController/RVAdjustListViewController.h"
#include "Controllers/RVOutlineFooterViewController/RVOutlineFooterViewController.h"
#include "Controllers/RVFilterViewController/RVFilterViewController.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "Service/Services/RVAppStateService.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <thread>

namespace {

class FilterListTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        list = std::make_unique<RVAdjustListViewController>();
        list->setMainModel(document);
        settle();
    }
    void TearDown() override
    {
        // Destroys the list while the document it is bound to is still set up; the base teardown
        // has to come second.
        list.reset();
        PanelTest::TearDown();
    }
    // Moves the main scheduler on by half a second, enough for the list's delayed refreshes to
    // run.
    static void settle() { RVScheduler::main().advance(0.5); }
    // The filters the shown rows point at, top to bottom.
    RVLayerList shownFilters() const
    {
        RVLayerList layers;
        // Follows each row to the layer it is bound to, so comparisons catch a row in the wrong
        // place or on the wrong filter. A visible row without a model would break this chain.
        for (RVFilterViewController* row : list->visibleRows())
            layers << row->viewModel()->model()->layer();
        return layers;
    }
    std::unique_ptr<RVAdjustListViewController> list;
};

TEST_F(FilterListTest, AHiddenFilterKeepsItsPlaceButItsRowIsHidden)
{
    const RVLayerPtr a = addFilter();
    const RVLayerPtr b = addFilter(QStringLiteral("ContrastAdjustmentLayer"));
    const RVLayerPtr c = addFilter(QStringLiteral("SaturationAdjustmentLayer"));
    b->setHidden(true);
    settle();
    EXPECT_EQ(shownFilters(), (RVLayerList{a, c}));
    // filterRows() still counts the hidden filter, so index 1 stays b, while visibleRows() leaves
    // it out.
    EXPECT_EQ(list->filterRows()[1]->viewModel()->model()->layer(), b);
    EXPECT_EQ(list->filterRows()[1]->preferredHeight(), 0);
    // Shown again: the row follows the flag alone.
    b->setHidden(false);
    settle();
    EXPECT_EQ(shownFilters(), (RVLayerList{a, b, c}));
}

TEST_F(FilterListTest, SixtyFiltersAllHaveARow)
{
    const RVLayerPtr active = activeLayer();
    RVLayerList filters;
    // Keeps the sixty additions out of the undo history.
    document->runBlockWithoutHistoryRegistration([&] {
        for (int i = 0; i < 60; ++i)
            filters << addFilter();
    });
    settle();
    ASSERT_EQ(activeLayer()->subLayers().size(), 60);
    EXPECT_EQ(shownFilters(), activeLayer()->subLayers());
    // Fewer again: the rows past the last filter show nothing.
    document->runBlockWithoutHistoryRegistration([&] {
        // Goes by the saved pointers, not by positions in the shrinking sublayer list: 0 to 57 are
        // removed, and 58 and 59 remain.
        for (int i = 0; i < 58; ++i)
            active->removeLayer(filters[i]);
    });
    settle();
    EXPECT_EQ(shownFilters(), (RVLayerList{filters[58], filters[59]}));
}

TEST_F(FilterListTest, TenSublayerChangesWithinFiftyMillisecondsGiveOneReconfiguration)
{
    addFilter();
    settle();
    // Counted after settling, so the refresh caused by addFilter() is not part of the difference.
    const int before = list->reconfigurationCount();
    for (int i = 0; i < 10; ++i) {
        RVNotificationCenter::defaultCenter().post(RVLayerDidChangeSublayersNotification, activeLayer().get());
        // Ten steps of 0.005 s make 0.05 s in all, and the posts in that span have to merge into
        // one refresh.
        RVScheduler::main().advance(0.005);
    }
    settle();
    EXPECT_EQ(list->reconfigurationCount(), before + 1);
}

TEST_F(FilterListTest, AChangePostedOnAnotherThreadIsHandledLaterOnTheMainThread)
{
    addFilter();
    settle();
    const int before = list->reconfigurationCount();
    // Taken before the thread starts, so the worker only passes a pointer on and never reads the
    // document.
    const void* sender = activeLayer().get();
    std::thread worker([sender] {
        RVNotificationCenter::defaultCenter().post(RVLayerDidChangeSublayersNotification, sender);
    });
    worker.join();   // returns at once: nothing waits for the main thread
    // The main scheduler has not advanced since the post, so a higher count here would mean the
    // change was handled on the worker thread.
    EXPECT_EQ(list->reconfigurationCount(), before);
    settle();
    EXPECT_EQ(list->reconfigurationCount(), before + 1);
}

TEST_F(FilterListTest, ADropReordersTheEngineFiltersAsOneUndoStep)
{
    const RVLayerPtr a = addFilter();
    const RVLayerPtr b = addFilter(QStringLiteral("ContrastAdjustmentLayer"));
    const RVLayerPtr c = addFilter(QStringLiteral("SaturationAdjustmentLayer"));
    settle();
    // Indexes count list rows, so a workspace row on top shifts the filters by one: the drop below
    // goes from 3 to 1 with it, and from 2 to 0 without.
    const int ws = RVAdjustListViewController::workspacesExist() ? 1 : 0;
    const auto history = document->historyManager();
    const int64_t level = history->currentLevelOfHistory();

    ASSERT_TRUE(list->didDropItemFromIndex(ws + 2, ws + 0));
    // Checked before settling: the engine's order changes within the drop itself, and the rows
    // follow later.
    EXPECT_EQ(activeLayer()->subLayers(), (RVLayerList{c, a, b}));
    settle();
    EXPECT_EQ(shownFilters(), (RVLayerList{c, a, b}));
    EXPECT_EQ(history->currentLevelOfHistory(), level + 1);

    history->undo();
    settle();
    EXPECT_EQ(activeLayer()->subLayers(), (RVLayerList{a, b, c}));
    EXPECT_EQ(shownFilters(), (RVLayerList{a, b, c}));

    // Onto the workspace row or past the last filter: nothing moves.
    EXPECT_FALSE(list->didDropItemFromIndex(ws + 1, 0));
    // Three filters take rows ws + 0 to ws + 2, so ws + 3 is the first index past them.
    EXPECT_FALSE(list->didDropItemFromIndex(ws + 0, ws + 3));
    EXPECT_EQ(activeLayer()->subLayers(), (RVLayerList{a, b, c}));
}

TEST_F(FilterListTest, TheDevelopFilterCannotBeDragged)
{
    addFilter(QStringLiteral("DevelopAdjustmentLayer"));
    addFilter();
    settle();
    const int ws = RVAdjustListViewController::workspacesExist() ? 1 : 0;
    EXPECT_FALSE(list->isItemDragable(ws + 0));
    EXPECT_TRUE(list->isItemDragable(ws + 1));
    EXPECT_FALSE(list->isItemDragable(ws + 2)) << "a row without a filter";
}

TEST_F(FilterListTest, InAMaskModeAClickedRowTakesTheMaskAndTheFooterLeavesTheTool)
{
    const RVLayerPtr a = addFilter();
    const RVLayerPtr b = addFilter(QStringLiteral("ContrastAdjustmentLayer"));
    settle();
    const auto state = document->appState();
    // Sends a press with no release, so the row has to react to the press itself; the button under
    // it never completes a click.
    const auto press = [](QWidget* widget) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    struct Case {
        RVMode mode;
        bool maskMode;
    };
    for (const Case& c : {Case{RVModeHand, false}, Case{RVModeBrush, true}, Case{RVModeGradient, true},
                          Case{RVModeRadial, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        state->forceTransit(c.mode);
        // Set after the mode change, so each case starts with the mask on a, whatever the
        // transition or the previous case left.
        processor()->setEditedLayer(a);
        // Anywhere in the second row: here its enable button.
        press(list->filterRows()[1]->headerController()->enableButton());
        EXPECT_EQ(processor()->editedLayer(), c.maskMode ? b : a);
        press(list->footerController()->view());
        settle();
        EXPECT_EQ(processor()->editedLayer(), c.maskMode ? nullptr : a);
        // In brush mode the edited layer goes from a to b and then to none, and the mode ends as
        // hand. In hand mode both presses leave a and the mode alone. The casts give both branches
        // one type.
        EXPECT_EQ(state->currentMode(), c.maskMode ? std::uint64_t(RVModeHand) : std::uint64_t(c.mode));
    }
}

} // namespace
