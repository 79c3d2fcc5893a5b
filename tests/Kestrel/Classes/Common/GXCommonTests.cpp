/*
 * Checks shared interface helpers: range mapping, typed reads from a property map, alert texts,
 * scroller insets, a slider popover and the search for a menu item's top-level menu. The layer
 * lookups run against small fake structs, which works because those functions accept any layer
 * type that has the members they call. One test reads the real property list from the source tree
 * and checks that its keys can be read in the form they need. The popover and menu tests use live
 * Qt widgets, so they need a running application object.
 */
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/GXCommonLayers.h"
#include "Common/Menus/RVSingleSliderPopoverController.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

TEST(GXCommon, MappedValue)
{
    // The mapping is linear. 5 is half of 0..10 and lands halfway in 100..200, at 150; 2 is half
    // of 0..4 and gives 10 + 0.5 * (0 - 10) = 5, so newMin may be larger than newMax.
    const struct { double value, oldMin, oldMax, newMin, newMax, expected; } cases[] = {
        {5, 0, 10, 100, 200, 150},
        {0, 0, 10, 100, 200, 100},
        {-5, 0, 10, 0, 1, -0.5},      // outside the old range maps outside the new one
        {2, 0, 4, 10, 0, 5},          // a reversed range
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(GXCommon::mappedValue(c.value, c.oldMin, c.oldMax, c.newMin, c.newMax), c.expected);
    // An old range of zero width gives a result that is not finite, so a caller whose bounds may
    // be equal has to check for that before using the value.
    EXPECT_FALSE(std::isfinite(GXCommon::mappedValue(3, 2, 2, 0, 1)));
}

TEST(UIProperties, ColourForms)
{
    // Two forms give a colour: a hex string, or a map with a hex string under "string" and a
    // number under "alpha". Alpha written as text voids the whole colour instead of falling back
    // to an opaque one.
    const RVUIProperties properties(QVariantMap{
        {"hex", "#fdb841"},
        {"dict", QVariantMap{{"string", "#102030"}, {"alpha", 0.5}}},
        {"dictAlphaText", QVariantMap{{"string", "#102030"}, {"alpha", "0.5"}}},
        {"dictNoString", QVariantMap{{"alpha", 0.5}}},
        {"garbage", "not a colour"},
        {"number", 3},
        {"list", QVariantList{"#ffffff"}},
    });
    // ASSERT leaves the test here when there is no colour, because the next line dereferences the
    // optional.
    ASSERT_TRUE(properties.colorForKey("hex").has_value());
    EXPECT_EQ(*properties.colorForKey("hex"), QColor(0xfd, 0xb8, 0x41));
    ASSERT_TRUE(properties.colorForKey("dict").has_value());
    // rgb() reports no alpha of its own, so the colour parts and the alpha are compared
    // separately. QColor keeps alpha as an integer, hence the tolerance in the next check.
    EXPECT_EQ(properties.colorForKey("dict")->rgb(), QColor(0x10, 0x20, 0x30).rgb());
    EXPECT_NEAR(properties.colorForKey("dict")->alphaF(), 0.5, 0.01);
    for (const char* key : {"dictAlphaText", "dictNoString", "garbage", "number", "list", "missing"})
        EXPECT_FALSE(properties.colorForKey(key).has_value()) << key;
}

TEST(UIProperties, NumbersAndFlags)
{
    const RVUIProperties properties(QVariantMap{{"tenth", 0.1}, {"text", "12"}, {"on", true}, {"one", 1}});
    // The number passes through single precision: 0.1 comes back as roughly 0.10000000149, which
    // is why it differs from the double literal 0.1.
    EXPECT_EQ(properties.floatForKey("tenth"), double(0.1f));
    EXPECT_NE(properties.floatForKey("tenth"), 0.1);
    // Text is not parsed into a number. "12" reads as 0.0, exactly like a missing key, so the
    // result alone cannot show whether the key was there.
    EXPECT_EQ(properties.floatForKey("text"), 0.0);
    EXPECT_EQ(properties.floatForKey("missing"), 0.0);
    EXPECT_TRUE(properties.boolForKey("on"));
    // An integer 1 counts as true, so a flag may be stored as a number; text does not count.
    EXPECT_TRUE(properties.boolForKey("one"));
    EXPECT_FALSE(properties.boolForKey("text"));
}

// The authored resource carries every key the panels read, each in its form.
TEST(UIProperties, TheBundledListHasEveryKeyInItsForm)
{
    // RV_SOURCE_RESOURCES has to be a string literal defined by the build, since the compiler
    // joins it to the file name.
    const QString path = QStringLiteral(RV_SOURCE_RESOURCES "/UIProperties.plist");
    const RVPropertyListResult read = RVPropertyList::readFile(path);
    // Without a parsed list every key below would fail, so the test ends here and prints the
    // reader's own error.
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    const RVUIProperties properties(read.value.toMap());
    const QStringList colours = {
        "RVSuperMenuApplicationStyleBackgroundColorWithBlurKey", "RVSuperMenuApplicationStyleBackgroundColorWithoutBlurKey",
        "RVPresetPopoverBackgroundColorKey", "RVSuperMenuItemApplicationStyleOnStateColorKey",
        "RVSuperMenuItemApplicationStyleSelectionColorKey", "RVAdjustViewControllerBackgroundColorKey",
        "RVAdjustListViewControllerBackgroundColorKey", "RVAdjustListHeaderControllerBackgroundColorKey",
        "RVHeaderToolsControllerBackgroundColorKey", "RVToolbarViewControllerBackgroundColorKey",
        "RVHistogramViewBackgroundColorKey", "RVInfoViewControllerBackgroundColorKey",
        "RVSaveAsPresetViewControllerBackgroundColorKey",
        "RVEffectParametersTabGroupsViewControllerSegmentedTextSelectedColorKey",
        "RVEffectParametersTabGroupsViewControllerSegmentedTextDefaultColorKey",
        "RVEffectParametersTabGroupsViewControllerSegmentedBorderColorKey",
        "RVEffectParametersTabGroupsViewControllerSegmentedButtonDefaultColorKey",
        "RVLayerListViewControllerBackgroundColorKey", "RVLayerViewControllerSelectedLayerColorKey",
        "RVLayerViewControllerActiveLayerColorKey", "RVLayerViewControllerInactiveLayerColorKey",
        "RVPresetViewControllerBackgroundColorKey", "RVBatchProcessingBackgroundColor", "RVBatchProcessingHeaderColor",
        "RVBatchProcessingPresetTableColor"};
    // EXPECT lets the loop go on after a failure, so one run names every colour key that is absent
    // or malformed.
    for (const QString& key : colours)
        EXPECT_TRUE(properties.colorForKey(key).has_value()) << key.toStdString();
    const QStringList numbers = {
        "RVSuperMenuApplicationStyleCornerRadiusKey", "RVSuperMenuItemApplicationStyleSeparatorLineWidth",
        "RVSuperMenuItemApplicationStyleSeparatorHeight", "RVLayerListViewControllerItemsSpacingKey",
        "RVPresetGroupCellHeight", "RVPresetGroupCellInsets", "RVPresetGroupSelectionViewPreferredWidth",
        "RVPresetGroupSelectionViewPreferredHeight", "RVPresetGroupCellImageScaling",
        "RVPresetGroupCellImageScalingWithMouseOver"};
    // floatForKey answers 0.0 for a missing key and for a wrong type, so a value above zero shows
    // both that the key exists and that it holds a number. A key that may rightly be zero cannot
    // be added to this list.
    for (const QString& key : numbers)
        EXPECT_GT(properties.floatForKey(key), 0.0) << key.toStdString();
    // Only the presence of a value is checked for this key, not its form.
    EXPECT_TRUE(properties.objectForKey("RVBatchProcessingClockwiseSpiner").isValid());
}

TEST(GXCommon, AlertTexts)
{
    EXPECT_EQ(GXCommon::messageTextForAlertType(0), QStringLiteral("Incorrect image size"));
    EXPECT_EQ(GXCommon::informativeTextForAlertType(0), QStringLiteral("The minimum image size is 50x50 pixels."));
    // isNull() is stricter than isEmpty(): types without a text must give a null QString, not
    // merely an empty one.
    EXPECT_TRUE(GXCommon::messageTextForAlertType(1).isNull());
    EXPECT_TRUE(GXCommon::informativeTextForAlertType(7).isNull());
}

TEST(GXCommon, ScrollerKinds)
{
    // QMargins takes left, top, right, bottom, so kinds 0 and 1 change the right side and kinds 2
    // and 3 the bottom. Kind 5 gives the same insets as kind 0.
    const struct { std::uint64_t kind; QMargins insets; } cases[] = {
        {0, QMargins(0, 0, 7, 0)}, {1, QMargins(0, 0, -2, 0)}, {2, QMargins(0, 0, 0, 7)},
        {3, QMargins(0, 0, 0, -2)}, {5, QMargins(0, 0, 7, 0)}};
    for (const auto& c : cases) {
        QScrollArea area;
        GXCommon::applyScroller(c.kind, &area);
        // The insets are read from a dynamic property on the area. A property that was never set
        // would read as four zeros, and since no row expects that, the check would fail.
        EXPECT_EQ(area.property("rvScrollerInsets").value<QMargins>(), c.insets) << c.kind;
    }
}

TEST(GXCommon, TiffHelperSitsBesideTheExecutable)
{
    EXPECT_EQ(GXCommon::tiffHelperLaunchPath(),
              QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("BSTiffZippingNA")));
}

TEST(GXCommon, SliderPopoverOffsetsAndWidth)
{
    QWidget window;
    window.resize(300, 200);
    auto* anchor = new QWidget(&window);
    anchor->setGeometry(20, 20, 30, 20);
    window.show();
    // An extra offset of 6 gives a bottom offset of 16, ten more than was passed; the overload
    // without one leaves the offset at 0.
    const struct { std::optional<double> extra; double bottom; } cases[] = {{std::nullopt, 0}, {6.0, 16}};
    for (const auto& c : cases) {
        // -1 lies outside the slider's range, so it stays visible if the change callback never
        // runs.
        double reported = -1;
        int closed = 0;
        // The overloads differ in argument order: the longer one takes the offset after the start
        // value and one more block, left empty here, before the closing block.
        RVSingleSliderPopoverController* slider =
            c.extra ? GXCommon::createAndPresentSingleSliderPopover(anchor, {0, 100, 50}, 30.0, *c.extra,
                                                                    [&](double v) { reported = v; }, {}, [&] { ++closed; })
                    : GXCommon::createAndPresentSingleSliderPopover(anchor, {0, 100, 50}, 30.0,
                                                                    [&](double v) { reported = v; }, [&] { ++closed; });
        ASSERT_NE(slider, nullptr);
        RVSuperPopoverController* popover = slider->superPopoverController();
        ASSERT_NE(popover, nullptr);
        EXPECT_TRUE(popover->isShown());
        EXPECT_DOUBLE_EQ(popover->style().offsetsFromPositionView.bottom, c.bottom);
        EXPECT_DOUBLE_EQ(slider->width, 127);
        EXPECT_EQ(slider->sliderView()->width(), 127);
        EXPECT_DOUBLE_EQ(slider->sliderView()->value(), 30);
        // Holds for both overloads, as neither call supplies an end-of-change block.
        EXPECT_FALSE(slider->valueDidEndChangingBlock);
        slider->sliderView()->userSetValue(70);
        EXPECT_DOUBLE_EQ(reported, 70);
        // The callbacks refer to locals of this loop pass, so the popover is closed before the
        // pass ends. Closing must run the closing block exactly once.
        slider->closePopover();
        EXPECT_EQ(closed, 1);
    }
}

// Engine layer stand-ins with the members the lookup reads.
struct FakeParameter {
    // Filled by position, as in FakeParameter{"DefringeOn", 0, 4}: identifier, value, then
    // multiplier, which maxValue() returns. Reordering the fields changes what such calls mean.
    QString id;
    double v = 0;
    double multiplier = 1;
    QString identifier() const { return id; }
    double value() const { return v; }
    void setValue(double value) { v = value; }
    double maxValue() const { return multiplier; }
    double minValue() const { return 0; }
};
using ParameterRef = std::shared_ptr<FakeParameter>;
struct FakeEffect {
    QString id;
    // The accessors keep the two lists apart, so a lookup that reads only parameters() misses
    // everything in ungrouped.
    std::vector<ParameterRef> grouped, ungrouped;
    QString identifier() const { return id; }
    const std::vector<ParameterRef>& parameters() const { return grouped; }
    // The spelling is part of the interface the lookup calls; a corrected name here would no
    // longer compile against it.
    const std::vector<ParameterRef>& ungrouppedParameters() const { return ungrouped; }
};
using EffectRef = std::shared_ptr<FakeEffect>;
struct FakeLayer {
    QString id;
    std::vector<EffectRef> effectList;
    std::vector<std::shared_ptr<FakeLayer>> subs;
    // Held outside subs, so walking subLayers() does not reach it. Null makes containsDevelop()
    // false.
    std::shared_ptr<FakeLayer> develop;
    bool adjustment = false;
    QString identifier() const { return id; }
    const std::vector<EffectRef>& effects() const { return effectList; }
    const std::vector<std::shared_ptr<FakeLayer>>& subLayers() const { return subs; }
    bool isAdjustmentLayer() const { return adjustment; }
    bool containsDevelop() const { return develop != nullptr; }
    std::shared_ptr<FakeLayer> developLayer() const { return develop; }
};
using LayerRef = std::shared_ptr<FakeLayer>;

TEST(GXCommonLayers, EffectLookupIsDepthFirstOwnEffectsFirst)
{
    auto own = std::make_shared<FakeEffect>(FakeEffect{"Curves", {}, {}});
    auto subFirst = std::make_shared<FakeEffect>(FakeEffect{"Vignette", {}, {}});
    auto subSecond = std::make_shared<FakeEffect>(FakeEffect{"Vignette", {}, {}});
    auto subCurves = std::make_shared<FakeEffect>(FakeEffect{"Curves", {}, {}});
    auto a = std::make_shared<FakeLayer>(FakeLayer{"a", {subFirst, subCurves}, {}, nullptr});
    auto b = std::make_shared<FakeLayer>(FakeLayer{"b", {subSecond}, {}, nullptr});
    // Curves exists in the top layer and in a, Vignette in a and in b. The duplicates show the
    // search order: a layer's own effects come before those of its sub-layers, and a comes before
    // b.
    auto layer = std::make_shared<FakeLayer>(FakeLayer{"top", {own}, {a, b}, nullptr});
    EXPECT_EQ(GXCommonLayers::effectWithEffectIdentifier(QStringLiteral("Curves"), layer), own);
    // Comparing shared pointers compares identity, which is needed because both Vignette effects
    // carry the same identifier.
    EXPECT_EQ(GXCommonLayers::effectWithEffectIdentifier(QStringLiteral("Vignette"), layer), subFirst);
    EXPECT_EQ(GXCommonLayers::effectWithEffectIdentifier(QStringLiteral("None"), layer), nullptr);

    auto hidden = std::make_shared<FakeParameter>(FakeParameter{"Amount", 3});
    subCurves->ungrouped.push_back(hidden);
    own->ungrouped.push_back(std::make_shared<FakeParameter>(FakeParameter{"Other", 1}));
    // Other is found only through the ungrouped list of the top layer's own Curves, the same
    // effect that the plain lookup returns.
    EXPECT_EQ(GXCommonLayers::effectParameterWithIdentifier(QStringLiteral("Other"), QStringLiteral("Curves"), layer)->v, 1);
}

TEST(GXCommonLayers, LensSwitchesWriteTheirTopValueAndReadAsOffWithoutTheSubLayer)
{
    // The parameter starts at 0 with a top value of 4, so writing the maximum can be told apart
    // from writing a plain 1.
    auto lens = std::make_shared<FakeEffect>(FakeEffect{"Lens", {std::make_shared<FakeParameter>(FakeParameter{"DefringeOn", 0, 4})}, {}});
    auto lensLayer = std::make_shared<FakeLayer>(FakeLayer{GXCommonLayers::kLensCorrectionSubLayer, {lens}, {}, nullptr});
    auto develop = std::make_shared<FakeLayer>(FakeLayer{"develop", {}, {lensLayer}, nullptr});
    // The switch is reached by the path image, develop layer, lens correction sub-layer, Lens
    // effect, DefringeOn; each link has to be present for the write to arrive.
    auto layer = std::make_shared<FakeLayer>(FakeLayer{"image", {}, {}, develop});
    GXCommonLayers::setDefringeEnabled(true, layer);
    EXPECT_EQ(lens->grouped[0]->v, 4);
    EXPECT_TRUE(GXCommonLayers::defringeEnabledForLayer(layer));
    GXCommonLayers::setDefringeEnabled(false, layer);
    EXPECT_FALSE(GXCommonLayers::defringeEnabledForLayer(layer));

    auto plain = std::make_shared<FakeLayer>(FakeLayer{"plain", {}, {}, nullptr});
    // Without a develop layer the write has nowhere to go: it is dropped without an error, and
    // reading the switch back gives off.
    GXCommonLayers::setFixLensDistortionEnabled(true, plain);
    EXPECT_FALSE(GXCommonLayers::fixLensDistortionEnabledForLayer(plain));
    // The layer tree is unchanged; the adjustment flag alone makes the lookup return null.
    layer->adjustment = true;
    EXPECT_EQ(GXCommonLayers::lensCorrectionEffectForLayer(layer), nullptr);
}

} // namespace

#include <QMenu>
#include <QMenuBar>

namespace {

TEST(GXCommon, RootMenuItemOfANestedItem)
{
    QMenuBar bar;
    QMenu* file = bar.addMenu(QStringLiteral("File"));
    QMenu* recent = file->addMenu(QStringLiteral("Recent"));
    QMenu* deeper = recent->addMenu(QStringLiteral("More"));
    QAction* item = deeper->addAction(QStringLiteral("photo.jpg"));
    // This menu hangs under no menu of the bar, so its action has no root there and the answer is
    // null.
    QMenu detached;
    QAction* loose = detached.addAction(QStringLiteral("Loose"));
    // The item sits three menus deep, and the answer is the action that opens File from the bar,
    // not the one of the nearest menu.
    EXPECT_EQ(GXCommon::rootMenuItemForMenuItem(item, &bar), file->menuAction());
    EXPECT_EQ(GXCommon::rootMenuItemForMenuItem(loose, &bar), nullptr);
}

} // namespace
