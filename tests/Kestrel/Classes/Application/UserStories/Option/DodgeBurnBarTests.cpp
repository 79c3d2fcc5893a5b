// The dodge-and-burn bar: its titles follow the settings, the state buttons and the strength
// button follow the state, the drag labels clamp and rest while a popover is open, and outside
// mode 1003 it does nothing.
#include "Application/UserStories/Option/Controllers/RVDodgeBurnOptionSegment.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"
#include "Application/UserStories/Option/Controllers/RVOptionControllersFactory.h"
#include "Application/UserStories/Preview/Controllers/Tools/RVCanvasToolRegistry.h"

#include "Application/Document/Model/RVCorDocument.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVDodgeBurnSettings.h"

#include "RVServices/Views/RVAbstractButton.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <gtest/gtest.h>

namespace {

// Everything a test needs, built in one go. The bar is declared last and so destroyed first, while
// the document and the settings it works on still exist.
struct Bar {
    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<RVDodgeBurnSettings> settings = std::make_shared<RVDodgeBurnSettings>();
    std::unique_ptr<RVDodgeBurnOptionSegment> bar;

    explicit Bar(bool inMode = true)
    {
        // Without the mode the settings never reach the document, so a test can check that the
        // bar's actions leave this object at its defaults: Dodge and a radius of 50.
        if (inMode)
            document->appState()->setCurrentModeFilterSettings(settings);
        // The factory takes the bars from the registered tools, so registration has to come before
        // the request below.
        RVCanvasToolRegistry::registerStandardTools();
        bar.reset(static_cast<RVDodgeBurnOptionSegment*>(
            RVOptionControllersFactory().optionControllerForMode(RVModeDodgeBurn, document)));
        bar->view();
    }
    std::vector<bool> pushed() const
    {
        return {bar->dodgeButton()->pushed(), bar->burnButton()->pushed(), bar->eraseButton()->pushed()};
    }
};

} // namespace

TEST(DodgeBurnBar, TheButtonsShowTheSettingsAndFollowTheState)
{
    Bar b;
    ASSERT_TRUE(b.bar);
    b.settings->setBrushRadius(35);
    EXPECT_EQ(b.bar->sizeButton()->text(), QStringLiteral("70"));
    EXPECT_EQ(b.bar->strengthButton()->text(), QStringLiteral("50%"));
    EXPECT_EQ(b.bar->softnessButton()->text(), QStringLiteral("100%"));
    EXPECT_EQ(b.pushed(), (std::vector<bool>{true, false, false}));

    // The strength is set while dodging. Erasing shows a fixed 100% on a disabled button but
    // leaves the stored 30 alone, which is why onDodge() brings back "30%".
    b.settings->setStrength(30);
    b.bar->onErase();
    EXPECT_EQ(b.pushed(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(b.bar->strengthButton()->isEnabled());
    EXPECT_EQ(b.bar->strengthButton()->text(), QStringLiteral("100%"));
    b.bar->onDodge();
    EXPECT_TRUE(b.bar->strengthButton()->isEnabled());
    EXPECT_EQ(b.bar->strengthButton()->text(), QStringLiteral("30%"));
    b.settings->setState(RVDodgeBurnSettings::Burn);   // as the swap command does
    EXPECT_EQ(b.pushed(), (std::vector<bool>{false, true, false}));
}

TEST(DodgeBurnBar, DragLabelsClampAndRestWhileAPopoverIsOpen)
{
    Bar b;
    // The radius starts at 50, so a drag of 500 asks for 550 and stops at 200, shown as the
    // diameter 400. Strength in turn stops at 1, not at 0.
    b.bar->sizeLabel()->dragBy(500);
    EXPECT_EQ(b.settings->brushRadius(), 200);
    EXPECT_EQ(b.bar->sizeButton()->text(), QStringLiteral("400"));
    b.bar->strengthLabel()->dragBy(-500);
    EXPECT_EQ(b.settings->strength(), 1);

    // The two notifications are posted by hand, with no real popover. The same drag of -30 is lost
    // between them and takes 100 down to 70 after the second.
    RVNotificationCenter::defaultCenter().post(kRVSuperPopoverDidShow, nullptr);
    b.bar->softnessLabel()->dragBy(-30);
    EXPECT_EQ(b.settings->softness(), 100);
    RVNotificationCenter::defaultCenter().post(kRVSuperPopoverDidClose, nullptr);
    b.bar->softnessLabel()->dragBy(-30);
    EXPECT_EQ(b.settings->softness(), 70);
}

TEST(DodgeBurnBar, OutsideTheModeTheActionsDoNothing)
{
    Bar b(false);
    const QString size = b.bar->sizeButton()->text();
    b.bar->onBurn();
    b.bar->onReset();
    b.bar->onSizeButtonClicked();
    b.bar->sizeLabel()->dragBy(10);
    EXPECT_EQ(b.bar->sizeButton()->text(), size);
    EXPECT_EQ(b.settings->state(), RVDodgeBurnSettings::Dodge);
    EXPECT_EQ(b.settings->brushRadius(), 50);
}
