// The denoise tool's strength presets: read from their plist, and chosen by the photo's ISO speed
// with the ranges of its kind of camera.
#include "Service/Settings/RVDenoisePreset.h"

#include "RVFoundation/RVPropertyList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The first pair of bounds is for ordinary cameras, the second for Apple ones. The keys must match
// those the preset reader looks up, because a number it doesn't find reads as zero.
QVariantMap preset(const char* name, qint64 low, qint64 high, qint64 appleLow, qint64 appleHigh, qint64 value)
{
    return {{QStringLiteral("Name"), QString::fromLatin1(name)}, {QStringLiteral("ISOMinValue"), low},
            {QStringLiteral("ISOMaxValue"), high},                {QStringLiteral("ISOAppleMinValue"), appleLow},
            {QStringLiteral("ISOAppleMaxValue"), appleHigh},       {QStringLiteral("discreteValue"), value}};
}

TEST(DenoisePresets, TheRangeHoldingTheISOChoosesThePreset)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("presets.plist"));
    // The string at the end is no dictionary and must be skipped without spoiling the list, which
    // leaves four presets. The zero-width entry stays in it, so "High" has index 3, not 2.
    ASSERT_TRUE(RVPropertyList::writeFile(path, QVariantList{preset("Low", 100, 800, 0, 100, 25),
                                                             preset("Medium", 801, 3200, 101, 400, 50),
                                                             preset("Equal", 0, 0, 0, 0, 60),
                                                             preset("High", 3201, 25600, 401, 3200, 75),
                                                             QStringLiteral("not a preset")}));
    const QList<RVDenoisePreset> presets = RVDenoisePreset::presetsFromFile(path);
    ASSERT_EQ(presets.size(), 4);
    EXPECT_EQ(presets[1].discreteValue, 50);
    // Both bounds belong to a range: 800 is still "Low" and 801 already "Medium". The same ISO can
    // differ by camera: 3200 lies in 801 to 3200 for index 1, but in the Apple range 401 to 3200
    // for index 3. An ISO above all ranges, such as 999999, falls back to index 0.
    struct Case {
        double iso;
        bool apple;
        int expected;
    } cases[] = {
        {3200, false, 1}, {800, false, 0}, {801, false, 1}, {0, false, 0},   // no range starts at 0: the first
        {3200, true, 3},  {300, true, 1},  {999999, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVDenoisePreset::indexForISO(presets, c.iso, c.apple), c.expected) << c.iso << (c.apple ? " apple" : "");
    // The fallback to the first preset needs a first preset, so an empty list answers -1 and
    // callers have to check before indexing.
    EXPECT_EQ(RVDenoisePreset::indexForISO({}, 3200, false), -1);
    EXPECT_TRUE(RVDenoisePreset::presetsFromFile(dir.filePath(QStringLiteral("missing.plist"))).isEmpty());
}

TEST(DenoisePresets, MissingNumbersReadAsZero)
{
    // The minimum is absent and the maximum is a string. Text isn't converted to a number, so "9"
    // reads as 0 just like the missing key.
    const RVDenoisePreset p = RVDenoisePreset::fromDictionary({{QStringLiteral("Name"), QStringLiteral("X")},
                                                               {QStringLiteral("ISOMaxValue"), QStringLiteral("9")}});
    EXPECT_EQ(p.iSOMinValue, 0);
    EXPECT_EQ(p.iSOMaxValue, 0);
    EXPECT_EQ(p.name, QStringLiteral("X"));
}

} // namespace
