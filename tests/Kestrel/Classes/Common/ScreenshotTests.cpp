/*
 * Renders a progress sheet, an application-style menu and a parameter slider offscreen through
 * rvtest::renderWidget and checks the image that comes back. Each test configures its widget
 * without showing it, then hands it over with the name of the PNG to write. Image sizes are in
 * device pixels, so they are compared with the logical size times the device pixel ratio.
 */
#include "RVScreenshot.h"

#include "Common/Controls/RVCorvaneSliderView.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Common/Progress/RVProgressWithPercentsWindow.h"
#include "RVServices/Views/RVSuperMenuView.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(Screenshot, RendersAProgressSheetToPng)
{
    RVProgressWithPercentsWindow sheet(QStringLiteral("Exporting..."));
    sheet.setShowCancel(true);
    sheet.setProgress(0.4);
    QString path;
    const QImage image = rvtest::renderWidget(&sheet, QStringLiteral("progress-sheet"), &path);
    ASSERT_FALSE(image.isNull());
    // The size is read after the render because renderWidget may first resize the sheet to its
    // hint.
    EXPECT_EQ(image.size(), sheet.size() * sheet.devicePixelRatioF());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QImage(path).size(), image.size());
}

TEST(Screenshot, RendersAnApplicationStyleMenu)
{
    RVASuperMenu menu;
    menu.setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
    auto* on = RVAppStyleMenuItem::itemWithTitle(QStringLiteral("Normal"));
    on->setState(true);
    menu.addItem(on);
    menu.addItem(RVAppStyleMenuItem::itemWithTitle(QStringLiteral("Multiply")));
    menu.addItem(RVAppStyleMenuItem::separatorItem());
    auto* off = RVAppStyleMenuItem::itemWithTitle(QStringLiteral("Overlay"));
    off->setEnabled(false);
    menu.addItem(off);
    // The view is given the menu's address, so the menu is declared first and outlives it.
    RVSuperMenuView rows(&menu);
    rows.setAutoFillBackground(true);
    QPalette palette = rows.palette();
    palette.setColor(QPalette::Window, RVSuperMenuSettingsApplicationStyle::popoverBackbroundColor());
    rows.setPalette(palette);
    const QImage image = rvtest::renderWidget(&rows, QStringLiteral("application-menu"));
    EXPECT_EQ(image.size(), rows.sizeHint() * rows.devicePixelRatioF());
}

TEST(Screenshot, RendersAParameterSlider)
{
    RVCorvaneSliderView slider;
    // An explicit resize keeps renderWidget from replacing 180x34 with the size hint.
    slider.resize(180, 34);
    slider.setTitle(QStringLiteral("Exposure"));
    slider.setMinValue(-100);
    slider.setMaxValue(100);
    slider.setFillValueFrom(0.0);
    slider.userSetValue(35);
    EXPECT_FALSE(rvtest::renderWidget(&slider, QStringLiteral("parameter-slider")).isNull());
}

} // namespace
