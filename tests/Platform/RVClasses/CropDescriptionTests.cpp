/*
 * Checks the crop description as a value: comparing aspect ratios, recognising a crop that leaves
 * the image unchanged, surviving a trip through a dictionary, and growing to a minimum size. The
 * ratio cases run from a table that holds the expected answer for both orientation modes.
 */
#include "RVClasses/RVTCropDescription.h"

#include <gtest/gtest.h>

namespace {

TEST(CropDescription, RatioEquality)
{
    // The two flags are the expected results of cropRatio without its third argument and with it
    // set to true.
    struct Case { QSizeF a, b; bool ignoringOrientation, respectingOrientation; };
    // Sizes match by proportion, so 6 by 4 equals 3x2. Swapped sides match only while orientation
    // is ignored. The original, transposed and freeform constants are not interchangeable, and a
    // zero size matches another zero size but not freeform.
    const Case cases[] = {
        {RVAspectRatio3x2, RVAspectRatio3x2, true, true},
        {RVAspectRatio3x2, RVAspectRatio2x3, true, false},
        {QSizeF(6, 4), RVAspectRatio3x2, true, true},
        {RVAspectRatio8x11, RVAspectRatio11x8, true, false},
        {RVAspectRatio16x9, RVAspectRatio16x10, false, false},
        {RVAspectRatioOriginal, RVAspectRatioOriginal, true, true},
        {RVAspectRatioOriginal, RVAspectRatioTransposed, false, false},
        {RVAspectRatioFreeform, RVAspectRatio1x1, false, false},
        {QSizeF(0, 0), RVAspectRatioFreeform, false, false},
        {QSizeF(0, 0), QSizeF(0, 0), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RVTCropDescription::cropRatio(c.a, c.b), c.ignoringOrientation) << c.a.width() << "x" << c.a.height();
        EXPECT_EQ(RVTCropDescription::cropRatio(c.a, c.b, true), c.respectingOrientation) << c.a.width() << "x" << c.a.height();
    }
}

TEST(CropDescription, WholeImageDescriptionsAreIdentity)
{
    const QSizeF size(4000, 3000);
    const auto original = RVTCropDescription::originalDescriptionForImageSize(size);
    const auto free = RVTCropDescription::descriptionForImageSize(size);
    EXPECT_TRUE(original.isIdentity());
    EXPECT_TRUE(free.isIdentity());
    EXPECT_EQ(original.aspectRatio(), RVAspectRatioOriginal);
    EXPECT_EQ(original.cropRect(), QRectF(0, 0, 4000, 3000));

    RVTCropDescription rotated = original;
    rotated.setRotation(0.1);
    RVTCropDescription cropped = original;
    // The rectangle still ends at the right edge, since 10 + 3990 = 4000. Losing a strip on one
    // side is enough to stop being an identity.
    cropped.setCropRect(QRectF(10, 0, 3990, 3000));
    EXPECT_FALSE(rotated.isIdentity());
    EXPECT_FALSE(cropped.isIdentity());
}

TEST(CropDescription, DictionaryRoundTripAndDamagedDictionaries)
{
    RVTCropDescription d;
    d.setImageSize(QSizeF(600, 400));
    d.setCropRect(QRectF(12.5, 20, 300, 200));
    d.setRotation(-0.25);
    d.setAspectRatio(RVAspectRatio3x2);
    d.setGuidesType(1);
    d.setIsAdjustingRotation(true);
    // Equality decides the round trip, so a new field is covered here only once it is written,
    // read and compared by operator==.
    EXPECT_EQ(RVTCropDescription(d.cropDescriptionDictionary()), d);

    // Mistyped or missing entries keep their defaults instead of failing.
    const RVTCropDescription damaged(QVariantMap{{"cropRect", "garbage"},
                                                 {"imageSize", QVariantList{600}},
                                                 {"rotation", QVariantMap{}},
                                                 {"guidesType", -3},
                                                 {"aspectRatio", QVariantList{"a", "b"}}});
    // The guides type is a proper integer, unlike the other entries, so here it is the value -3
    // that must not be taken over.
    EXPECT_EQ(damaged, RVTCropDescription());
}

TEST(CropDescription, MinimumSizeGrowsAboutTheCentre)
{
    RVTCropDescription d;
    d.setCropRect(QRectF(100, 100, 10, 40));
    // The width doubles from 10 to 20 about the centre x = 105, which puts the left edge at 105 -
    // 10 = 95. The height of 40 already exceeds 20, so y and height stay.
    EXPECT_EQ(d.adjustCropRectForMinSize(QSizeF(20, 20)), QRectF(95, 100, 20, 40));
}

} // namespace
