// The zoom label's text, the radial gradient carried from the displayed picture to the image, and
// the background colour menu.
#include "Controllers/RVPreviewViewController/RVPreviewCanvasMath.h"
#include "Controllers/RVPreviewViewController/RVPreviewZoomLabel.h"
#include "Views/RVBackgroundColorSelectionMenu/RVBackgroundColorSelectionMenu.h"

#include "Backgrounds/RVBackgroundColors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

TEST(RVPreviewZoomLabel, RoundsTheScaleToAWholePercent)
{
    struct Case { double scale; const char* text; };
    const Case cases[] = {
        {1.0, "Zoom: 100%"}, {2.3456, "Zoom: 235%"}, {0.999, "Zoom: 100%"}, {0.994, "Zoom: 99%"},
        {0.125, "Zoom: 13%"}, {16, "Zoom: 1600%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVPreviewZoomLabel::textForScale(c.scale, false), QString::fromLatin1(c.text)) << c.scale;
}

TEST(RVRadialGradientOverImage, CarriesTheGeometryThroughTheCrop)
{
    const QSizeF image(1000, 500);
    struct Case {
        const char* what;
        QRectF crop;
        double rotation;
        RVRadialGradientGeometry displayed;
        RVRadialGradientGeometry expected;
    };
    const Case cases[] = {
        {"no crop", {}, 0, {0.3, {0.2, 0.7}, 0.1, 0.2}, {0.3, {0.2, 0.7}, 0.1, 0.2}},
        {"the whole image", {0, 0, 1000, 500}, 0, {0.3, {0.2, 0.7}, 0.1, 0.2}, {0.3, {0.2, 0.7}, 0.1, 0.2}},
        // The right half: the centre moves right, the shorter side stays 500.
        {"right half", {500, 0, 500, 500}, 0, {0, {0.5, 0.5}, 0.1, 0.2}, {0, {0.75, 0.5}, 0.1, 0.2}},
        // A quarter of the height: radii shrink with the shorter side (125 of 500).
        {"a strip", {0, 0, 1000, 125}, 0, {0, {0.5, 0.5}, 0.2, 0.4}, {0, {0.5, 0.125}, 0.05, 0.1}},
        // Turned by a quarter: a point right of the crop's centre lands above it, and the tilt turns too.
        {"turned crop", {250, 0, 500, 500}, kPi / 2, {0.1, {0.75, 0.5}, 0.1, 0.2}, {0.1 + kPi / 2, {0.5, 0.75}, 0.1, 0.2}},
    };
    for (const Case& c : cases) {
        const RVRadialGradientGeometry g = RVRadialGradientOverImage(c.displayed, c.crop, c.rotation, image);
        EXPECT_NEAR(g.tilt, c.expected.tilt, 1e-12) << c.what;
        EXPECT_NEAR(g.origin.x(), c.expected.origin.x(), 1e-12) << c.what;
        EXPECT_NEAR(g.origin.y(), c.expected.origin.y(), 1e-12) << c.what;
        EXPECT_NEAR(g.innerRadius, c.expected.innerRadius, 1e-12) << c.what;
        EXPECT_NEAR(g.outerRadius, c.expected.outerRadius, 1e-12) << c.what;
    }
}

// Zoomed in, the control shows only part of the crop: its pixels reach the image through the zoom.
TEST(RVRadialGradientOverImage, FollowsTheZoomOverATurnedCrop)
{
    const QSizeF image(1000, 500);
    // The left half of the turned crop (250, 0, 500, 500) at twice its pixels: a control of 500 x 1000.
    const QTransform map = QTransform::fromScale(0.5, 0.5) * RVCroppedPictureToImage({250, 0, 500, 500}, kPi / 2);
    const RVRadialGradientGeometry g = RVRadialGradientOverImage({0.1, {1.0, 0.5}, 0.1, 0.2}, map, {500, 1000}, image);
    // The control's right edge is the crop's vertical middle: its middle point is the crop's centre.
    EXPECT_NEAR(g.origin.x(), 0.5, 1e-12);
    EXPECT_NEAR(g.origin.y(), 0.5, 1e-12);
    EXPECT_NEAR(g.tilt, 0.1 + kPi / 2, 1e-12);
    // 0.1 of the control's 500 pixels are 25 image pixels: 0.05 of the image's 500.
    EXPECT_NEAR(g.innerRadius, 0.05, 1e-12);
    EXPECT_NEAR(g.outerRadius, 0.1, 1e-12);
    // A map that mirrors or collapses leaves the geometry as it is.
    EXPECT_EQ(RVRadialGradientOverImage({0.1, {1.0, 0.5}, 0.1, 0.2}, QTransform::fromScale(1, -1), {500, 1000}, image).origin,
              QPointF(1.0, 0.5));
}

struct Choice : RVColorSelectionMenuDelegate {
    void colorSelectionMenuDidSelectItem(RVColorSelectionMenu*, const RVColorSelectionMenuItem& item, qint64 i) override
    {
        chosen = item.name;
        index = i;
        savedWhenReported = RVBackgroundColors::savedSelectedColorIndex();
    }
    QString chosen;
    qint64 index = -1;
    qint64 savedWhenReported = -1;
};

TEST(RVBackgroundColorSelectionMenu, ReportsAndKeepsTheListIndex)
{
    const QList<RVColorSelectionMenuItem>& items = RVBackgroundColors::colorItems();
    if (items.size() < 2)
        GTEST_SKIP() << "the bundle's colour list is not at hand";
    EXPECT_EQ(RVBackgroundColorSelectionMenu::menuWithType(2), nullptr);
    Choice plainDelegate, styledDelegate;
    std::unique_ptr<RVColorSelectionMenu> plain(RVBackgroundColorSelectionMenu::menuWithType(0, &plainDelegate));
    std::unique_ptr<RVColorSelectionMenu> styled(RVBackgroundColorSelectionMenu::menuWithType(1, &styledDelegate));
    ASSERT_TRUE(plain && styled);
    EXPECT_TRUE(plain->showsTitle());
    EXPECT_EQ(plain->actions().first()->text(), QStringLiteral("BACKGROUND"));
    EXPECT_FALSE(styled->showsTitle());

    RVBackgroundColors::saveSelectedColorIndex(1);
    // The plain menu saves before it reports; the styled one after.
    plain->actions().at(1)->trigger();   // the first colour, under the title
    EXPECT_EQ(plainDelegate.index, 0);
    EXPECT_EQ(plainDelegate.chosen, items[0].name);
    EXPECT_EQ(plainDelegate.savedWhenReported, 0);
    EXPECT_EQ(RVBackgroundColors::savedSelectedColorIndex(), 0);
    styled->colorActions().at(1)->trigger();
    EXPECT_EQ(styledDelegate.index, 1);
    EXPECT_EQ(styledDelegate.savedWhenReported, 0);
    EXPECT_EQ(RVBackgroundColors::savedSelectedColorIndex(), 1);

    auto checked = [&] {
        QList<int> on;
        for (int i = 0; i < plain->colorActions().size(); ++i)
            if (plain->colorActions()[i]->isChecked())
                on.push_back(i);
        return on;
    };
    plain->selectItemWithIndex(RVColorSelectionMenu::kSavedIndex);
    EXPECT_EQ(checked(), QList<int>{1});
    plain->selectItemWithIndex(items.size());
    EXPECT_TRUE(checked().isEmpty()) << "an index outside the list marks nothing";
}

} // namespace
