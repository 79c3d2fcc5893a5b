/*
 * Drives the number formatters, the button-state transformer, the document-type lookups and the
 * key-path animation with literal input and compares the results. The integer formatter is used in
 * both directions, text to number and value to text, and also for the check of half-typed text.
 * Most tests build what they need and share nothing; the animation test switches the main
 * scheduler to a manual clock and has to switch it back.
 */
#include "Common/Helpers/RVBasicAnimation.h"
#include "Common/Helpers/RVCommonHelper.h"
#include "Common/Helpers/RVUnsignedIntegerFormatter.h"

#include "RVFoundation/RVScheduler.h"

#include <gtest/gtest.h>

namespace {

// value is compared only when accepted is true, so the 0 in the refused rows is never read.
struct ParseCase {
    std::int64_t minValue;
    const char* text;
    bool accepted;
    qlonglong value;
};

TEST(UnsignedIntegerFormatter, ReadsClampsAndRefuses)
{
    // Whole numbers are limited on both sides: 3000000000 comes back as 2147483647, the largest
    // 32-bit signed integer, and -4 comes back as the minimum 0. Fractions follow other rules:
    // -0.5 gives 0 and passes, while -1.5 is refused.
    const ParseCase cases[] = {
        {0, "12", true, 12},
        {0, "3000000000", true, 2147483647},
        {0, "-4", true, 0},
        {0, "", true, 7},            // the default value
        {10, "5", true, 10},
        {10, "5.5", true, 5},        // the float path applies no minimum
        {0, "-0.5", true, 0},
        {0, "-1.5", false, 0},
        {0, "12a", false, 0},
    };
    for (const ParseCase& c : cases) {
        RVUnsignedIntegerFormatter formatter;
        formatter.minValue = c.minValue;
        formatter.defaultValue = 7;
        QVariant value;
        QString error;
        EXPECT_EQ(formatter.getObjectValue(&value, QString::fromUtf8(c.text), &error), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(value.toLongLong(), c.value) << c.text;
        } else if (QString::fromUtf8(c.text) == QLatin1String("12a")) {
            EXPECT_EQ(error, QStringLiteral("Couldn’t convert to float"));
        }
    }
}

TEST(UnsignedIntegerFormatter, MaximumAndTextOfValues)
{
    RVUnsignedIntegerFormatter formatter;
    formatter.maximumValue = 100;
    // The maximum also limits output: 250 is written as 100. Text that is no number and an invalid
    // QVariant give no string at all, which callers must tell apart from an empty one.
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(250)), QStringLiteral("100"));
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(QStringLiteral("42"))), QStringLiteral("42"));
    EXPECT_FALSE(formatter.stringForObjectValue(QVariant(QStringLiteral("x"))).has_value());
    EXPECT_FALSE(formatter.stringForObjectValue(QVariant()).has_value());
}

TEST(UnsignedIntegerFormatter, PartialEdits)
{
    RVUnsignedIntegerFormatter formatter;
    formatter.excludeZero = true;
    formatter.maxLength = 4;
    // Empty text has to stay valid, or a field could not be cleared before typing anew. 12345
    // fails for its five characters against the limit of four, and 0 fails because of excludeZero.
    const struct { const char* text; bool valid; } cases[] = {
        {"", true}, {"-5", true}, {"123", true}, {"-", false}, {"0", false}, {"12a", false}, {"12345", false}};
    for (const auto& c : cases)
        EXPECT_EQ(formatter.isPartialStringValid(QString::fromUtf8(c.text), nullptr), c.valid) << c.text;
}

TEST(PercentFormatter, AppendsThePercentSign)
{
    RVPercentFormatter formatter;
    EXPECT_EQ(formatter.stringForObjectValue(QVariant(42.4)), QStringLiteral("42%"));
    EXPECT_FALSE(formatter.stringForObjectValue(QVariant(QStringLiteral("x"))).has_value());
}

TEST(BoolToButtonState, BothWays)
{
    EXPECT_EQ(RVBoolToButtonStateTransformer::transformedValue(true), 1);
    EXPECT_EQ(RVBoolToButtonStateTransformer::transformedValue(false), 0);
    EXPECT_TRUE(RVBoolToButtonStateTransformer::reverseTransformedValue(1));
    EXPECT_FALSE(RVBoolToButtonStateTransformer::reverseTransformedValue(-1));   // mixed reads as off
    EXPECT_FALSE(RVBoolToButtonStateTransformer::reverseTransformedValue(2));
}

TEST(CommonHelper, ExtensionsFromTheDocumentTypes)
{
    auto type = [](const char* name, const char* role, QStringList extensions) {
        return QVariantMap{{"CFBundleTypeName", name}, {"CFBundleTypeRole", role}, {"CFBundleTypeExtensions", extensions}};
    };
    const QVariantMap info{{"CFBundleDocumentTypes", QVariantList{
        type("DocumentType", "Viewer", {"png"}), type("Package", "Editor", {"crvn"}), type("ImageType", "Viewer", {"jpg", "tif"})}}};
    // An ImageType entry wins over DocumentType, so png is left out here; DocumentType is used
    // only in the second list, which has no ImageType.
    EXPECT_EQ(RVCommonHelper::imageExtensions(info), (QStringList{"jpg", "tif"}));
    EXPECT_EQ(RVCommonHelper::allowedDocumentExtensions(info), QStringList{"crvn"});
    const QVariantMap noImageType{{"CFBundleDocumentTypes", QVariantList{type("DocumentType", "Viewer", {"png"})}}};
    EXPECT_EQ(RVCommonHelper::imageExtensions(noImageType), QStringList{"png"});
    EXPECT_TRUE(RVCommonHelper::stringArrayContainsString({"crvn"}, QStringLiteral("CRVN")));
}

TEST(BasicAnimation, ReportsStartAndWhetherItFinished)
{
    RVScheduler::main().setManualClock(true);
    // Both callbacks capture these locals by reference, so the locals are declared before the
    // animation and outlive it.
    QList<bool> ends;
    int starts = 0;
    auto animation = RVBasicAnimation::animationWithKeyPath(
        QStringLiteral("opacity"), [&](bool finished) { ends << finished; }, [&] { ++starts; });
    animation->duration = 0.2;
    animation->start();
    // 0.3 s passes the 0.2 s duration, so the first run reports true; the second is stopped with
    // no time gone and reports false.
    RVScheduler::main().advance(0.3);
    animation->start();
    animation->stop();      // removed before it finished
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, (QList<bool>{true, false}));
    RVScheduler::main().setManualClock(false);
}

} // namespace
