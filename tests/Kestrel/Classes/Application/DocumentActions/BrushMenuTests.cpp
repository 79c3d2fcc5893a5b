/*
 * Checks the brush and mask menus of a document against the settings and the mask they edit. The
 * fixture joins a real document and its app state to a mock processor with one layer and one mask,
 * so moving a slider or performing an item shows up in the brush settings or as a call on the mask
 * mock. Slider rows are reached by asking the widget action for its widget and driving the QSlider
 * inside. For the subbar menus the current mode decides which sliders appear, so it is set before
 * the menu is built.
 */
#include "Application/DocumentActions/RVDocumentBrushMenus.h"
#include "Application/DocumentActions/RVDocumentMaskCommands.h"
#include "Application/Document/Model/RVCorDocument.h"
#include "Common/Menus/RVMenuItemSlider.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "RVCoreMocks.h"

#include "RVFoundation/RVScheduler.h"

#include <QMenu>
#include <QSlider>

#include <gtest/gtest.h>

namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;

// The row's widget is requested with the given parent, as a menu would do, and the first QSlider
// below it is returned. A row without one gives null.
QSlider* rowSlider(RVASuperMenuWidgetItem* item, QWidget* parent)
{
    return item->widgetAction()->requestWidget(parent)->findChild<QSlider*>();
}

// Flattens a menu for comparison: a separator becomes "-", a widget row gives the title of its
// slider action, any other item its own title. The static_cast holds only while each widget row in
// a tested menu is a slider.
QStringList titles(const RVSuperMenu& menu)
{
    QStringList list;
    for (const RVSuperMenuItem* item : menu.itemArray())
        list << (item->isSeparatorItem() ? QStringLiteral("-")
                 : qobject_cast<const RVASuperMenuWidgetItem*>(item)
                     ? static_cast<RVMenuItemSlider*>(static_cast<const RVASuperMenuWidgetItem*>(item)->widgetAction())->title()
                     : item->title());
    return list;
}

class BrushMenus : public testing::Test {
protected:
    BrushMenus()
    {
        RVScheduler::main().setManualClock(true);
        document->setImageProcessor(processor);
        // These are defaults, not expectations. A test can replace one with its own ON_CALL,
        // because gMock uses the newest match.
        ON_CALL(*processor, editedLayer()).WillByDefault(Return(layer));
        ON_CALL(*processor, layers()).WillByDefault(Return(RVLayerList{layer}));
        ON_CALL(*layer, mask()).WillByDefault(Return(mask));
        ON_CALL(*mask, size()).WillByDefault(Return(QSize(40, 30)));
    }
    ~BrushMenus() override
    {
        // Members are destroyed after this body, so pending work still finds the document and the
        // mocks alive.
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    void enterMode(std::uint64_t mode) { document->appState()->forceTransit(mode); }
    RVBrushSettings& brush() { return document->appState()->brushSettings(); }

    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<NiceMock<rvtest::MockImageProcessor>> processor = std::make_shared<NiceMock<rvtest::MockImageProcessor>>();
    std::shared_ptr<NiceMock<rvtest::MockLayer>> layer = std::make_shared<NiceMock<rvtest::MockLayer>>();
    std::shared_ptr<NiceMock<rvtest::MockMask>> mask = std::make_shared<NiceMock<rvtest::MockMask>>();
    QWidget parent;
};

TEST_F(BrushMenus, TheSizeSliderShowsTheDiameterAndStoresTheRadius)
{
    enterMode(RVModeBrush);
    brush().setBrushRadius(50);
    RVDocumentBrushMenus menus(document);
    std::unique_ptr<RVASuperMenuWidgetItem> size(menus.sizeSlider());
    ASSERT_TRUE(size);
    QSlider* slider = rowSlider(size.get(), &parent);
    // The row counts in diameters: radius 50 reads 100, moving it to 40 stores 20, and its maximum
    // is twice the largest radius.
    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(slider->maximum(), 2 * brush().sizeValues().max);
    slider->setValue(40);
    EXPECT_DOUBLE_EQ(brush().brushRadius(), 20);
}

TEST_F(BrushMenus, ASliderLeftOverAfterItsToolEndedChangesNothing)
{
    enterMode(RVModeClone);
    RVDocumentBrushMenus menus(document);
    std::unique_ptr<RVASuperMenuWidgetItem> opacity(menus.opacitySlider());
    QSlider* slider = rowSlider(opacity.get(), &parent);
    slider->setValue(30);
    EXPECT_DOUBLE_EQ(document->appState()->cloneAndStampSettings().opacity(), 30);
    EXPECT_DOUBLE_EQ(brush().opacity(), 100);   // the brush's own settings stay

    // The row outlives the mode it was made for. Moving it to 70 now must leave the clone tool's
    // stored 30 as it is.
    enterMode(RVModeHand);
    slider->setValue(70);
    EXPECT_DOUBLE_EQ(document->appState()->cloneAndStampSettings().opacity(), 30);
}

TEST_F(BrushMenus, TheMaskSlidersShowAndStoreTheLayerMasksValues)
{
    RVDocumentBrushMenus menus(document);
    // The mask holds its feather in tenths: 25 is shown as 2.5, while the QSlider underneath works
    // with the whole number and hands 30 back unscaled. Density has no such factor, so 60 stays
    // 60.
    ON_CALL(*mask, feather()).WillByDefault(Return(25));
    ON_CALL(*mask, density()).WillByDefault(Return(60));
    std::unique_ptr<RVASuperMenuWidgetItem> feather(menus.featherSliderForLayer(layer));
    auto* featherAction = static_cast<RVMenuItemSlider*>(feather->widgetAction());
    QSlider* featherSlider = rowSlider(feather.get(), &parent);
    EXPECT_DOUBLE_EQ(featherAction->value(), 2.5);
    EXPECT_EQ(featherAction->sliderType(), RVMenuItemSlider::RVMenuItemSliderTypeTenths);
    EXPECT_EQ(feather->rvIdentifier(), "RVUIIdMaskFeather");
    // gMock needs the expectation in place before the call it matches, so it comes ahead of the
    // slider move.
    EXPECT_CALL(*mask, setFeather(30));
    featherSlider->setValue(30);   // 3.0 in tenths

    std::unique_ptr<RVASuperMenuWidgetItem> density(menus.densitySliderForLayer(layer));
    QSlider* densitySlider = rowSlider(density.get(), &parent);
    EXPECT_EQ(densitySlider->value(), 60);
    EXPECT_EQ(density->rvIdentifier(), "RVUIIdMaskDensity");
    EXPECT_CALL(*mask, setDensity(45));
    densitySlider->setValue(45);
}

TEST_F(BrushMenus, TheBrushMenuHoldsTheSlidersOnlyInTheBrushLikeModes)
{
    RVDocumentBrushMenus menus(document);
    enterMode(RVModeHand);
    // Without the sliders, the heading is followed directly by the separator and the pen items
    // stay.
    EXPECT_EQ(titles(*menus.brushMenuForSubbar()),
              (QStringList{"BRUSH SETTINGS", "-", "PEN PRESSURE", "Pressure Controls Size", "Pressure Controls Opacity"}));
    enterMode(RVModeBrush);
    EXPECT_EQ(titles(*menus.brushMenuForSubbar()),
              (QStringList{"BRUSH SETTINGS", "Size", "Softness", "Opacity", "-", "PEN PRESSURE",
                           "Pressure Controls Size", "Pressure Controls Opacity"}));
}

TEST_F(BrushMenus, APenItemTogglesItsSettingAndShowsTheNewState)
{
    enterMode(RVModeBrush);
    RVDocumentBrushMenus menus(document);
    int closed = 0;
    menus.brushMenuForSubbar([&] { ++closed; });
    RVAppStyleMenuItem* pen = menus.penAdjustRadiusItem();
    ASSERT_NE(pen, nullptr);
    EXPECT_EQ(pen, menus.penAdjustRadiusItem());   // made once per menu
    EXPECT_FALSE(pen->state());
    EXPECT_EQ(pen->settings().onStateImageName, "on_state_pictogram");
    pen->perform();
    EXPECT_TRUE(brush().penAdjustRadius());
    EXPECT_TRUE(pen->state());

    QWidget window;
    // Closing a menu that was shown is what runs the handler given above and makes brushMenu()
    // null, so the menu is really opened on a window first.
    window.show();
    menus.brushMenu()->show(&window);
    menus.brushMenu()->close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(menus.brushMenu(), nullptr);
    EXPECT_NE(menus.penAdjustRadiusItem(), pen);   // made afresh for the next menu
    delete menus.penAdjustRadiusItem();
}

TEST_F(BrushMenus, TheSubbarMaskMenuAddsTheMaskSlidersInBrushMode)
{
    RVDocumentBrushMenus menus(document);
    const QStringList common{"Fill Mask", "Invert Mask", "Clear Mask", "-", "Copy Mask", "Paste Mask", "-", "Show Mask"};
    enterMode(RVModeHand);
    EXPECT_EQ(titles(*menus.maskMenuForSubbar()), common);
    enterMode(RVModeBrush);
    EXPECT_EQ(titles(*menus.maskMenuForSubbar()), (common + QStringList{"-", "Density", "Feather"}));
    // Still in brush mode, but the layer now has no mask for the sliders to edit, so the separator
    // before them has to go as well.
    ON_CALL(*layer, mask()).WillByDefault(Return(nullptr));
    EXPECT_EQ(titles(*menus.maskMenuForSubbar()), common);   // no sliders, no separator left hanging
}

TEST_F(BrushMenus, MaskItemsActOnTheirLayer)
{
    RVDocumentBrushMenus menus(document);
    const auto menu = menus.editMaskMenuForLayer(layer, 2);
    ASSERT_TRUE(menu);
    EXPECT_CALL(*mask, fill(255));
    menu->itemAtIndex(0)->perform();

    // The same call that gave a menu for 2 gives none for 3, so callers have to expect null.
    EXPECT_FALSE(menus.editMaskMenuForLayer(layer, 3));
    const auto plain = menus.plainMaskMenuForLayer(layer);
    ASSERT_EQ(plain->actions().size(), 3);
    EXPECT_EQ(plain->actions().at(0)->text(), "Fill Mask");
}

TEST_F(BrushMenus, AMaskPastesOnlyIntoAnImageOfItsSize)
{
    auto other = std::make_shared<NiceMock<rvtest::MockLayer>>();
    auto otherMask = std::make_shared<NiceMock<rvtest::MockMask>>();
    ON_CALL(*other, mask()).WillByDefault(Return(otherMask));
    ON_CALL(*otherMask, size()).WillByDefault(Return(QSize(80, 60)));
    // Copy and paste are static calls, so the copied 40×30 mask reaches paste() through state kept
    // outside the fixture. The 80×60 layer is refused before applyMask() is reached.
    ASSERT_TRUE(RVDocumentMaskCommands::copy(layer));
    EXPECT_CALL(*other, applyMask(_, _)).Times(0);
    EXPECT_FALSE(RVDocumentMaskCommands::paste(other));

    auto same = std::make_shared<NiceMock<rvtest::MockLayer>>();
    // This layer answers with the very mask that was copied, so the sizes agree and applyMask() is
    // expected exactly once.
    ON_CALL(*same, mask()).WillByDefault(Return(mask));
    EXPECT_CALL(*same, applyMask(_, _));
    EXPECT_TRUE(RVDocumentMaskCommands::paste(same));
}

} // namespace
