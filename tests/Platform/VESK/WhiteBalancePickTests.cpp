// The white balance pipette's arithmetic against the engine's own white balance effects: the
// values found must really make the picked colour neutral when rendered.
#include "VeskTestSupport.h"

#include "vesk/EffectIDs.h"
#include "vesk/WhiteBalancePick.h"

#include <QImage>

#include <algorithm>
#include <cmath>

using namespace vesktest;

namespace {

struct Model {
    const char* id;
    vesk::WhiteBalanceValues defaults;
};

const Model kModels[] = {
    {vesk::ids::whiteBalance, {0, 0}},
    {vesk::ids::developCommon, {0, 0}},
    {vesk::ids::rawWhiteBalance, {5500, 0}},
    {vesk::ids::developCommonRaw, {5500, 0}},
};

class WhiteBalancePick : public VeskTest {};

Rgb rendered(const char* id, const vesk::WhiteBalanceValues& v, const Rgb& colour)
{
    const vesk::Stack stack = singleEffect(id, {{"Temperature", v.temperature}, {"Tint", v.tint}});
    return meanOf(applyStack(flatLinear(8, 8, colour), stack));
}

double spread(const Rgb& c)
{
    const double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    return (hi - lo) / hi;
}

} // namespace

TEST_F(WhiteBalancePick, ACastGreyBecomesNeutralAndAPlainGreyKeepsTheDefaults)
{
    struct Case {
        const char* name;
        Rgb colour;
        int temperatureMoves;   // -1 lower, 0 unchanged, +1 higher
    };
    const Case cases[] = {
        {"neutral grey", {0.2, 0.2, 0.2}, 0},
        // Within what the raster photos' sliders can undo (red against blue up to about 1.85).
        {"warm cast", {0.24, 0.20, 0.16}, -1},
        {"cool cast", {0.16, 0.20, 0.25}, +1},
        {"green cast", {0.19, 0.22, 0.19}, 0},
    };
    for (const Model& m : kModels)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.id) + ": " + c.name);
            const Rgb seen = rendered(m.id, m.defaults, c.colour);
            const auto picked = vesk::neutralizingWhiteBalance(m.id, m.defaults, seen);
            ASSERT_TRUE(picked);
            const double tolerance = std::abs(m.defaults.temperature) > 100 ? 20 : 0.5;
            if (c.temperatureMoves == 0) {
                EXPECT_NEAR(picked->temperature, m.defaults.temperature, tolerance);
            } else if (c.temperatureMoves < 0) {
                EXPECT_LT(picked->temperature, m.defaults.temperature - tolerance);
            } else {
                EXPECT_GT(picked->temperature, m.defaults.temperature + tolerance);
            }
            if (c.colour[0] == c.colour[1] && c.colour[1] == c.colour[2]) {
                EXPECT_NEAR(picked->tint, m.defaults.tint, 0.5);
            }
            EXPECT_LT(spread(rendered(m.id, *picked, c.colour)), 0.01);
        }
}

TEST_F(WhiteBalancePick, APickWithAnotherSettingInPlaceStillEndsNeutral)
{
    // The colour is seen through the current setting: the answer undoes it as well.
    const Rgb colour{0.24, 0.20, 0.16};
    const struct {
        const char* id;
        vesk::WhiteBalanceValues current;
    } cases[] = {{vesk::ids::whiteBalance, {40, -20}}, {vesk::ids::rawWhiteBalance, {8000, 30}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto picked = vesk::neutralizingWhiteBalance(c.id, c.current, rendered(c.id, c.current, colour));
        ASSERT_TRUE(picked);
        EXPECT_LT(spread(rendered(c.id, *picked, colour)), 0.01);
    }
}

TEST_F(WhiteBalancePick, ColoursWithoutAnswerAndCastsBeyondTheRange)
{
    EXPECT_FALSE(vesk::neutralizingWhiteBalance(vesk::ids::whiteBalance, {}, {0.2, 0.2, 0.0}));
    EXPECT_FALSE(vesk::neutralizingWhiteBalance(vesk::ids::whiteBalance, {}, {NAN, 0.2, 0.2}));
    EXPECT_FALSE(vesk::neutralizingWhiteBalance(vesk::ids::whiteBalance, {NAN, 0}, {0.2, 0.2, 0.2}));
    EXPECT_FALSE(vesk::neutralizingWhiteBalance("VESKExposureEffect", {}, {0.2, 0.2, 0.2}));
    // A red far beyond what the slider can undo stops at its end, never past it.
    const auto extreme = vesk::neutralizingWhiteBalance(vesk::ids::whiteBalance, {}, {0.9, 0.1, 0.001});
    ASSERT_TRUE(extreme);
    EXPECT_DOUBLE_EQ(std::round(extreme->temperature), -100);
    EXPECT_GE(extreme->tint, -100);
    EXPECT_LE(extreme->tint, 100);
}

TEST_F(WhiteBalancePick, TheSampleIsAveragedInLinearLight)
{
    EXPECT_FALSE(vesk::meanLinearColor(vesk::Picture()));
    QImage sample(5, 5, QImage::Format_RGB888);
    sample.fill(QColor(188, 188, 188));
    // Half black, half white: the mean of the light, not of the code values.
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(0, 0, 0));
    halves.setPixel(1, 0, qRgb(255, 255, 255));
    const auto grey = vesk::meanLinearColor(vesk::fromQImage(sample)), half = vesk::meanLinearColor(vesk::fromQImage(halves));
    ASSERT_TRUE(grey && half);
    EXPECT_NEAR((*grey)[1], 0.5, 0.01);
    EXPECT_NEAR((*half)[0], 0.5, 1e-9);
}
