// The crop tool's model: the size and ratio formatters, the ratio titles, the custom ratios and
// their file, the resizing of a typed crop, and the settings' validity and reset.
#include "Service/Settings/RVCropModeSettings.h"
#include "Service/Settings/RVCropNumberFormatters.h"
#include "Service/Settings/RVCropRatios.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVPropertyList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(CropTransformNumberFormatter, ClampsCutsAndSaysWhenItCorrected)
{
    // The limits are 50 and 3000. In the table, ok means that the text was taken unchanged, and
    // error is set only for text that is no number. So 120.7 is cut to 120 with ok false and no
    // error, while "abc" gives the lower limit and an error.
    const RVCropTransformNumberFormatter f(50, 3000);
    struct Case {
        const char* text;
        double value;
        bool ok;
        bool error;
    } cases[] = {
        {"120", 120, true, false},   {"120.7", 120, false, false}, {"100000", 3000, false, false},
        {"", 50, false, false},      {"10", 50, false, false},     {"abc", 50, false, true},
        {"-5", 50, false, false},    {"99999999999999999999999", 3000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RVFormatterParse p = f.parse(QString::fromUtf8(c.text));
        EXPECT_EQ(p.value, c.value);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(!p.error.isEmpty(), c.error);
    }
    // Without limits of its own the formatter stops at 99999.
    EXPECT_EQ(RVCropTransformNumberFormatter().parse(QStringLiteral("100000")).value, 99999);
    // This check is stricter than parse(): a sign or a decimal point is refused here, although
    // parse() corrects such text.
    for (const char* refused : {"-", "1.5", "1a", " 2"})
        EXPECT_FALSE(RVCropTransformNumberFormatter::isPartialStringValid(QString::fromUtf8(refused))) << refused;
    // Empty text has to pass, or a field could not be cleared before typing a new number.
    for (const char* accepted : {"", "0", "120"})
        EXPECT_TRUE(RVCropTransformNumberFormatter::isPartialStringValid(QString::fromUtf8(accepted))) << accepted;
}

TEST(CropRatioFormatter, ReadsThousandsAndCorrectsZero)
{
    // Zero and empty text are raised to 0.001, so a side is never 0 after a correction. Letters
    // are the exception: they give 0 together with an error, so the value must not be used without
    // looking at the error.
    struct Case {
        const char* text;
        double value;
        bool ok;
        bool error;
    } cases[] = {
        {"1,000", 1000, true, false}, {"0", 0.001, false, false}, {"2.5", 2.5, true, false},
        {"letters", 0, false, true},  {"", 0.001, false, false},  {"1e308", 99999, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RVFormatterParse p = RVCropRatioFormatter::parse(QString::fromUtf8(c.text));
        EXPECT_NEAR(p.value, c.value, 1e-6);
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(!p.error.isEmpty(), c.error);
    }
    EXPECT_EQ(RVCropRatioFormatter::stringForNumber(8.5), QStringLiteral("8.5"));
    // At most three decimals are written, rounded: 1.23456 becomes 1.235. Trailing zeros are left
    // out, as 8.5 shows.
    EXPECT_EQ(RVCropRatioFormatter::stringForNumber(1.23456), QStringLiteral("1.235"));
    EXPECT_FALSE(RVCropRatioFormatter::isPartialStringValid(QStringLiteral("-")));
}

TEST(CropRatioTitles, BuiltInsRespectOrientationOnlyWhereTheTableSays)
{
    // Ratios match by proportion, so 6 x 4 is titled 3:2. A stored custom ratio matches only the
    // way round it was stored: 7 x 3 has its own title, 3 x 7 is just "Custom".
    const QList<QSizeF> customs{QSizeF(7, 3)};
    struct Case {
        QSizeF ratio;
        const char* title;
    } cases[] = {
        {RVAspectRatio3x2, "3:2"},       {QSizeF(6, 4), "3:2"},         {RVAspectRatio2x3, "2:3"},
        {RVAspectRatio1x1, "1:1 (Square)"}, {RVAspectRatioFreeform, "Free"}, {RVAspectRatioOriginal, "Original"},
        {RVAspectRatioFacebookCover, "Cover"}, {QSizeF(7, 3), "7:3"},    {QSizeF(3, 7), "Custom"},
        {QSizeF(2.5, 1), "Custom"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RVCropRatios::titleForRatio(c.ratio, customs), QString::fromUtf8(c.title)) << c.title;
    EXPECT_EQ(RVCropRatios::ratioForTag(3, {}), RVAspectRatio3x2);
    // The single custom ratio answers to tag 23. The tags on either side of it, 22 and 24, give
    // the empty size, as does every other tag without a ratio.
    EXPECT_EQ(RVCropRatios::ratioForTag(23, customs), QSizeF(7, 3));
    for (std::int64_t unknown : {0, 21, 22, 24, 99})
        EXPECT_EQ(RVCropRatios::ratioForTag(unknown, customs), QSizeF(0, 0)) << unknown;
}

// Each test gets its own temporary folder, so a store always starts without a file from another
// test.
class CustomRatios : public testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("customCropRatios.plist")); }
    // Reads the property list directly instead of asking a store, so the tests see what was really
    // written. A file that holds no list gives an empty result.
    QStringList fileEntries() const
    {
        QStringList out;
        for (const QVariant& v : RVPropertyList::readFile(path()).value.toList())
            out << v.toString();
        return out;
    }
    QTemporaryDir dir;
};

TEST_F(CustomRatios, TheFileKeepsTheNewestFiveWithoutRepeats)
{
    // Six ratios are added to a store that keeps five, so the oldest, 7 x 3, drops out. The list
    // is newest first.
    RVCropRatios::CustomRatioStore store(path());
    for (double w : {7.0, 9.0, 11.0, 13.0, 17.0, 19.0})
        EXPECT_TRUE(store.addRatio(QSizeF(w, 3)));
    // Refused: already stored (also as a multiple), built in, or a side not above zero.
    for (const QSizeF& refused : {QSizeF(19, 3), QSizeF(38, 6), QSizeF(3, 2), QSizeF(0, 4), QSizeF(-3, 2), QSizeF(4, 0)})
        EXPECT_FALSE(store.addRatio(refused)) << refused.width() << "x" << refused.height();
    const QStringList expected{"{19, 3}", "{17, 3}", "{13, 3}", "{11, 3}", "{9, 3}"};
    EXPECT_EQ(fileEntries(), expected);
    // A second store has only the file to go by, which shows that order and values survive the
    // round trip.
    RVCropRatios::CustomRatioStore reread(path());
    ASSERT_EQ(reread.ratios().size(), 5);
    EXPECT_EQ(reread.ratios().front(), QSizeF(19, 3));
}

TEST_F(CustomRatios, ATamperedFileGivesAtMostFiveUsableRows)
{
    // Six unusable entries come before the good ones. A reader that took the first five and
    // filtered afterwards would end up with no rows at all.
    QVariantList entries{QStringLiteral("{0, 0}"), QStringLiteral("{-3, 2}"), QStringLiteral("garbage"),
                         QStringLiteral("{1e308, 1}"), qint64(12), QStringLiteral("{nan, 2}")};
    for (int i = 0; i < 40; ++i)
        entries << QStringLiteral("{%1, 7}").arg(i + 2);
    ASSERT_TRUE(RVPropertyList::writeFile(path(), entries));
    RVCropRatios::CustomRatioStore store(path());
    const QList<QSizeF> ratios = store.ratios();
    ASSERT_EQ(ratios.size(), 5);
    for (const QSizeF& r : ratios)
        EXPECT_TRUE(RVCropRatios::isUsableCustomRatio(r));
    // The first usable entry of the file stays in front, so filtering keeps the order.
    EXPECT_EQ(ratios.front(), QSizeF(2, 7));

    // Not a list at all, or missing: no custom rows.
    ASSERT_TRUE(RVPropertyList::writeFile(path(), QVariantMap{{QStringLiteral("a"), 1}}));
    EXPECT_TRUE(RVCropRatios::CustomRatioStore(path()).ratios().isEmpty());
    EXPECT_TRUE(RVCropRatios::CustomRatioStore(dir.filePath(QStringLiteral("none.plist"))).ratios().isEmpty());
}

TEST(CropResize, ATypedSizeStaysOnTheImageAndKeepsALockedRatio)
{
    const QSizeF image(3000, 2000);
    // Only the side that was typed is set. The proportion is width divided by height, and without
    // one the other side stays as it was. The expected rectangle must lie on the 3000 x 2000
    // image.
    struct Case {
        const char* name;
        QRectF rect;
        std::optional<double> width, height, proportion;
        QRectF expected;
    } cases[] = {
        {"free width moves the origin back", QRectF(2000, 0, 900, 600), 1500, {}, {}, QRectF(1500, 0, 1500, 600)},
        {"locked 3:2 width drives height", QRectF(0, 0, 900, 600), 1200, {}, 1.5, QRectF(0, 0, 1200, 800)},
        {"locked height too tall shrinks both", QRectF(0, 500, 900, 600), {}, 2400, 1.5, QRectF(0, 0, 3000, 2000)},
        {"locked width beyond the image", QRectF(100, 100, 300, 200), 5000, {}, 1.0, QRectF(100, 0, 2000, 2000)},
        {"below the least size", QRectF(0, 0, 900, 600), 10, {}, {}, QRectF(0, 0, 50, 600)},
        {"locked below the least size", QRectF(0, 0, 900, 600), 50, {}, 2.0, QRectF(0, 0, 100, 50)},
    };
    // Third row: a height of 2400 asks for a width of 3600 at 1.5; both shrink to 3000 x 2000 and
    // the origin moves from 500 to 0. Last row: a width of 50 at 2.0 would be 25 high, so the
    // height is raised to 50 and the width to 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QRectF r = RVCropModeSettings::resizedCropRect(c.rect, c.width, c.height, c.proportion, image);
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-6);
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-6);
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-6);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-6);
        EXPECT_LE(r.right(), image.width() + 1e-6);
        EXPECT_LE(r.bottom(), image.height() + 1e-6);
    }
    // The transposed ratio is the image's height over its width. Freeform has no proportion, and
    // the empty optional is what leaves a crop unlocked.
    EXPECT_EQ(RVCropRatios::proportion(RVAspectRatioTransposed, image), 2000.0 / 3000.0);
    EXPECT_FALSE(RVCropRatios::proportion(RVAspectRatioFreeform, image));
}

TEST(CropModeSettings, ValidityResetAndChanges)
{
    RVTCropDescription d;
    // Exactly 50 on both sides is still valid. One side at 49.9 is enough to fail, however long
    // the other is, and so is having no description.
    d.setCropRect(QRectF(0, 0, 50, 50));
    EXPECT_TRUE(RVCropModeSettings::isValidCropDescription(d));
    d.setCropRect(QRectF(0, 0, 49.9, 200));
    EXPECT_FALSE(RVCropModeSettings::isValidCropDescription(d));
    EXPECT_FALSE(RVCropModeSettings::isValidCropDescription(std::nullopt));

    RVCropModeSettings settings;
    int posts = 0;
    // The token is kept in a variable because it holds the registration. It is declared after
    // settings and the counter, so it ends before both.
    auto token = RVNotificationCenter::defaultCenter().observe(kRVCropModeSettingsCropDescriptionDidChange, &settings,
                                                               [&](const RVNotification&) { ++posts; });
    d.setGuidesType(1);
    d.setAspectRatio(RVAspectRatio3x2);
    settings.setCropDescription(d);
    // The initial description is what later changes are measured against. Setting it posts
    // nothing: the two posts counted below come from the first crop and the reset.
    settings.setInitialCropDescription(settings.cropDescription());
    EXPECT_FALSE(settings.cropDescriptionHasChanges());
    settings.resetCropDescriptionToOriginalImageSize(QSizeF(400, 300));
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(settings.cropDescriptionHasChanges());
    // The reset covers the whole image and replaces the 3:2 ratio by the original one, but keeps
    // the chosen guides.
    EXPECT_EQ(settings.cropDescription()->cropRect(), QRectF(0, 0, 400, 300));
    EXPECT_EQ(settings.cropDescription()->aspectRatio(), RVAspectRatioOriginal);
    EXPECT_EQ(settings.cropDescription()->guidesType(), 1u);
}

} // namespace
