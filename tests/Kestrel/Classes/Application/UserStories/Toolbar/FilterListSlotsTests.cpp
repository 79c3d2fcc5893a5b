// The filter list's footer (the active layer's filters amount) and its lens and transform slot.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustListViewController/RVAdjustListViewController.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"
#include "Controllers/RVLensTransformSlot/RVLensTransformSlot.h"
#include "Controllers/RVOutlineFooterViewController/RVOutlineFooterViewController.h"
#include "RVLayerAmountViewController.h"

#include "Application/Protocols/RVDocumentNotification.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVImageProcessorViewModel.h"
#include "RVServices/Views/RVSOutlineView.h"

#include <QScrollBar>

namespace {

TEST_F(PanelTest, FooterHoldsTheFiltersAmountOfTheActiveLayer)
{
    RVOutlineFooterViewController footer;
    footer.setMainModel(document);
    footer.view()->resize(300, RVOutlineFooterViewController::kPreferredHeight);
    footer.view()->show();
    ASSERT_TRUE(footer.amountViewController());
    EXPECT_EQ(footer.amountViewController()->layer(), activeLayer());
    // The footer shown, a slider made for a new layer shows in its middle at once.
    auto sliderInside = [&footer] {
        QWidget* slider = footer.amountViewController()->view();
        return slider->isVisible() && slider->parentWidget()->rect().contains(slider->geometry());
    };

    // A wrapper without an active layer: nothing shown.
    auto wrapper = std::make_shared<RVImageProcessorViewModel>();
    footer.setImageProcessorModel(wrapper);
    EXPECT_FALSE(footer.amountViewController() && footer.amountViewController()->view()->parent());
    // Its active layer changes: a slider bound to the new layer, showing its value.
    const RVLayerPtr other = addFilter();
    other->setEffectsAmount(0.4);
    wrapper->setActiveLayer(other);
    ASSERT_TRUE(footer.amountViewController());
    EXPECT_EQ(footer.amountViewController()->layer(), other);
    EXPECT_DOUBLE_EQ(footer.amountViewController()->sliderView()->value(), 40);
    EXPECT_TRUE(sliderInside()) << "at " << footer.amountViewController()->view()->x() << ","
                                << footer.amountViewController()->view()->y();
    // The document's own wrapper again once it says it has a new one.
    footer.setImageProcessorModel(nullptr);
    RVNotificationCenter::defaultCenter().post(RVDocumentNotification::didChangeImageProcessorWrapper(),
                                               document->notificationSender());
    EXPECT_EQ(footer.imageProcessorModel(), document->imageProcessorWrapper());
    EXPECT_EQ(footer.amountViewController()->layer(), activeLayer());
}

class FilterListSlotTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        list = std::make_unique<RVAdjustListViewController>();
        list->setMainModel(document);
        list->view()->resize(300, 800);
        settle();
        state = document->appStateService();
    }
    void TearDown() override
    {
        list.reset();
        PanelTest::TearDown();
    }
    static void settle() { RVScheduler::main().advance(0.5); }
    // Starts a transition and runs it to its end (slides included).
    void enter(std::uint64_t mode)
    {
        state->transitStartWithRelease(mode);
        for (int i = 0; i < 20 && state->currentMode() != mode; ++i)
            RVScheduler::main().advance(0.05);
    }
    RVLensTransformSlot* slot() { return list->lensTransformSlot(); }

    std::unique_ptr<RVAdjustListViewController> list;
    std::shared_ptr<RVAppStateService> state;
    RVLayerPtr develop;
};

TEST_F(FilterListSlotTest, FooterRowShowsOnlyWithVisibleFilters)
{
    RVSOutlineView* outline = list->outlineView();
    const int footer = list->numberOfChildrenOfItem(outline, {}) - 1;
    const QVariant item = list->child(outline, footer, {});
    EXPECT_EQ(list->heightOfRowByItem(outline, item, nullptr), 0);
    addFilter();
    settle();
    EXPECT_EQ(list->heightOfRowByItem(outline, item, nullptr), RVOutlineFooterViewController::kPreferredHeight);
    EXPECT_EQ(list->viewForItem(outline, item), list->footerController()->view());
    EXPECT_FALSE(list->canDragItem(outline, item));
}

TEST_F(FilterListSlotTest, LensModesSlideTheEditorInAndOut)
{
    develop = addFilter(QStringLiteral("DevelopAdjustmentLayer"));
    enter(RVModeHand);
    ASSERT_EQ(state->currentMode(), RVModeHand);
    EXPECT_FALSE(slot()->showLensController());
    EXPECT_EQ(slot()->constraintPriority(), 1);

    enter(RVModeFilterLensCorrection);
    EXPECT_EQ(state->currentMode(), RVModeFilterLensCorrection) << "the slide's hold was released";
    ASSERT_TRUE(slot()->showLensController());
    ASSERT_TRUE(slot()->lensCorrectionVC());
    // The editor is bound to the develop filter's first effect.
    auto* editor = qobject_cast<RVEffectViewController*>(slot()->lensCorrectionVC());
    ASSERT_TRUE(editor && editor->viewModel());
    EXPECT_EQ(editor->viewModel()->effect(), develop->effects().first());
    const int shown = slot()->slotHeight();
    EXPECT_GT(shown, 20);
    EXPECT_EQ(slot()->constraintPriority(), 999);
    ASSERT_TRUE(slot()->disableView());
    EXPECT_EQ(slot()->disableView()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(list->outlineView()->verticalScrollBar()->isEnabled());

    // Between the two lens modes nothing moves.
    enter(RVModeFilterTransform);
    EXPECT_TRUE(slot()->showLensController());
    EXPECT_EQ(slot()->slotHeight(), shown);

    // Another mode: a 0.2 s slide out, the rows free again.
    state->transitStartWithRelease(RVModeHand);
    RVScheduler::main().advance(0.1);
    EXPECT_NE(state->currentMode(), RVModeHand) << "held while the editor slides out";
    EXPECT_GT(slot()->slotHeight(), 0);
    RVScheduler::main().advance(0.3);
    EXPECT_EQ(state->currentMode(), RVModeHand);
    EXPECT_EQ(slot()->slotHeight(), 0);
    EXPECT_FALSE(slot()->disableView());
    EXPECT_TRUE(list->outlineView()->verticalScrollBar()->isEnabled());

    // Hiding what is hidden takes no hold.
    slot()->hideAdditionalFilterAnimated(true);
    EXPECT_EQ(state->transitCount(), 0);
}

} // namespace
