/*
 * Checks the two halves of the tone curve code: sampling knots into a table, and converting a
 * curve to and from a flat array of numbers. The table tests pass knots, a power and a step count
 * n to sample and expect n + 1 values, evenly spaced in x from 0 to 1. The storage tests feed
 * arrays, many of them malformed, to fromStored and expect a usable curve back. The two halves
 * meet where a curve read from an oversized array is sampled. The tests share no state and can run
 * in any order.
 */
#include "vesk/ToneCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vesk::tonecurve;

namespace {

struct TableCase {
    const char* name;
    std::vector<Point> points;
    double power;
    int n;
    std::vector<double> expected;
};

class ToneCurveTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(ToneCurveTableTest, SamplesTheWarpedSpline)
{
    const TableCase& c = GetParam();
    const std::vector<double> table = sample(c.points, c.power, c.n);
    ASSERT_EQ(table.size(), c.expected.size());
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_NEAR(table[i], c.expected[i], 1e-6) << "sample " << i;
}

// MidKnotRaised follows a natural cubic spline: between (0, 0) and (0.5, 0.75) the straight line
// gives 0.375 at x = 0.25, and the curvature of -3 at the middle knot adds 0.046875, hence
// 0.421875. In UnsortedAndOutside the knots clamp to (1, 1) and (0, 0), which sorted are the
// identity.
INSTANTIATE_TEST_SUITE_P(
    Tables, ToneCurveTableTest,
    ::testing::Values(
        TableCase{"MidKnotRaised", {{0, 0}, {0.5, 0.75}, {1, 1}}, 0.5, 4, {0, 0.421875, 0.75, 0.921875, 1}},
        TableCase{"NeutralIsIdentity", {{0, 0}, {1, 1}}, 0.5, 4, {0, 0.25, 0.5, 0.75, 1}},
        // Black point moved right and white point left: flat ends at the knots' outputs.
        TableCase{"EndKnotsInside", {{0.5, 0.2}, {0.75, 0.9}}, 0.5, 4, {0.2, 0.2, 0.2, 0.9, 0.9}},
        // Out of order and outside the square: clamped, then sorted.
        TableCase{"UnsortedAndOutside", {{2, 1.5}, {-1, -3}}, 0.5, 4, {0, 0.25, 0.5, 0.75, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneCurveTable, PowerBendsTheTwoKnotLineIntoAGamma)
{
    const double e = powerExponent(0.0);
    EXPECT_DOUBLE_EQ(e, 3.5);
    EXPECT_DOUBLE_EQ(powerExponent(1.0), 0.25);
    const std::vector<double> table = sample({{0, 0}, {1, 1}}, 0.0, 100);
    ASSERT_EQ(table.size(), 101u);
    // The exponent 1 / 3.5 lifts the whole curve: about 0.518 at 0.1, 0.820 at 0.5 and 0.970 at
    // 0.9.
    for (int i : {10, 50, 90})
        EXPECT_NEAR(table[size_t(i)], std::pow(i / 100.0, 1 / e), 0.011) << i;
    EXPECT_DOUBLE_EQ(table.back(), 1);
}

// Knots that make the cubic overshoot, or share an x (a vertical step): every sample is a number
// in [0, 1] and the knots are met.
TEST(ToneCurveTable, StaysInTheSquare)
{
    const std::vector<std::vector<Point>> curves = {
        {{0, 0}, {0.25, 1}, {0.5, 0}, {1, 0}},
        {{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}},
        {{0, 0}, {0.5, 0.5}, {0.5, 0.5}, {0.5, 0.9}, {1, 1}},
    };
    for (const auto& points : curves) {
        const std::vector<double> table = sample(points, 0.5, 8);
        ASSERT_EQ(table.size(), 9u);
        for (double v : table) {
            EXPECT_TRUE(std::isfinite(v));
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
        }
        // These hold because every curve above starts at x = 0 and ends at x = 1, so its end knots
        // fall on the first and last samples.
        EXPECT_DOUBLE_EQ(table[0], points.front().y);
        EXPECT_DOUBLE_EQ(table[8], points.back().y);
    }
    EXPECT_DOUBLE_EQ(sample({{0, 0}, {0.25, 1}, {0.5, 0}, {1, 0}}, 0.5, 8)[2], 1);
    // Sample 4 of 8 lies at x = 0.5, right on the step; of the two knots there, the later one
    // gives the value.
    EXPECT_DOUBLE_EQ(sample({{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}}, 0.5, 8)[4], 0.8);
}

TEST(ToneCurveTable, EmptyOrSingleKnot)
{
    EXPECT_TRUE(sample({}, 0.5, 4).empty());
    EXPECT_TRUE(sample({{0, 0}, {1, 1}}, 0.5, 0).empty());
    // One knot makes a constant table, still of n + 1 samples.
    EXPECT_EQ(sample({{0.3, 0.4}}, 0.5, 2), (std::vector<double>{0.4, 0.4, 0.4}));
}

// The stored form is the power followed by x, y pairs, so a well-formed array has an odd count.
struct StoredCase {
    const char* name;
    std::vector<double> numbers;
    Curve expected;
};

class ToneCurveStoredTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(ToneCurveStoredTest, Reads)
{
    const StoredCase& c = GetParam();
    const Curve read = fromStored(c.numbers);
    EXPECT_DOUBLE_EQ(read.power, c.expected.power);
    EXPECT_EQ(read.points, c.expected.points);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Points are compared exactly, so values that single precision cannot hold, such as 0.1, are
// expected as float. One bad coordinate drops its whole pair, and a power that is not a number
// becomes 0.5. With fewer than two points the ends (0, 0) and (1, 1) stand in, while the power is
// kept.
INSTANTIATE_TEST_SUITE_P(
    Stored, ToneCurveStoredTest,
    ::testing::Values(
        StoredCase{"ThreeKnots", {0.25, 0, 0, 0.5, 0.75, 1, 1}, {0.25, {{0, 0}, {0.5, 0.75}, {1, 1}}}},
        StoredCase{"EvenCountIsNeutral", {0.25, 0, 0.5, 1, 1, 1}, {}},
        StoredCase{"EmptyIsNeutral", {}, {}},
        StoredCase{"PowerOnlyKeepsPower", {0.3}, {float(0.3), {{0, 0}, {1, 1}}}},
        StoredCase{"OnePointTakesTheEnds", {0.3, 0.5, 0.5}, {float(0.3), {{0, 0}, {1, 1}}}},
        StoredCase{"SinglePrecision", {0.5, 0, 0, 0.1, 0.2, 1, 1}, {0.5, {{0, 0}, {float(0.1), float(0.2)}, {1, 1}}}},
        StoredCase{"NotFiniteSkipped", {kNaN, 0, 0, kInf, 0.5, 0.5, kNaN, 1, 1}, {0.5, {{0, 0}, {1, 1}}}},
        StoredCase{"PowerClamped", {7, 0, 0, 1, 1}, {1, {{0, 0}, {1, 1}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneCurveStored, HugeArrayKeepsTheFirstTenPoints)
{
    // An odd count: the power and 100000 points, all at the same x. The even count further down is
    // rejected as a whole instead of being cut short.
    std::vector<double> numbers(200001, 0.5);
    const Curve read = fromStored(numbers);
    EXPECT_EQ(read.points.size(), kMaxPoints);
    EXPECT_EQ(sample(read.points, read.power, 796).size(), 797u);
    EXPECT_EQ(fromStored(std::vector<double>(200000, 0.5)).points, (std::vector<Point>{{0, 0}, {1, 1}}));
}

TEST(ToneCurveStored, RoundTripAndNeutral)
{
    // All these numbers are exact in single precision, so the round trip can be compared for
    // equality.
    const Curve curve{0.25, {{0, 0.125}, {0.5, 0.75}, {1, 1}}};
    EXPECT_EQ(toStored(curve), (std::vector<double>{0.25, 0, 0.125, 0.5, 0.75, 1, 1}));
    EXPECT_EQ(fromStored(toStored(curve)).points, curve.points);
    EXPECT_TRUE(isNeutral(fromStored({0.5, 0, 0, 1, 1})));
    // Neutral needs both the straight line and the power 0.5; a small departure in either is
    // enough to lose it.
    EXPECT_FALSE(isNeutral(fromStored({0.5, 0, 0, 1, 0.999})));
    EXPECT_FALSE(isNeutral(fromStored({0.4, 0, 0, 1, 1})));
}

} // namespace
