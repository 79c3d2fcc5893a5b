/*
 * Table-driven tests for small stateless helpers: colour parsing, version comparison, e-mail
 * checks, emptiness, trimming and checked casts. Each table pairs inputs with expected answers and
 * gives malformed input as much room as good input.
 */
#include "RVServices/RVSAdditions.h"
#include "RVServices/RVServiceUtils.h"
#include "RVServices/RVSystemVersion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(Colours, FromHexadecimalStrings)
{
    struct Case { QString text; bool valid; QColor colour; };
    // Six or eight digits are accepted in either case, with at most one leading # and with spaces
    // around them. Alpha is the last pair, so #FDB84180 has alpha 0x80, whereas Qt's own
    // eight-digit form puts alpha first.
    const Case cases[] = {
        {"#FDB841", true, QColor(0xFD, 0xB8, 0x41)},
        {"FDB841", true, QColor(0xFD, 0xB8, 0x41)},
        {"fdb841", true, QColor(0xFD, 0xB8, 0x41)},
        {" #FDB841 ", true, QColor(0xFD, 0xB8, 0x41)},
        {"#FDB84180", true, QColor(0xFD, 0xB8, 0x41, 0x80)},
        {"garbage", false, {}},
        {"#FDB84", false, {}},
        {"#GGGGGG", false, {}},
        {"##FDB841", false, {}},
        {"", false, {}},
        {"#", false, {}},
    };
    for (const Case& c : cases) {
        const QColor got = rvColorWithHEXString(c.text);
        EXPECT_EQ(got.isValid(), c.valid) << c.text.toStdString();
        if (c.valid) {
            EXPECT_EQ(got.rgba(), c.colour.rgba()) << c.text.toStdString();
        }
    }
    // The tolerance leaves room for alpha held in 8-bit steps, where the nearest value to 0.5 is
    // 128/255, about 0.502.
    EXPECT_NEAR(rvColorWithHEXString("FDB841", 0.5).alphaF(), 0.5, 0.01);
    EXPECT_FALSE(rvColorWithHEXString("nope", 0.5).isValid());
    // Components outside 0 to 255 are limited to the range, not wrapped: 300 gives 255 and -4
    // gives 0.
    EXPECT_EQ(rvColorWithRGB(300, -4, 128).rgb(), QColor(255, 0, 128).rgb());
}

TEST(ServiceUtils, VersionComparison)
{
    struct Case { const char* a; const char* b; int expected; };
    // Parts compare as numbers, so 1.10 is above 1.9. Missing or non-numeric parts count as 0,
    // which makes 1.2 equal to 1.2.0 and 1.x equal to 1.0.
    const Case cases[] = {
        {"1.2.2", "1.2.2", 0}, {"1.2", "1.2.0", 0}, {"1.10", "1.9", 1}, {"1.2.1", "1.2.10", -1},
        {"2", "1.99.99", 1}, {"", "0", 0}, {"1.x", "1.0", 0}, {" 1.3 ", "1.3", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RVServiceUtils::compareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        // Swapping the arguments must flip the sign, so each row covers both directions.
        EXPECT_EQ(RVServiceUtils::compareVersion(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(ServiceUtils, EmailCheck)
{
    for (const char* good : {"ada@example.org", "a.b+c@mail.example.co.uk"})
        EXPECT_TRUE(RVServiceUtils::validateEmail(good)) << good;
    // Among the rejected forms are a second @, a domain without a dot, and a domain that starts
    // with one.
    for (const char* bad : {"", "ada", "ada@", "@example.org", "ada@example", "ada @example.org", "a@b@example.org", "ada@.org"})
        EXPECT_FALSE(RVServiceUtils::validateEmail(bad)) << bad;
}

TEST(Additions, EmptinessTrimmingAndCasts)
{
    EXPECT_TRUE(isEmpty(QVariant()));
    EXPECT_TRUE(isEmpty(QVariant(QString())));
    EXPECT_TRUE(isEmpty(QVariant(QVariantList())));
    EXPECT_TRUE(isEmpty(QVariant(QVariantMap())));
    // Zero is a value, unlike a null variant or an empty string, list or map.
    EXPECT_FALSE(isEmpty(QVariant(0)));
    EXPECT_FALSE(isEmpty(QVariant("x")));
    EXPECT_EQ(trim(" \t text \n"), "text");

    // The virtual destructor makes Base polymorphic, which a type check at run time requires.
    // Other is a sibling of Derived, so casting it must give null.
    struct Base { virtual ~Base() = default; };
    struct Derived : Base {};
    struct Other : Base {};
    std::shared_ptr<Base> d = std::make_shared<Derived>();
    std::shared_ptr<Base> o = std::make_shared<Other>();
    EXPECT_EQ(castTo<Derived>(d.get()), d.get());
    EXPECT_EQ(castTo<Derived>(o.get()), nullptr);
    // The shared_ptr form must return a pointer to the same object.
    EXPECT_EQ(castTo<Derived>(d), d);
    EXPECT_EQ(castTo<Derived>(static_cast<Base*>(nullptr)), nullptr);
}

TEST(SystemVersion, ReportsNumbers)
{
    // The numbers depend on the machine running the test, so only their sign is checked.
    EXPECT_GE(RVSystemVersion::major(), 0);
    EXPECT_GE(RVSystemVersion::minor(), 0);
}

} // namespace
