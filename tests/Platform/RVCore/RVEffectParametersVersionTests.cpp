// An effect entry keeps its parameters version beside its parameters: entries without one (written
// before versions were stored) read as version 1, as they always did; older ones are upgraded,
// newer ones kept as read and written back with their version.
#include "CoreTestSupport.h"

#include "RVCore/RVImageEffect.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"

using namespace rvtest;

namespace {

QVariantMap whiteBalanceEntry(double temperature, double tint, const QVariant& version)
{
    QVariantMap entry{{"Identifier", "VESKWhiteBalanceEffect"},
                      {"Enabled", true},
                      {"Parameters", QVariantMap{{"Temperature", QVariantMap{{"Value", temperature}}},
                                                 {"Tint", QVariantMap{{"Value", tint}}}}}};
    if (version.isValid())
        entry.insert("ParametersVersion", version);
    return entry;
}

TEST(RVEffectParametersVersion, EntriesReadAtTheirVersionAndWriteItBack)
{
    startEngine();
    struct Case {
        const char* name;
        QVariant version;   // invalid: no key
        double temperature, tint;
        double readTemperature, readTint;
        int written;
    };
    const Case cases[] = {
        {"no version: today's form", QVariant(), 30, -20, 30, -20, 1},
        {"version 1", 1, 30, -20, 30, -20, 1},
        {"version 0: kelvin and the wide tint", 0, 2000, 150, -100, 100, 1},
        {"a newer version is read as it is", 7, 30, -20, 30, -20, 7},
        {"not a version: today's form", "new", 30, -20, 30, -20, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto effect = RVImageEffect::make("VESKWhiteBalanceEffect", nullptr);
        effect->apply(whiteBalanceEntry(c.temperature, c.tint, c.version));
        EXPECT_DOUBLE_EQ(effect->parameterWithIdentifier("Temperature")->value(), c.readTemperature);
        EXPECT_DOUBLE_EQ(effect->parameterWithIdentifier("Tint")->value(), c.readTint);
        const QVariantMap written = effect->serialize();
        EXPECT_EQ(written.value("ParametersVersion").toInt(), c.written);
        // What was written reads back to the same values.
        auto again = RVImageEffect::make("VESKWhiteBalanceEffect", nullptr);
        again->apply(written);
        EXPECT_DOUBLE_EQ(again->parameterWithIdentifier("Temperature")->value(), c.readTemperature);
        EXPECT_DOUBLE_EQ(again->parameterWithIdentifier("Tint")->value(), c.readTint);
    }
}

// An effect the engine does not know keeps the version it was stored with.
TEST(RVEffectParametersVersion, AnUnknownEffectKeepsItsVersion)
{
    startEngine();
    auto effect = RVImageEffect::make("VESKEffectOfALaterBuild", nullptr);
    effect->apply({{"Identifier", "VESKEffectOfALaterBuild"}, {"Parameters", QVariantMap{{"Strength", QVariantMap{{"Value", 3.0}}}}},
                   {"ParametersVersion", 4}});
    EXPECT_EQ(effect->serialize().value("ParametersVersion").toInt(), 4);
    EXPECT_EQ(effect->serialize().value("Parameters").toMap().value("Strength").toMap().value("Value").toDouble(), 3.0);
}

} // namespace
