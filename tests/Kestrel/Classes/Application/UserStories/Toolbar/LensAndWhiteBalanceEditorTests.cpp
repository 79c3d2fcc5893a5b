// The lens and white balance editors: the Kelvin scale, the gradient stops and the "default"
// rule of the white balance editor, then both editors over real engine effects.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVLensEditor/RVALCParameterViewController.h"
#include "Controllers/RVLensEditor/RVLensAndTransformAdjustVC.h"
#include "Controllers/RVParamViewController/RVParamViewControllersFactory.h"
#include "Controllers/RVWhiteBalanceEditor/RVColorTemperatureEffectViewController.h"
#include "Controllers/RVWhiteBalanceEditor/RVTemperatureValueMapper.h"

#include "Common/Menus/RVASuperMenu.h"
#include "RVClasses/RVTCropDescription.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVEffectPresetProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// With false the mapper turns a slider position into Kelvin, with true Kelvin into a position. The
// rows lie on an exponential, K = 553.57 + 5946.43 * (37/9)^(x/100): at 0 it gives 6500, at 100 it
// gives 553.57 + 24446.43 = 25000, and at -100 it gives 2000.
TEST(TemperatureValueMapper, MapsSliderPositionsToKelvinAndBack)
{
    const struct {
        double position, kelvin;
    } table[] = {{-100, 2000}, {-50, 3486.33}, {0, 6500}, {50, 12610.48}, {100, 25000}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.position);
        EXPECT_NEAR(RVTemperatureValueMapper::mapValue(row.position, false), row.kelvin, 0.01);
        // The tolerance is wider than the exact inverse needs because the table's Kelvin values
        // are rounded to two decimals.
        EXPECT_NEAR(RVTemperatureValueMapper::mapValue(row.kelvin, true), row.position, 1e-3);
    }
    // The neutral temperature must come back as exactly zero, with no residue that would make an
    // untouched slider look moved.
    EXPECT_DOUBLE_EQ(RVTemperatureValueMapper::mapValue(6500, true), 0);
}

TEST(TemperatureValueMapper, TemperaturesBelowTheAsymptoteStayFiniteAndOrdered)
{
    // This is 6500 - 5946.43 = 553.57 K, the level the curve approaches but does not reach. Its
    // inverse takes a logarithm whose argument is zero here and negative below, so without a guard
    // the results would be minus infinity and NaN.
    const double atBound = RVTemperatureValueMapper::mapValue(6500 - 8.325e7 / 14000, true);
    const double below = RVTemperatureValueMapper::mapValue(100, true);
    const double justAbove = RVTemperatureValueMapper::mapValue(600, true);
    for (double v : {atBound, below, justAbove, RVTemperatureValueMapper::mapValue(-5000, true)})
        EXPECT_TRUE(std::isfinite(v));
    // Temperatures under the bound lie beyond the slider's lower end of -100, and they may not
    // overtake one just above the bound, so the order is kept.
    EXPECT_LT(below, -100);
    EXPECT_LE(below, justAbove);
    EXPECT_TRUE(std::isfinite(RVTemperatureValueMapper::mapValue(std::nan(""), true)));
}

TEST(WhiteBalanceGradient, PlacesTheDefaultColourAtTheDefault)
{
    using E = RVColorTemperatureEffectViewController;
    // The default's share of the range fixes the stop at defaultIndex, and the other colours are
    // spread evenly on either side. For -50 in -100..100 the share is 0.25: two steps of 0.125
    // lead up to it and two of 0.375 lead on to 0.625 and 1. In the Kelvin case the shares are
    // taken after mapping to -100, 0 and 100, so 6500 sits at 0.5; taken directly it would be 4500
    // / 23000, about 0.2.
    const struct {
        const char* name;
        double def, min, max;
        int count, defaultIndex;
        bool kelvin;
        QList<double> expected;
    } cases[] = {
        {"centred default", 0, -100, 100, 3, 1, false, {0, 0.5, 1}},
        {"default off centre", -50, -100, 100, 5, 2, false, {0, 0.125, 0.25, 0.625, 1}},
        {"default colour first", 0, -100, 100, 3, 0, false, {0.5, 0.75, 1}},
        // Dividing by the empty range or by no colour above the default must not give NaN.
        {"empty range", 5, 5, 5, 3, 1, false, {0, 0.5, 1}},
        {"default colour last", 0, -100, 100, 3, 2, false, {0, 0.25, 0.5}},
        {"Kelvin scale", 6500, 2000, 25000, 3, 1, true, {0, 0.5, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<double> got = E::colorLocations(c.def, c.min, c.max, c.count, c.defaultIndex,
                                                    c.kelvin ? E::ValueMapper(&RVTemperatureValueMapper::mapValue)
                                                             : E::ValueMapper());
        // Asserted, not merely expected, because the loop below indexes both lists with the same
        // counter.
        ASSERT_EQ(got.size(), c.expected.size());
        for (int i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-4) << "colour " << i;
    }
    // With no colours there is no stop to place, so the list is empty even though the default
    // index 0 points at nothing.
    EXPECT_TRUE(E::colorLocations(0, -100, 100, 0, 0).isEmpty());
}

// Values are rounded to three decimals and then cut to their whole part before comparison. A tint
// of 0.9 becomes 0 and counts as default, while 1.2 becomes 1 and does not. 6499.9996 first
// becomes 6500.000; cutting it directly would leave 6499 and miss the default.
TEST(WhiteBalanceDefault, ComparesWholePartsAfterThreeDecimals)
{
    using E = RVColorTemperatureEffectViewController;
    EXPECT_TRUE(E::isDefaultTemperatureAndTint(6500.0004, 6500, 0, 0));
    EXPECT_TRUE(E::isDefaultTemperatureAndTint(6500, 6500, 0.9, 0));
    EXPECT_TRUE(E::isDefaultTemperatureAndTint(6499.9996, 6500, 0, 0)) << "rounds to 6500.000 first";
    EXPECT_FALSE(E::isDefaultTemperatureAndTint(6501, 6500, 0, 0));
    EXPECT_FALSE(E::isDefaultTemperatureAndTint(6500, 6500, 1.2, 0));
    // NaN must not pass for a default value.
    EXPECT_FALSE(E::isDefaultTemperatureAndTint(std::nan(""), 6500, 0, 0));
}

} // namespace

namespace {

class FilterEditorOverEngine : public PanelTest {
protected:
    // Adds a new filter to the document on every call and returns its effect with the given
    // identifier, or null if it has none. The filter is remembered in m_layer only on a match, for
    // viewModelFor to use.
    RVImageEffectPtr effectOf(const QString& layerId, const QString& effectId)
    {
        const RVLayerPtr filter = addFilter(layerId);
        for (const auto& e : filter->effects())
            if (e->identifier() == effectId) {
                m_layer = filter;
                return e;
            }
        return nullptr;
    }
    // Pairs the effect with the layer of the last successful effectOf call, so it has to be called
    // before effectOf finds an effect in another filter.
    std::shared_ptr<RVEffectViewModel> viewModelFor(const RVImageEffectPtr& effect)
    {
        auto vm = std::make_shared<RVEffectViewModel>(document);
        vm->setEffect(effect);
        vm->setLayer(m_layer);
        return vm;
    }
    RVLayerPtr m_layer;
};

TEST_F(FilterEditorOverEngine, MovingATemperatureSliderMakesThePresetCustomUntilTheValuesAreDefaultAgain)
{
    const RVImageEffectPtr effect = effectOf(QStringLiteral("WhiteBalanceAdjustmentLayer"), QStringLiteral("VESKWhiteBalanceEffect"));
    ASSERT_TRUE(effect);
    RVColorTemperatureEffectViewController editor;
    editor.setViewModel(viewModelFor(effect));
    editor.view();
    ASSERT_TRUE(editor.temperatureParameter() && editor.tintParameter());
    EXPECT_EQ(editor.collectionButton()->text(), QStringLiteral("As Shot"));

    editor.temperatureSlider()->userSetValue(40);
    // The slider works in the parameter's own units: 40 is stored as 40, not as a Kelvin figure.
    EXPECT_DOUBLE_EQ(editor.temperatureParameter()->value(), 40);
    EXPECT_EQ(effect->selectedPresetId(), QStringLiteral("Custom"));
    EXPECT_EQ(editor.collectionButton()->text(), QStringLiteral("Custom"));
    // Custom describes a state and is not one of the menu's presets, so no row may stay checked
    // while it applies.
    for (const auto* item : editor.collectionMenu()->itemArray())
        EXPECT_FALSE(item->state()) << item->title().toStdString();

    // Back at the defaults the first preset is checked again.
    editor.temperatureSlider()->userSetValue(0);
    // The user only moved the slider back; no preset was chosen. The editor has to recognise the
    // default values itself and drop the Custom label.
    EXPECT_EQ(editor.collectionButton()->text(), QStringLiteral("As Shot"));
    EXPECT_TRUE(editor.collectionMenu()->itemArray().first()->state());
}

TEST_F(FilterEditorOverEngine, PresetsSetTemperatureAndTintAndTheFirstResetsThem)
{
    const RVImageEffectPtr effect = effectOf(QStringLiteral("WhiteBalanceAdjustmentLayer"), QStringLiteral("VESKWhiteBalanceEffect"));
    ASSERT_TRUE(effect);
    RVColorTemperatureEffectViewController editor;
    editor.setViewModel(viewModelFor(effect));
    editor.view();
    const auto presets = effect->presets();
    // The preset is found by name so that the test does not depend on its position. The -1
    // survives if the name is absent, and the assertion then stops before it is used as an index.
    int fluorescent = -1;
    for (int i = 0; i < presets.size(); ++i)
        if (presets[i]->name() == QStringLiteral("Fluorescent"))
            fluorescent = i;
    ASSERT_GE(fluorescent, 0);
    editor.collectionSelected(fluorescent);
    EXPECT_DOUBLE_EQ(editor.temperatureParameter()->value(), -28);
    EXPECT_DOUBLE_EQ(editor.tintParameter()->value(), 15) << "the engine's tint scale shown as two thirds";
    EXPECT_EQ(effect->selectedPresetId(), QStringLiteral("Fluorescent"));
    EXPECT_EQ(editor.collectionButton()->text(), QStringLiteral("Fluorescent"));
    // The separator's row is not a preset; an index past the end changes nothing.
    editor.collectionSelected(int(presets.size()));
    EXPECT_EQ(effect->selectedPresetId(), QStringLiteral("Fluorescent"));

    // Row 0 is the reset: it must undo both values the Fluorescent preset wrote, -28 and 15.
    editor.collectionSelected(0);
    EXPECT_DOUBLE_EQ(editor.temperatureParameter()->value(), 0);
    EXPECT_DOUBLE_EQ(editor.tintParameter()->value(), 0);
    EXPECT_EQ(editor.collectionButton()->text(), QStringLiteral("As Shot"));
}

TEST_F(FilterEditorOverEngine, LensSwitchRowShowsOnAboveZeroAndWritesItsOwnOnValue)
{
    const RVImageEffectPtr effect =
        effectOf(QStringLiteral("LensTransformAdjustmentLayer"), QStringLiteral("VESKLensCorrectionEffect"));
    ASSERT_TRUE(effect);
    const RVEffectParameterPtr profile = effect->parameterWithIdentifier(QStringLiteral("AutoLensCorrectionOn"));
    ASSERT_TRUE(profile);
    // The row type is registered before the factory is asked for a controller, as the cast below
    // expects the factory to return that type.
    RVALCParameterViewController::registerRowType();
    // The factory hands back a bare pointer, and the test takes ownership of it here.
    std::unique_ptr<RVSViewController> made(RVParamViewControllersFactory::controllerForParameter(profile));
    auto* row = qobject_cast<RVALCParameterViewController*>(made.get());
    ASSERT_TRUE(row) << "the lens switches get the check box";
    EXPECT_EQ(row->ALCCheck()->text(), profile->name());

    // The value is written to the parameter, not through the row, so this also checks that the row
    // follows outside changes. Any amount above zero counts as on. Clicking off stores 0, and
    // clicking on again stores the row's own 10, not the earlier 0.5.
    profile->setValue(0.5);
    EXPECT_TRUE(row->ALCCheck()->isChecked());
    row->ALCCheck()->click();
    EXPECT_DOUBLE_EQ(profile->value(), 0);
    EXPECT_FALSE(row->ALCCheck()->isChecked());
    row->ALCCheck()->click();
    EXPECT_DOUBLE_EQ(profile->value(), 10);

    // Switches of other effects keep their pop-up.
    const RVImageEffectPtr other = effectOf(QStringLiteral("BiColorAdjustmentLayer"), QStringLiteral("VESKBiColorEffect"));
    if (other)
        for (const auto& p : other->parameters())
            if (p->kind() == RVEffectParameterProtocol::Kind::Toggle) {
                // Made after the lens row was registered, which shows that the registration does
                // not claim the toggles of other effects.
                std::unique_ptr<RVSViewController> popUp(RVParamViewControllersFactory::controllerForParameter(p));
                EXPECT_FALSE(qobject_cast<RVALCParameterViewController*>(popUp.get()));
            }
}

TEST_F(FilterEditorOverEngine, LensAndTransformPanelMakesRowsOnceAndRebindsThemToALaterFilter)
{
    const RVLayerPtr first = addFilter(QStringLiteral("LensTransformAdjustmentLayer"));
    const RVLayerPtr second = addFilter(QStringLiteral("LensTransformAdjustmentLayer"));
    // Builds a fresh view model from the layer's first effect, so switching filters in this test
    // means replacing the whole view model.
    auto bind = [&](const RVLayerPtr& layer) {
        auto vm = std::make_shared<RVEffectViewModel>(document);
        vm->setEffect(layer->effects().first());
        vm->setLayer(layer);
        return vm;
    };
    RVLensAndTransformAdjustVC panel;
    panel.setViewModel(bind(first));
    panel.view();
    // Copies taken while the first filter is bound; the last check compares them with the
    // parameters of the second.
    const QList<RVEffectParameterPtr> lens = panel.lensParams(), transform = panel.transformParams();
    ASSERT_FALSE(lens.isEmpty());
    ASSERT_FALSE(transform.isEmpty());
    ASSERT_EQ(panel.lensVCs().size(), lens.size());
    ASSERT_EQ(panel.transformVCs().size(), transform.size());
    // Only the Distortion row of the lens page shows the grid; every transform row does.
    for (int i = 0; i < lens.size(); ++i)
        EXPECT_EQ(bool(panel.lensVCs()[i]->highlightedCallback()), lens[i]->identifier() == u"Distortion")
            << lens[i]->identifier().toStdString();
    for (const auto& row : panel.transformVCs())
        EXPECT_TRUE(row->highlightedCallback());

    // Outside the lens and transform modes the reset and the grid do nothing.
    lens.last()->setValue(lens.last()->maxValue());
    int posted = 0;
    // The observation is kept in a variable for the whole test and listens for this document
    // alone, so posted counts the grid notices the callbacks below would send.
    auto observation = RVNotificationCenter::defaultCenter().observe(kRVSliderViewHighlightedNotification, document.get(),
                                                                     [&](const RVNotification&) { ++posted; });
    for (const auto& row : panel.lensVCs())
        if (row->highlightedCallback())
            row->highlightedCallback()(true);
    EXPECT_EQ(posted, 0);
    panel.reset();
    EXPECT_EQ(lens.last()->value(), lens.last()->maxValue());

    // Guarded pointers turn null when their object is deleted, so the comparison after the
    // rebinding also fails if the rows were destroyed and replaced.
    const QList<QPointer<RVParamViewController>> rows = panel.lensVCs();
    panel.setViewModel(bind(second));
    EXPECT_EQ(panel.lensVCs(), rows) << "the rows are re-bound, not made again";
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->parameter(), panel.lensParams()[i]);
    // Equal rows alone would not prove a rebinding; the parameters must also be other objects than
    // those of the first filter.
    EXPECT_NE(panel.lensParams().first(), lens.first());
}

class WhiteBalancePipette : public FilterEditorOverEngine {
protected:
    // Left half a grey under a warm light, right half a plain grey.
    QImage photoPixels() const override
    {
        // The halves differ only from left to right, so a point's height does not affect which
        // colour it meets, whichever edge rows are counted from. The warm pixels fall evenly from
        // red to blue, 150, 118, 86, while the plain ones have equal channels.
        QImage pixels(96, 72, QImage::Format_RGB32);
        pixels.fill(QColor(120, 120, 120));
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 48; ++x)
                pixels.setPixel(x, y, qRgb(150, 118, 86));
        return pixels;
    }
};

TEST_F(WhiteBalancePipette, AWarmGreyLowersTheTemperatureAndAPlainGreyLeavesItAsOneCustomStep)
{
    const RVImageEffectPtr effect = effectOf(QStringLiteral("WhiteBalanceAdjustmentLayer"), QStringLiteral("VESKWhiteBalanceEffect"));
    ASSERT_TRUE(effect);
    RVColorTemperatureEffectViewController editor;
    editor.setViewModel(viewModelFor(effect));
    editor.view();
    const auto history = document->historyManager();
    // Points of the cropped picture, origin at the bottom left.
    const struct {
        const char* name;
        QPointF point;
        bool warm;
    } cases[] = {{"warm grey", {20, 36}, true}, {"plain grey", {70, 36}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the defaults, so the second does not inherit the first one's
        // correction.
        editor.collectionSelected(0);
        waitForEngine();
        // Read once the reset has been worked off, so its own history step is not counted with the
        // pick.
        const int64_t levels = history->levelsOfHistory();
        ASSERT_TRUE(editor.pickWhiteBalanceAt(c.point, processor()));
        waitForEngine();
        if (c.warm) {
            // Checks the direction and a clear size of the correction, not an exact figure.
            EXPECT_LT(editor.temperatureParameter()->value(), -10);
        } else {
            EXPECT_NEAR(editor.temperatureParameter()->value(), 0, 0.5);
            EXPECT_NEAR(editor.tintParameter()->value(), 0, 0.5);
        }
        EXPECT_EQ(effect->selectedPresetId(), QStringLiteral("Custom"));
        // The warm pick changes temperature and tint but adds a single level. The plain pick
        // leaves the values near zero and adds none, although the preset still becomes Custom.
        EXPECT_EQ(history->levelsOfHistory(), levels + (c.warm ? 1 : 0)) << "both values are one step";
    }
    // Undo takes temperature and tint back together.
    editor.collectionSelected(0);
    waitForEngine();
    ASSERT_TRUE(editor.pickWhiteBalanceAt({20, 36}, processor()));
    waitForEngine();
    // A single undo must bring both values to zero; two separate steps would leave one of them
    // corrected.
    history->undo();
    waitForEngine();
    EXPECT_DOUBLE_EQ(editor.temperatureParameter()->value(), 0);
    EXPECT_DOUBLE_EQ(editor.tintParameter()->value(), 0);
}

TEST(WhiteBalancePipetteSample, IsAFewPixelsAroundThePointInsideTheImage)
{
    using E = RVColorTemperatureEffectViewController;
    const QSizeF image(400, 300);
    RVTCropDescription shifted = RVTCropDescription::descriptionForImageSize(image);
    shifted.setCropRect(QRectF(100, 50, 200, 100));
    // Starts as a copy of the shifted crop, so both share the same rectangle and differ in
    // rotation only.
    RVTCropDescription turned = shifted;
    turned.setRotation(M_PI / 2);
    // The sample reaches two pixels either way from the picked pixel: (10.3, 20.7) lies in pixel
    // (10, 20), giving a 5 by 5 square from (8, 18). At the corner the part outside is cut off and
    // 3 by 3 remains. A crop adds its origin, so (10, 10) becomes (110, 60). Under the quarter
    // turn the crop's centre (200, 100) stays put, and a point 10 to its right lands 10 further
    // along y, at (200, 110).
    const struct {
        const char* name;
        QPointF point;
        RVTCropDescription crop;
        QRectF expected;
    } cases[] = {
        {"no crop", {10.3, 20.7}, RVTCropDescription(), {8, 18, 5, 5}},
        {"the corner", {0, 0}, RVTCropDescription(), {0, 0, 3, 3}},
        {"a crop", {10, 10}, shifted, {108, 58, 5, 5}},
        {"a turned crop about its centre", {100, 50}, turned, {198, 98, 5, 5}},
        {"a turned crop off its centre", {110, 50}, turned, {198, 108, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF got = E::sampleRectForPoint(c.point, c.crop, image);
        // Compared with a tiny tolerance because the sine and cosine of a quarter turn are not
        // exact in floating point.
        EXPECT_NEAR(got.x(), c.expected.x(), 1e-9);
        EXPECT_NEAR(got.y(), c.expected.y(), 1e-9);
        EXPECT_NEAR(got.width(), c.expected.width(), 1e-9);
        EXPECT_NEAR(got.height(), c.expected.height(), 1e-9);
    }
}

} // namespace
