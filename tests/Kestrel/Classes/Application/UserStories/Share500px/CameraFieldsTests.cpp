// The camera fields of a 500px upload, read from the original's properties as the engine gives
// them for JPEG and TIFF files (the metadata's text) and for camera RAW (numbers).
#include "Application/UserStories/Share500px/RV500pxCameraFields.h"

#include <gtest/gtest.h>

namespace {

struct FieldsCase {
    const char* name;
    QVariantMap exif;
    QVariantMap expected;
};

class CameraFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(CameraFields, AreReadFromTheExif)
{
    const QVariantMap fields = RV500pxCameraFields::fromImageProperties({{"{Exif}", GetParam().exif}});
    EXPECT_EQ(fields, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CameraFields,
    testing::Values(
        FieldsCase{"MetadataText",
                   {{"Make", "Canon"}, {"Model", "Canon EOS 5D"}, {"LensModel", "EF 24-70mm f/2.8L"},
                    {"ExposureTime", "1/250"}, {"FNumber", "28/5"}, {"ISO", "400"}, {"FocalLength", "28/1"}},
                   {{"camera", "Canon EOS 5D"}, {"lens", "EF 24-70mm f/2.8L"}, {"shutter_speed", "1/250"},
                    {"aperture", "5.6"}, {"iso", "400"}, {"focal_length", "28"}}},
        FieldsCase{"RawNumbers",
                   {{"Make", "NIKON"}, {"Model", "D850"}, {"ExposureTime", 0.004}, {"FNumber", 8.0}, {"ISO", 64.0},
                    {"FocalLength", 105.0}, {"LensModel", ""}},
                   {{"camera", "NIKON D850"}, {"shutter_speed", "1/250"}, {"aperture", "8"}, {"iso", "64"},
                    {"focal_length", "105"}}},
        FieldsCase{"LongExposureAndReducedRational",
                   {{"ExposureTime", "30/1"}, {"FNumber", "0/0"}},
                   {{"shutter_speed", "30"}}},
        FieldsCase{"NoExif", {}, {}}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.name); });

TEST(CameraFieldsLocation, NeverComeFromTheProperties)
{
    const QVariantMap fields = RV500pxCameraFields::fromImageProperties(
        {{"{Exif}", QVariantMap{{"Make", "Canon"}}}, {"{GPS}", QVariantMap{{"Latitude", 48.85}, {"Longitude", 2.35}}}});
    EXPECT_FALSE(fields.contains("latitude"));
    EXPECT_FALSE(fields.contains("longitude"));
}

} // namespace
