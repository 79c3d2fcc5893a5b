/*
 * Checks how a mode service records the modes entered and answers from that record. New modes go
 * to the front, so the second entry is the previous mode; adding mode 1 or 2 also cuts the list
 * down to the new mode and the one before it. A table of sequences drives one parameterised test
 * of the list and its three answers. Separate tests set the list directly to check the cut and the
 * pattern search, and others cover the helpers that build and search mode lists.
 */
#include "Service/Services/RVModeService.h"

#include <gtest/gtest.h>

namespace {

// The two lists run in opposite directions: entered is oldest first, history newest first.
struct HistoryCase {
    const char* name;
    RVModeList entered;
    RVModeList history;
    std::uint64_t navigation;
    std::uint64_t revert;
    std::uint64_t previous;
};

class ModeHistory : public testing::TestWithParam<HistoryCase> {};

TEST_P(ModeHistory, RecordsAndAnswers)
{
    const HistoryCase& c = GetParam();
    RVModeService service;
    // List entries are signed while addMode() takes an unsigned value, hence the cast.
    for (qint64 mode : c.entered)
        service.addMode(std::uint64_t(mode));
    EXPECT_EQ(service.modes(), c.history);
    EXPECT_EQ(service.navigationMode(), c.navigation);
    EXPECT_EQ(service.revertMode(), c.revert);
    EXPECT_EQ(service.previousMode(), c.previous);
}

constexpr std::uint64_t none = RVModeNotFound;

// The name of each row becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Examples, ModeHistory,
    testing::Values(HistoryCase{"empty", {}, {}, none, none, none},
                    HistoryCase{"hand", {2}, {2}, 2, 2, none},
                    HistoryCase{"cloneFromHand", {2, 3}, {3, 2}, 3, 2, 2},
                    HistoryCase{"tuningAfterClone", {2, 3, 1001}, {1001, 3, 2}, 3, 2, 3},
                    HistoryCase{"backToHandClips", {2, 3, 1001, 2}, {2, 1001}, 2, 2, 1001},
                    HistoryCase{"brushClipsToTwo", {100, 2, 3, 7, 1}, {1, 7}, 1, 1, 7},
                    HistoryCase{"handTwice", {2, 2}, {2, 2}, 2, 2, 2},
                    HistoryCase{"toolTwiceKept", {2, 7, 7}, {7, 7, 2}, 7, 2, 7},
                    HistoryCase{"screensOnly", {100, 99, 500}, {500, 99, 100}, none, none, 99}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST(ModeService, AddingBrushToLongHistoryKeepsOnlyThePreviousEntry)
{
    RVModeService service;
    service.setModes({7, 3, 2, 100});
    service.addMode(RVModeBrush);
    EXPECT_EQ(service.modes(), (RVModeList{1, 7}));
}

TEST(ModeService, PatternOrderDoesNotMatterOnlyMembers)
{
    RVModeService service;
    // The newest entry that belongs to the pattern wins: 1003 is not a member, so 5 is found
    // before 2. An empty pattern matches nothing.
    service.setModes({1003, 5, 2});
    EXPECT_EQ(service.modeForPattern(modeArray({2, 5})), 5u);
    EXPECT_EQ(service.modeForPattern(modeArray({5, 2})), 5u);
    EXPECT_EQ(service.modeForPattern(modeArray({})), RVModeNotFound);
}

TEST(ModeArray, ReadsExactlyCountSignedValues)
{
    // The fourth value lies beyond the count of 3 passed below. Finding 77 in the result would
    // mean that the reader ran past its count.
    const std::int32_t modes[] = {2, -1, 1001, 77};
    EXPECT_EQ(modeArray(3, modes), (RVModeList{2, -1, 1001}));
    EXPECT_TRUE(modeArray(0, modes).isEmpty());
    EXPECT_FALSE(RVModeIsIn(0, modeArray(0, modes)));
    // A negative entry compares by its unsigned value, so it never matches an ordinary mode.
    EXPECT_TRUE(RVModeIsIn(std::uint64_t(-1), modeArray(3, modes)));
    EXPECT_FALSE(RVModeIsIn(77, modeArray(3, modes)));
}

} // namespace
