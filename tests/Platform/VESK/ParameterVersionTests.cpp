// Stored parameters of an older version reach the table's through its upgrade steps; version 0 is
// the white balance in kelvin and a tint of -150..150, which only the -100..100 forms convert.
#include "vesk/Effect.h"
#include "vesk/EffectIDs.h"

#include <gtest/gtest.h>

namespace {

namespace ids = vesk::ids;

// Each case upgrades a copy of its stored values in place, then checks the returned flag, every
// expected value and the number of entries, so a conversion that drops or adds a parameter fails
// too.
TEST(ParameterVersion, OlderVersionsUpgradeThroughTheTable)
{
    using V = vesk::ParamValues;
    // `upgraded` is the return value, not a sign that numbers changed: it is true for the current
    // version and for effects with nothing to convert, and false only for the newer version, whose
    // values stay as stored.
    struct Case {
        const char* name;
        const char* effect;
        int storedVersion;
        V stored;
        V expected;
        bool upgraded;
    };
    // The kelvin scale has two slopes that meet at 6500: below it 45 K make one step, (5600 -
    // 6500) / 45 = -20, above it 435 K do, (8675 - 6500) / 435 = 5. Tint shrinks by 150/100, so 45
    // becomes 30. A version 0 temperature of 30 is no kelvin value and stays, while the tint
    // beside it still converts.
    const Case cases[] = {
        {"kelvin ends of the range", ids::whiteBalance, 0, V{{"Temperature", 2000.0}, {"Tint", 150.0}},
         V{{"Temperature", -100.0}, {"Tint", 100.0}}, true},
        {"kelvin either side of 6500", ids::whiteBalance, 0, V{{"Temperature", 5600.0}, {"Tint", -30.0}},
         V{{"Temperature", -20.0}, {"Tint", -20.0}}, true},
        {"kelvin above 6500", ids::developCommon, 0, V{{"Temperature", 8675.0}, {"Exposure", 1.0}},
         V{{"Temperature", 5.0}, {"Exposure", 1.0}}, true},
        {"a temperature already normalised", ids::graduated, 0, V{{"Temperature", 30.0}, {"Tint", 45.0}},
         V{{"Temperature", 30.0}, {"Tint", 30.0}}, true},
        {"radial filter", ids::radial, 0, V{{"Temperature", 7805.0}}, V{{"Temperature", 3.0}}, true},
        {"graduated HDR", ids::graduatedHDR, 0, V{{"Tint", 75.0}}, V{{"Tint", 50.0}}, true},
        {"RAW white balance keeps kelvin", ids::rawWhiteBalance, 0, V{{"Temperature", 5600.0}, {"Tint", 150.0}},
         V{{"Temperature", 5600.0}, {"Tint", 150.0}}, true},
        {"RAW develop keeps kelvin", ids::developCommonRaw, 0, V{{"Temperature", 5600.0}, {"Tint", 150.0}},
         V{{"Temperature", 5600.0}, {"Tint", 150.0}}, true},
        {"no white balance", ids::exposure, 0, V{{"Exposure", 2.0}}, V{{"Exposure", 2.0}}, true},
        {"the current version", ids::whiteBalance, 1, V{{"Temperature", 2000.0}, {"Tint", 150.0}},
         V{{"Temperature", 2000.0}, {"Tint", 150.0}}, true},
        {"a newer version", ids::whiteBalance, 2, V{{"Temperature", 2000.0}, {"Tint", 150.0}},
         V{{"Temperature", 2000.0}, {"Tint", 150.0}}, false},
        {"a negative version reads as 0", ids::whiteBalance, -4, V{{"Tint", 150.0}}, V{{"Tint", 100.0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vesk::EffectDef* def = vesk::EffectRegistry::find(c.effect);
        ASSERT_TRUE(def);
        vesk::ParamValues values = c.stored;
        EXPECT_EQ(vesk::upgradeParams(*def, c.storedVersion, values), c.upgraded);
        for (const auto& [id, value] : c.expected) {
            ASSERT_TRUE(values.count(id)) << id;
            EXPECT_NEAR(std::get<double>(values.at(id)), std::get<double>(value), 1e-9) << id;
        }
        // The loop above looks up expected ids only; the count catches an extra one, such as a
        // Tint added where just a Temperature was stored.
        EXPECT_EQ(values.size(), c.expected.size());
    }
}

} // namespace
