// Hidden conditions are read by a fixed grammar; anything else is refused rather than evaluated.
#include "Models/RVHiddenCondition.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct Case {
    const char* condition;
    std::optional<bool> result;
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.condition << '"'; }

class HiddenConditionGrammar : public testing::TestWithParam<Case> {};

TEST_P(HiddenConditionGrammar, ReadsOnlyComparisonsJoinedByAndOr)
{
    // Mode is 1, Amount is 0.5; Unknown is no parameter of the effect.
    const auto lookup = [](const QString& id) -> std::optional<double> {
        if (id == u"Mode")
            return 1.0;
        if (id == u"Amount")
            return 0.5;
        return std::nullopt;
    };
    EXPECT_EQ(RVHiddenCondition::evaluate(QString::fromUtf8(GetParam().condition), lookup), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, HiddenConditionGrammar,
    testing::Values(Case{"Mode == 1", true}, Case{"Mode != 1", false}, Case{"Amount > 0.25", true},
                    Case{"0.25 >= Amount", false}, Case{"Mode == 2 or Amount < 1", true},
                    Case{"Mode == 1 and Amount > 1", false},
                    // "and" binds before "or".
                    Case{"Mode == 1 or Mode == 2 and Amount > 1", true}, Case{"Mode = 1 && Amount <= 0.5", true},
                    Case{"1", true}, Case{"0", false},
                    // Not in the grammar, or naming an unknown parameter: no answer.
                    Case{"Unknown == 1", std::nullopt}, Case{"Mode == Amount", std::nullopt},
                    Case{"FUNCTION(Mode, 'exit') == 1", std::nullopt}, Case{"Mode IN {1, 2}", std::nullopt},
                    Case{"(Mode == 1)", std::nullopt}, Case{"Mode ==", std::nullopt}, Case{"", std::nullopt},
                    Case{"Mode == 1 or", std::nullopt}));

} // namespace
