// The image information: capture values as the panel writes them, in the user's locale.
#include "Controllers/RVInfoViewController/RVInfoViewController.h"

#include "RVCore/RVExifInfo.h"

#include <QLabel>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

struct Info {
    const char* locale;
    double iso, fNumber, focal;
    const char* isoText;
    const char* apertureText;
    const char* focalText;
    bool isoSeparator, apertureSeparator, focalSeparator, noExif;
};

void PrintTo(const Info& c, std::ostream* os)
{
    *os << c.locale << " ISO " << c.iso << " f " << c.fNumber << " focal " << c.focal;
}

class ImageInformation : public testing::TestWithParam<Info> {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(ImageInformation, ShowsTheThreeValuesWithTheirSeparators)
{
    const Info& c = GetParam();
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    RVInfoViewController info;
    const RVExifInfo exif{c.iso, c.fNumber, c.focal};
    info.updateWithImageInfo(&exif);
    EXPECT_EQ(info.isoLabel()->text(), QString::fromUtf8(c.isoText));
    EXPECT_EQ(info.apertureLabel()->text(), QString::fromUtf8(c.apertureText));
    EXPECT_EQ(info.focalLength()->text(), QString::fromUtf8(c.focalText));
    EXPECT_EQ(!info.isoSeparator()->isHidden(), c.isoSeparator);
    EXPECT_EQ(!info.apertureSeparator()->isHidden(), c.apertureSeparator);
    EXPECT_EQ(!info.focalLengthSeparator()->isHidden(), c.focalSeparator);
    EXPECT_EQ(!info.noEXIFLabel()->isHidden(), c.noExif);
    EXPECT_FALSE(info.infoView()->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Values, ImageInformation,
    testing::Values(Info{"en_US", 3200, 5.6, 23.46, "ISO 3200", "f/5.6", "23.5mm", true, true, true, false},
                    Info{"de_DE", 3200, 5.6, 23.46, "ISO 3200", "f/5.6", "23,5mm", true, true, true, false},
                    Info{"en_US", 100, 8, 35, "ISO 100", "f/8", "35mm", true, true, true, false},
                    // A zero focal length: no text and no separator; a zero ISO keeps its separator.
                    Info{"en_US", 3200, 5.6, 0, "ISO 3200", "f/5.6", "", true, true, false, false},
                    Info{"en_US", 0, 2.8, 18.26, "", "f/2.8", "18.3mm", true, true, true, false},
                    // Nothing known: the no-EXIF label alone.
                    Info{"en_US", -1, -1, -1, "", "", "", false, false, false, true}));

TEST(ImageInformationWithoutExif, ShowsOnlyTheNoExifLabel)
{
    RVInfoViewController info;
    info.updateWithImageInfo(nullptr);
    EXPECT_FALSE(info.noEXIFLabel()->isHidden());
    for (QWidget* separator : {info.isoSeparator(), info.apertureSeparator(), info.focalLengthSeparator()})
        EXPECT_TRUE(separator->isHidden());
}

TEST(ExifInfo, ReadsNumbersRationalsAndTheMetadataText)
{
    const RVExifInfo info = RVExifInfo::fromExif({{QStringLiteral("ISO"), 3200},
                                                  {QStringLiteral("FNumber"), QStringLiteral("28/5")},
                                                  {QStringLiteral("FocalLength"), QStringLiteral("23.46 mm")}});
    EXPECT_DOUBLE_EQ(info.isoSpeed, 3200);
    EXPECT_DOUBLE_EQ(info.fNumber, 5.6);
    EXPECT_DOUBLE_EQ(info.focalLength, 23.46);
    const RVExifInfo unknown = RVExifInfo::fromExif({{QStringLiteral("FNumber"), QStringLiteral("1/0")},
                                                     {QStringLiteral("ISO"), QStringLiteral("n/a")}});
    EXPECT_LT(unknown.isoSpeed, 0);
    EXPECT_LT(unknown.fNumber, 0);
    EXPECT_LT(unknown.focalLength, 0);
}

} // namespace
