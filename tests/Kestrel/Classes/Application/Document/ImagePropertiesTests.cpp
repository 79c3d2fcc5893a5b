/*
 * Checks that extractProperties drops the orientation at the top level and inside "{TIFF}", and
 * that a missing file yields an empty map.
 */
#include "Application/Document/Package/RVDocumentImageProperties.h"

#include <gtest/gtest.h>

TEST(DocumentImageProperties, OrientationIsRemovedEverywhere)
{
    const QVariantMap withTiff{{"Orientation", 6}, {"PixelWidth", 10}, {"{TIFF}", QVariantMap{{"Orientation", 6}, {"Make", "X"}}}};
    EXPECT_EQ(RVDocumentImageProperties::extractProperties(withTiff),
              (QVariantMap{{"PixelWidth", 10}, {"{TIFF}", QVariantMap{{"Make", "X"}}}}));
    // The result has a "{TIFF}" map even when the input has none.
    EXPECT_EQ(RVDocumentImageProperties::extractProperties({{"Orientation", 3}}), (QVariantMap{{"{TIFF}", QVariantMap{}}}));
    EXPECT_TRUE(RVDocumentImageProperties::imagePropertiesAtURL(QUrl::fromLocalFile("/no/such.jpg")).isEmpty());
}
