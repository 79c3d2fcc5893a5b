/*
 * Compares the values of the menu and popover styles with fixed numbers, then opens and closes one
 * real menu. The style functions hand back settings objects whose fields are read directly, and
 * the tool bar styles are set against the application style they extend. Only the dark popover
 * depends on outside state, the transparency setting.
 */
#include "Common/Categories/RVWorkspaceAdditions.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(MenuStyles, DarkPopoverFollowsTheTransparencySetting)
{
    // The setting is read when the settings are built, so it has to be changed before each call; a
    // settings object made earlier keeps its colour. The test leaves the setting off.
    RVWorkspace::setAccessibilityDisplayShouldReduceTransparency(true);
    const QColor opaque = RVSuperMenuSettingsApplicationStyle::popoverWithDarkStyleSettings().color;
    RVWorkspace::setAccessibilityDisplayShouldReduceTransparency(false);
    const QColor translucent = RVSuperMenuSettingsApplicationStyle::popoverWithDarkStyleSettings().color;
    EXPECT_EQ(opaque.red(), 57);
    EXPECT_EQ(opaque.alpha(), 255);
    EXPECT_EQ(translucent.red(), 23);
    // QColor stores alpha as an integer, so 0.7 may not come back exactly.
    EXPECT_NEAR(translucent.alphaF(), 0.7, 0.01);
}

TEST(MenuStyles, ToolBarStylesBuildOnTheApplicationStyle)
{
    const RVSuperMenuSettings base = RVSuperMenuSettingsApplicationStyle::applicationStyle();
    const RVSuperMenuSettings toolbar = RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle();
    const RVSuperMenuSettings arrowUp = RVSuperMenuSettingsApplicationStyle::applicationToolBarStyleWithArrowUp();
    EXPECT_EQ(base.arrowDirection, 64u);
    EXPECT_EQ(toolbar.arrowDirection, 8u);
    EXPECT_EQ(toolbar.offsetsFromPositionView, (RVEdgeInsets{0, 0, 2, 0}));
    // The shadow is taken over from the application style, while the arrow direction differs: the
    // tool bar style replaces some fields and keeps others.
    EXPECT_EQ(toolbar.shadow, base.shadow);
    EXPECT_DOUBLE_EQ(toolbar.itemSettings.leftMargin, 32);
    EXPECT_EQ(arrowUp.arrowSize, QSizeF(20, 10));
    EXPECT_EQ(RVSuperMenuItemSettingsApplicationStyle::applicationSubbarStyle().font.pointSizeF(), 13);
}

TEST(MenuStyles, BrightStyleMenu)
{
    RVASuperMenu menu;
    auto* item = RVAppStyleMenuItem::itemWithTitle(QStringLiteral("Item"));
    menu.addItem(item);
    // Called after the item was added, because the style has to reach the items already in the
    // menu as well as the menu's own settings, as the item checks below show.
    GXCommon::setupMenuWithBrightStyle(&menu);
    EXPECT_DOUBLE_EQ(menu.settings().cornerRadius, 4);
    EXPECT_EQ(menu.settings().arrowSize, QSizeF(20, 7));
    EXPECT_EQ(item->settings().offStateColor, QColor(28, 28, 28));
    EXPECT_DOUBLE_EQ(item->settings().rightMargin, 33);
}

TEST(MenuStyles, AppStyleItemsAndSeparators)
{
    // The factory returns a bare pointer and no menu receives the item here, so the test has to
    // delete it itself.
    auto item = std::unique_ptr<RVAppStyleMenuItem>(RVAppStyleMenuItem::itemWithTitle(QStringLiteral("Copy")));
    EXPECT_EQ(item->label(), QStringLiteral("Copy"));
    EXPECT_EQ(item->settings().onStateImageName, QStringLiteral("menu_tick_mark"));
    auto separator = std::unique_ptr<RVAppStyleMenuItem>(RVAppStyleMenuItem::separatorItem());
    EXPECT_TRUE(separator->isSeparatorItem());
    // A separator has nothing to run, and perform() says so by returning false.
    EXPECT_FALSE(separator->perform());
}

TEST(MenuStyles, ApplicationMenuOpensAndClosesWithNotifications)
{
    QWidget window;
    window.resize(300, 200);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(10, 10, 30, 20);
    window.show();
    RVASuperMenu menu;
    menu.setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
    menu.addItem(RVAppStyleMenuItem::itemWithTitle(QStringLiteral("One")));
    int shows = 0, closes = 0;
    // Both observers are registered before the menu opens, or the first notification would be
    // missed.
    auto shown = RVNotificationCenter::defaultCenter().observe(kRVSuperPopoverDidShow, nullptr,
                                                               [&](const RVNotification&) { ++shows; });
    auto closed = RVNotificationCenter::defaultCenter().observe(kRVSuperPopoverDidClose, nullptr,
                                                                [&](const RVNotification&) { ++closes; });
    menu.show(anchor);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_TRUE(menu.popoverController()->layout().alignWithFromViewEdge);
    menu.close();
    EXPECT_FALSE(menu.isOpen());
    // Counted only after closing, so this also shows that closing posts no second show
    // notification.
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(closes, 1);
}

} // namespace
