// The command table: one row a mark, each with a handler, and the rules of a row reaching the
// validator's answers.
#include "CommandFixture.h"

#include "Application/Commands/RVCommandTable.h"

namespace rvtest {
namespace {

TEST(CommandTable, EveryRowHasItsOwnMarkAndAHandler)
{
    const RVCommandTable& table = RVCommandTable::shared();
    EXPECT_TRUE(table.duplicateMarks().isEmpty()) << table.duplicateMarks().first();
    for (const RVCommand& row : table.rows()) {
        EXPECT_NE(row.mark, RVUIIdNotFound);
        EXPECT_TRUE(bool(row.run)) << row.mark;
        EXPECT_EQ(table.command(row.mark), &row) << row.mark;
    }
}

TEST(CommandTable, ASecondRowForAMarkIsReportedAndTheFirstCounts)
{
    const auto row = [] { return RVCommand{.mark = RVUIIdZoomIn, .run = [](const RVCommandContext&) { return true; }}; };
    const RVCommandTable table({row(), row()});
    EXPECT_EQ(table.duplicateMarks(), (QList<std::int64_t>{RVUIIdZoomIn}));
    ASSERT_NE(table.command(RVUIIdZoomIn), nullptr);
    EXPECT_EQ(table.command(RVUIIdZoomIn), &table.rows().first());
}

using CommandRules = CommandTest;

// Checked, as the View menu's Single View Mode shows it; a command without a check rule has none.
TEST_F(CommandRules, TheCheckMarkFollowsTheWindowAndOnlyCheckableCommandsHaveOne)
{
    EXPECT_EQ(validator().checkedMark(RVUIIdSingleViewMode), std::optional<bool>(false));
    state->setSingleViewMode(true);
    EXPECT_EQ(validator().checkedMark(RVUIIdSingleViewMode), std::optional<bool>(true));
    EXPECT_EQ(validator().checkedMark(RVUIIdZoomIn), std::nullopt);
    EXPECT_EQ(validator().checkedMark(RVUIIdHisto), std::nullopt);   // no row at all
}

} // namespace
} // namespace rvtest
