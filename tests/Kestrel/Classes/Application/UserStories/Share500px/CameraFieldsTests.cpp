// The camera fields of a 500px upload, read from the original's properties as the engine gives
// them for JPEG and TIFF files (the metadata's text) and for camera RAW (numbers).
#include "Application/UserStories/Share500px/RV500pxCameraFields.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores. The exif map is what goes under "{Exif}", not the whole property map.
struct FieldsCase {
    const char* name;
    QVariantMap exif;
    QVariantMap expected;
};

class CameraFields : public testing::TestWithParam<FieldsCase> {};

TEST_P(CameraFields, AreReadFromTheExif)
{
    const QVariantMap fields = RV500pxCameraFields::fromImageProperties({{"{Exif}", GetParam().exif}});
    // Whole maps are compared, so a field that should have been left out fails the case as surely
    // as a wrong value.
    EXPECT_EQ(fields, GetParam().expected);
}

// The make goes before a model that lacks it ("NIKON D850") but is not repeated in "Canon EOS 5D".
// Rationals are divided, 28/5 to 5.6, and 0.004 s becomes 1/250. An empty lens name and the
// undefined 0/0 give no field at all.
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

// An EXIF block as libvips gives it ("Exif\0\0", then little-endian TIFF): IFD0 with a GPS
// pointer, the GPS directory at 26 and the six rationals at 80.
QByteArray exifBlockWithLocation(char latitudeRef, char longitudeRef)
{
    // The length is given because the literal holds zero bytes; without it the array would end
    // after "Exif".
    QByteArray b("Exif\0\0", 6);
    // Twelve 4-byte numbers from offset 80 end exactly at 128. The zero fill also serves as the
    // GPS directory's closing link at 76.
    QByteArray t(128, '\0');
    auto u16 = [&](int at, quint16 v) { t[at] = char(v & 0xFF); t[at + 1] = char(v >> 8); };
    auto u32 = [&](int at, quint32 v) { for (int i = 0; i < 4; ++i) t[at + i] = char((v >> (8 * i)) & 0xFF); };
    auto entry = [&](int at, quint16 tag, quint16 type, quint32 count, quint32 value) { u16(at, tag); u16(at + 2, type); u32(at + 4, count); u32(at + 8, value); };
    t[0] = 'I'; t[1] = 'I'; u16(2, 42); u32(4, 8);
    u16(8, 1); entry(10, 34853, 4, 1, 26); u32(22, 0);
    u16(26, 4);
    // A two-byte text fits in the entry's value field, so the letter is stored there. Three
    // rationals take 24 bytes, so those entries hold offsets, 80 and 80 + 24 = 104.
    entry(28, 1, 2, 2, quint32(latitudeRef)); entry(40, 2, 5, 3, 80);
    entry(52, 3, 2, 2, quint32(longitudeRef)); entry(64, 4, 5, 3, 104);
    // Numerator and denominator of degrees, minutes and seconds: 48 + 51/60 + 29.40/3600 =
    // 48.858167 and 2 + 17/60 + 40.20/3600 = 2.294500.
    const quint32 rationals[] = {48, 1, 51, 1, 2940, 100, 2, 1, 17, 1, 4020, 100};
    for (int i = 0; i < 12; ++i)
        u32(80 + 4 * i, rationals[i]);
    return b + t;
}

TEST(CameraFieldsLocation, ComesOnlyFromTheOriginalsExifBlock)
{
    struct Case {
        const char* what;
        QVariantMap properties;
        QString latitude, longitude;   // empty: no location
    } cases[] = {
        {"north and east", {{"ExifData", exifBlockWithLocation('N', 'E')}}, "48.858167", "2.294500"},
        {"south and west", {{"ExifData", exifBlockWithLocation('S', 'W')}}, "-48.858167", "-2.294500"},
        {"a reference that names no side", {{"ExifData", exifBlockWithLocation('Q', 'E')}}, "", ""},
        {"a block that is no EXIF", {{"ExifData", QByteArray("not exif")}}, "", ""},
        {"a location dictionary beside the EXIF", {{"{GPS}", QVariantMap{{"Latitude", 48.85}, {"Longitude", 2.35}}}}, "", ""},
    };
    for (const Case& c : cases) {
        const QVariantMap fields = RV500pxCameraFields::fromImageProperties(c.properties);
        EXPECT_EQ(fields.value("latitude").toString(), c.latitude) << c.what;
        EXPECT_EQ(fields.value("longitude").toString(), c.longitude) << c.what;
        // A missing key also reads as an empty string above, so this tells a field left out from
        // one that is present but empty.
        EXPECT_EQ(fields.contains("latitude"), !c.latitude.isEmpty()) << c.what;
    }
}

} // namespace
