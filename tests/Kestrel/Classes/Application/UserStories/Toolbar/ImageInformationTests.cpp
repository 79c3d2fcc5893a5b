// The image information: capture values as the panel writes them, in the user's locale.
#include "Controllers/RVInfoViewController/RVInfoViewController.h"

#include "RVCore/RVExifInfo.h"

#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// The numbers are given in the order ISO, aperture, focal length, exposure, while the row shows
// the focal length before the aperture. Both zero and a negative number stand for a value the file
// lacks.
struct Info {
    const char* locale;
    double iso, fNumber, focal, exposure;
    const char* shown;   // what the row shows, "|" for a separator
};

// GoogleTest finds this overload by argument type and uses it to name the failing case with
// readable values.
void PrintTo(const Info& c, std::ostream* os)
{
    *os << c.locale << " ISO " << c.iso << " f " << c.fNumber << " focal " << c.focal << " exposure " << c.exposure;
}

class ImageInformation : public testing::TestWithParam<Info> {
protected:
    // The default locale belongs to the whole process, so it is put back to keep a German case
    // from changing the number format of later tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ImageInformation, ShowsEveryValueTheFileHasWithSeparatorsOnlyBetweenThem)
{
    const Info& c = GetParam();
    // Set before the controller is made, so that everything it formats falls under the case's
    // locale.
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    RVInfoViewController info;
    const RVExifInfo exif{c.iso, c.fNumber, c.focal, c.exposure};
    info.updateWithImageInfo(&exif);
    EXPECT_EQ(info.shownText(), QString::fromUtf8(c.shown));
    EXPECT_FALSE(info.infoView()->isHidden());
}

// An exposure below one second appears as a reciprocal: 0.4 s gives 1 / 0.4 = 2.5, written 1/2,5s
// in German, while 2 s stays 2s. Focal lengths round to one decimal, 23.46 to 23.5, and drop an
// empty one, 35. The aperture keeps its point in German too.
INSTANTIATE_TEST_SUITE_P(
    Values, ImageInformation,
    testing::Values(Info{"en_US", 3200, 5.6, 23.46, 1.0 / 250, "ISO 3200 | 23.5mm | f/5.6 | 1/250s"},
                    Info{"de_DE", 3200, 5.6, 23.46, 0.4, "ISO 3200 | 23,5mm | f/5.6 | 1/2,5s"},
                    Info{"en_US", 100, 8, 35, 2, "ISO 100 | 35mm | f/8 | 2s"},
                    // No shutter speed: nothing dangles after the aperture.
                    Info{"en_US", 400, 8, 35, -1, "ISO 400 | 35mm | f/8"},
                    // A zero is no value: neither its text nor a separator for it.
                    Info{"en_US", 3200, 5.6, 0, 1.0 / 60, "ISO 3200 | f/5.6 | 1/60s"},
                    Info{"en_US", 0, 2.8, 18.26, -1, "18.3mm | f/2.8"},
                    Info{"en_US", -1, -1, -1, 1.5, "1.5s"},
                    // A camera file that gives only zeros, and one that gives nothing: the no-EXIF label alone.
                    Info{"en_US", 0, 0, 0, 0, "No EXIF information"},
                    Info{"en_US", -1, -1, -1, -1, "No EXIF information"}));

TEST(ImageInformationWithoutExif, ShowsOnlyTheNoExifLabel)
{
    // A null pointer is accepted input and must give the same text as a record in which no field
    // has a value.
    RVInfoViewController info;
    info.updateWithImageInfo(nullptr);
    EXPECT_FALSE(info.noEXIFLabel()->isHidden());
    for (QWidget* separator : {info.isoSeparator(), info.apertureSeparator(), info.focalLengthSeparator()})
        EXPECT_TRUE(separator->isHidden());
    EXPECT_EQ(info.shownText(), QStringLiteral("No EXIF information"));
}

TEST(ExifInfo, ReadsNumbersRationalsAndTheMetadataText)
{
    // Three text forms are covered besides the plain number: a rational, 28/5 = 5.6; a number
    // followed by its unit; and a rational followed by a description, where the text after 1/250
    // must not disturb the result.
    const RVExifInfo info = RVExifInfo::fromExif({{QStringLiteral("ISO"), 3200},
                                                  {QStringLiteral("FNumber"), QStringLiteral("28/5")},
                                                  {QStringLiteral("FocalLength"), QStringLiteral("23.46 mm")},
                                                  {QStringLiteral("ExposureTime"), QStringLiteral("1/250 (1/250 sec., Rational, 1 components, 8 bytes)")}});
    EXPECT_DOUBLE_EQ(info.exposureTime, 1.0 / 250);
    EXPECT_DOUBLE_EQ(info.isoSpeed, 3200);
    EXPECT_DOUBLE_EQ(info.fNumber, 5.6);
    EXPECT_DOUBLE_EQ(info.focalLength, 23.46);
    // A zero denominator, text without a number and an absent key all end as a negative field, the
    // form the information row treats as no value, rather than as infinity or zero.
    const RVExifInfo unknown = RVExifInfo::fromExif({{QStringLiteral("FNumber"), QStringLiteral("1/0")},
                                                     {QStringLiteral("ISO"), QStringLiteral("n/a")}});
    EXPECT_LT(unknown.isoSpeed, 0);
    EXPECT_LT(unknown.fNumber, 0);
    EXPECT_LT(unknown.focalLength, 0);
    EXPECT_LT(unknown.exposureTime, 0);
}

} // namespace
