// The black-and-white header: the advanced control toggles the height and tells the owner each
// time; the same effect set again keeps the embedded controllers; the channels editor shows the
// header over the effect's own presets and tabs.
#include "Controllers/RVBlackWhiteHeader/RVBWChannelsViewController.h"
#include "Controllers/RVEffectParametersGroups/RVEffectParametersTabGroupsViewController.h"
#include "Controllers/RVEffectParametersPresets/RVEffectParametersPresetsViewController.h"

#include "PanelTestSupport.h"
#include "RVServices/Views/RVSSegmentedControl.h"
#include "RVServices/Views/RVSSliderView.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

namespace {

struct HeightRecorder : RVBWHeaderViewControllerProtocol {
    QList<int> heights;
    void mbHeaderHeightDidChangeWithItem(RVBWHeaderViewController* header) override { heights << header->heightForCurrentState(); }
};

class BlackWhiteHeader : public PanelTest {};

TEST_F(BlackWhiteHeader, AdvancedControlTogglesTheHeightAndTellsTheOwner)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("BWChannelsAdjustmentLayer"));
    waitForEngine();
    HeightRecorder owner;
    RVBWHeaderViewController header;
    header.setDelegate(&owner);
    header.setEffect(filter->effects().first());
    EXPECT_EQ(header.view()->height(), RVBWHeaderViewController::kTallHeight);
    header.onAdvanced();
    EXPECT_EQ(header.view()->height(), RVBWHeaderViewController::kShortHeight);
    header.onAdvanced();
    EXPECT_EQ(header.view()->height(), RVBWHeaderViewController::kTallHeight);
    EXPECT_EQ(owner.heights, (QList<int>{RVBWHeaderViewController::kShortHeight, RVBWHeaderViewController::kTallHeight}));

    // The same effect again keeps the embedded controllers; another one replaces them.
    auto* tabs = header.tabGroupsViewController();
    auto* presets = header.presetsViewController();
    header.setEffect(filter->effects().first());
    EXPECT_EQ(header.tabGroupsViewController(), tabs);
    EXPECT_EQ(header.presetsViewController(), presets);
    const RVLayerPtr other = addFilter(QStringLiteral("BWChannelsAdjustmentLayer"));
    header.setEffect(other->effects().first());
    EXPECT_NE(header.tabGroupsViewController()->effect(), filter->effects().first());
    EXPECT_EQ(header.tabGroupsViewController()->effect(), other->effects().first());
}

TEST_F(BlackWhiteHeader, ChannelsEditorShowsThePresetsTabsAndAmount)
{
    const RVLayerPtr filter = addFilter(QStringLiteral("BWChannelsAdjustmentLayer"));
    waitForEngine();
    auto model = std::make_shared<RVEffectViewModel>(document);
    model->setEffect(filter->effects().first());
    model->setLayer(filter);
    RVBWChannelsViewController editor;
    editor.setViewModel(model);
    editor.view()->resize(300, editor.view()->sizeHint().height());
    RVBWHeaderViewController* header = editor.header();
    ASSERT_TRUE(header->presetsViewController());
    EXPECT_EQ(header->presetsViewController()->effect(), filter->effects().first());
    EXPECT_EQ(header->tabGroupsViewController()->groups().size(), 2);
    // The chosen tab's sliders alone are under the tabs, those of the tab left go.
    RVEffectParametersTabGroupsViewController* tabs = header->tabGroupsViewController();
    auto sliderTitles = [tabs] {
        QStringList titles;
        for (RVSSliderView* slider : tabs->view()->findChildren<RVSSliderView*>())
            titles << slider->title();
        return titles;
    };
    EXPECT_EQ(sliderTitles(), (QStringList{QStringLiteral("Reds"), QStringLiteral("Yellows"), QStringLiteral("Magentas")}));
    tabs->segmentedControl()->setSelectedSegment(1);
    tabs->onChangeSelectedSegment();
    EXPECT_EQ(sliderTitles(), (QStringList{QStringLiteral("Greens"), QStringLiteral("Cyans"), QStringLiteral("Blues")}));
    // Another effect makes new tabs in the same place: the old ones go.
    const RVLayerPtr other = addFilter(QStringLiteral("BWChannelsAdjustmentLayer"));
    header->setEffect(other->effects().first());
    EXPECT_EQ(header->view()->findChildren<RVSSegmentedControl*>().size(), 1);
    EXPECT_TRUE(editor.paramViewControllerForIdentifier("Amount"));
    const int tall = editor.view()->sizeHint().height();
    header->onAdvanced();
    EXPECT_EQ(editor.view()->sizeHint().height(), tall - (RVBWHeaderViewController::kTallHeight - RVBWHeaderViewController::kShortHeight));
}

} // namespace
