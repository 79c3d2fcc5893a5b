// Blend modes against their formulas, and layers composited by amount and mask.
#include "VeskTestSupport.h"

#include "vesk/Blend.h"
#include "vesk/EffectIDs.h"
#include "vesk/Mask.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace vesktest;
using vips::VImage;
using vesk::BlendMode;

// Reference formulas, one channel or one colour at a time.
double lumOf(const Rgb& c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }
// Brings a colour back into 0 to 1 by pulling its channels towards their luminosity, which stays
// as it was. With {1.2, 0.5, 0.2} the luminosity is 0.677, the scale is 0.323 / 0.523, and the
// largest channel lands on 1.
Rgb clipColor(Rgb c)
{
    // Taken once before the loop, because the loop overwrites the channels these are computed
    // from. With a luminosity strictly inside 0 to 1, both divisors below are positive whenever
    // they are used.
    const double l = lumOf(c), n = std::min({c[0], c[1], c[2]}), x = std::max({c[0], c[1], c[2]});
    for (double& v : c) {
        if (n < 0)
            v = l + (v - l) * l / (l - n);
        if (x > 1)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}
// The three weights add up to 1, so adding d to every channel shifts the luminosity by exactly d.
// The shift can push channels out of range, hence the clip at the end.
Rgb setLum(Rgb c, double l)
{
    const double d = l - lumOf(c);
    for (double& v : c)
        v += d;
    return clipColor(c);
}
double satOf(const Rgb& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }
// Stretches the channels so that the smallest becomes 0 and the largest s: {0.7, 0.3, 0.1} with s
// 0.6 gives {0.6, 0.2, 0}. A grey has no range to stretch and becomes black, which avoids a
// division by zero.
Rgb setSat(Rgb c, double s)
{
    const double n = std::min({c[0], c[1], c[2]}), range = satOf(c);
    for (double& v : c)
        v = range > 0 ? (v - n) * s / range : 0;
    return c;
}

Rgb perChannel(const Rgb& a, const Rgb& b, const std::function<double(double, double)>& f)
{
    return {f(a[0], b[0]), f(a[1], b[1]), f(a[2], b[2])};
}

// Here a is the base and b the layer on top. The order matters for the uneven modes: Subtract
// takes the top from the base, Overlay branches on the base and HardLight on the top.
Rgb reference(BlendMode mode, const Rgb& a, const Rgb& b)
{
    switch (mode) {
    case BlendMode::Normal: return b;
    case BlendMode::Multiply: return perChannel(a, b, [](double x, double y) { return x * y; });
    case BlendMode::Screen: return perChannel(a, b, [](double x, double y) { return x + y - x * y; });
    case BlendMode::Darken: return perChannel(a, b, [](double x, double y) { return std::min(x, y); });
    case BlendMode::Lighten: return perChannel(a, b, [](double x, double y) { return std::max(x, y); });
    case BlendMode::Difference: return perChannel(a, b, [](double x, double y) { return std::fabs(x - y); });
    case BlendMode::Subtract: return perChannel(a, b, [](double x, double y) { return std::max(0.0, x - y); });
    case BlendMode::ColorBurn:
        // The order of the tests matters: a full base stays 1 even under a zero top, and the zero
        // top is caught before the division. Base 0.9 under 0.2 gives 1 - 0.1 / 0.2 = 0.5, while
        // base 0.8 under 0.1 reaches the cap and gives 0.
        return perChannel(a, b, [](double x, double y) { return x >= 1 ? 1 : y <= 0 ? 0 : 1 - std::min(1.0, (1 - x) / y); });
    case BlendMode::Overlay:
        return perChannel(a, b, [](double x, double y) { return x < 0.5 ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); });
    case BlendMode::HardLight:
        return perChannel(a, b, [](double x, double y) { return y < 0.5 ? 2 * x * y : 1 - 2 * (1 - x) * (1 - y); });
    case BlendMode::SoftLight:
        return perChannel(a, b, [](double x, double y) {
            // The polynomial and the square root meet at 0.25, where both give 0.5, so the curve
            // has no jump.
            const double d = x <= 0.25 ? ((16 * x - 12) * x + 4) * x : std::sqrt(x);
            return y <= 0.5 ? x - (1 - 2 * y) * x * (1 - x) : x + (2 * y - 1) * (d - x);
        });
    case BlendMode::Luminosity: return setLum(a, lumOf(b));
    case BlendMode::Color: return setLum(b, lumOf(a));
    // Saturation is set first because setting it changes the luminosity, which the outer call then
    // restores to the base's.
    case BlendMode::Hue: return setLum(setSat(b, satOf(a)), lumOf(a));
    }
    return b;
}

// Pairs that visit both branches of every piecewise formula.
const std::vector<std::pair<Rgb, Rgb>> kPairs = {
    {{0.2, 0.5, 0.8}, {0.7, 0.3, 0.1}},
    {{0.9, 0.1, 0.4}, {0.2, 0.6, 0.95}},
    {{0.1, 0.15, 0.05}, {0.6, 0.2, 0.9}},
    {{0.5, 0.5, 0.5}, {0.25, 0.75, 0.5}},
    {{0.95, 0.8, 0.85}, {0.05, 0.1, 0.4}},
};

// Lays the colours out as one row of three-band float pixels, so colour i is read back at (i, 0).
// The vector ends with this function, so the image must not depend on its memory.
VImage pixels(const std::vector<Rgb>& colours)
{
    std::vector<float> data;
    for (const Rgb& c : colours)
        data.insert(data.end(), {float(c[0]), float(c[1]), float(c[2])});
    return imageCopy(data.data(), data.size() * sizeof(float), int(colours.size()), 1, 3, VIPS_FORMAT_FLOAT);
}

class BlendFormula : public VeskTest, public ::testing::WithParamInterface<BlendMode> {};

TEST_P(BlendFormula, MatchesTheFormulaOnPixelPairs)
{
    std::vector<Rgb> bases, tops;
    for (const auto& [a, b] : kPairs) {
        bases.push_back(a);
        tops.push_back(b);
    }
    // libvips evaluates lazily; rendering to memory once keeps each getpoint below from running
    // the pipeline again.
    const VImage out = vesk::blend(pixels(bases), pixels(tops), GetParam()).cast(VIPS_FORMAT_FLOAT).copy_memory();
    for (size_t i = 0; i < kPairs.size(); ++i) {
        const Rgb want = reference(GetParam(), kPairs[i].first, kPairs[i].second);
        const std::vector<double> got = out.getpoint(int(i), 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[size_t(c)], want[size_t(c)], 1e-4) << "pair " << i << " channel " << c;
    }
}

// Modes are listed by hand. A new one needs an entry here and a case in the reference function,
// which otherwise falls through to returning the top colour.
INSTANTIATE_TEST_SUITE_P(AllModes, BlendFormula,
                         ::testing::Values(BlendMode::Normal, BlendMode::Multiply, BlendMode::ColorBurn, BlendMode::Screen,
                                           BlendMode::Overlay, BlendMode::SoftLight, BlendMode::Darken, BlendMode::HardLight,
                                           BlendMode::Lighten, BlendMode::Difference, BlendMode::Subtract,
                                           BlendMode::Luminosity, BlendMode::Hue, BlendMode::Color));

class Compositing : public VeskTest {};

// An exposure of 1 doubles linear values, which lets the tests state the expected pixels by simple
// arithmetic.
vesk::Stack exposureLayer(double amount, vesk::MaskPtr mask = nullptr, bool inverted = false)
{
    vesk::Stack stack = singleEffect(vesk::ids::exposure, {{"Exposure", 1.0}});
    stack.layers[0].amount = amount;
    stack.layers[0].mask = std::move(mask);
    stack.layers[0].maskInverted = inverted;
    return stack;
}

TEST_F(Compositing, MaskOverHalfTheImageAppliesTheLayerToThatHalfOnly)
{
    const int w = 64, h = 32;
    const VImage in = syntheticLinear(w, h);
    const auto left = vesk::addPolygon(*vesk::makeMask(w, h), {{0, 0}, {w / 2.0, 0}, {w / 2.0, double(h)}, {0, double(h)}});
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain");
        const VImage out = applyStack(in, exposureLayer(1, left, inverted));
        const VImage doubled = in * 2.0;
        const QRect l(0, 0, w / 2, h), r(w / 2, 0, w / 2, h);
        // Inverting the mask swaps the halves: the half that is on must match the doubled input,
        // the other the untouched input.
        const QRect on = inverted ? r : l, off = inverted ? l : r;
        EXPECT_LT(maxDifference(out.extract_area(on.x(), 0, on.width(), h), doubled.extract_area(on.x(), 0, on.width(), h)), 2e-3);
        EXPECT_LT(maxDifference(out.extract_area(off.x(), 0, off.width(), h), in.extract_area(off.x(), 0, off.width(), h)), 2e-3);
    }
}

// A masked layer of pointwise effects runs as one pass; its pixels are those of the general path,
// which the same layer takes with an effect that reads around its pixels (a sharpen of amount 0).
TEST_F(Compositing, AMaskedPointwiseLayerGivesThePixelsOfTheGeneralPath)
{
    const int w = 64, h = 32;
    const VImage in = syntheticLinear(w, h);
    // The slanted edge moves two pixels left with each row, so the boundary falls in a different
    // place on every row.
    const auto wedge = vesk::addPolygon(*vesk::makeMask(w, h), {{0, 0}, {double(w), 0}, {0, double(h)}});
    struct Case { double amount; bool inverted; };
    for (const Case& k : {Case{1, false}, Case{1, true}, Case{0.4, false}, Case{0.4, true}}) {
        SCOPED_TRACE(testing::Message() << "amount " << k.amount << (k.inverted ? " inverted" : ""));
        vesk::Stack fused = exposureLayer(k.amount, wedge, k.inverted);
        fused.layers[0].effects.push_back({vesk::ids::saturation, true, {{"Saturation", 40.0}}});
        vesk::Stack general = fused;
        general.layers[0].effects.push_back({vesk::ids::sharpen, true, {{"Amount", 0.0}}});
        // The difference must be exactly 0, with no tolerance, so the choice of path can never
        // show in the picture.
        EXPECT_EQ(maxDifference(applyStack(in, fused), applyStack(in, general)), 0);
    }
}

TEST_F(Compositing, AmountMixesTheLayerWithWhatLiesBelow)
{
    const VImage in = flatLinear(16, 16, {0.2, 0.3, 0.4});
    // Halfway between 0.2 and its double 0.4 is 0.3; for the third channel, between 0.4 and 0.8,
    // it is 0.6.
    const Rgb half = meanOf(applyStack(in, exposureLayer(0.5)));
    EXPECT_NEAR(half[0], 0.3, 2e-3);
    EXPECT_NEAR(half[2], 0.6, 2e-3);
    EXPECT_LT(maxDifference(applyStack(in, exposureLayer(0)), in), 1e-3);
}

TEST_F(Compositing, HiddenAndDisabledLayersAndEffectsDoNothing)
{
    const VImage in = syntheticLinear(16, 16);
    vesk::Stack hidden = exposureLayer(1);
    hidden.layers[0].hidden = true;
    vesk::Stack disabled = exposureLayer(1);
    disabled.layers[0].enabled = false;
    vesk::Stack effectOff = exposureLayer(1);
    effectOff.layers[0].effects[0].enabled = false;
    // An effect the engine does not know is passed over, and the picture comes through as if the
    // layer were empty.
    vesk::Stack unknown = singleEffect("NoSuchEffect");
    for (const vesk::Stack* s : {&hidden, &disabled, &effectOff, &unknown})
        EXPECT_LT(maxDifference(applyStack(in, *s), in), 1e-3);
}

TEST_F(Compositing, SublayersRunAfterTheLayerEffectsAndLayersStackBottomUp)
{
    const VImage in = flatLinear(8, 8, {0.1, 0.1, 0.1});
    vesk::Stack stack = singleEffect(vesk::ids::exposure, {{"Exposure", 1.0}});
    vesk::LayerState sub;
    sub.effects.push_back({vesk::ids::exposure, true, {{"Exposure", 1.0}}});
    // Screen makes the order visible. Were the sublayer to run first, 0.2 screened over 0.1 would
    // give 0.28 and the doubling 0.56, not the 0.52 expected below.
    sub.blend = BlendMode::Screen;
    stack.layers[0].sublayers.push_back(sub);
    // 0.1 doubled is 0.2; the sublayer doubles again to 0.4 and screens it over 0.2.
    EXPECT_NEAR(meanOf(applyStack(in, stack))[0], 0.2 + 0.4 - 0.08, 2e-3);
}

} // namespace
