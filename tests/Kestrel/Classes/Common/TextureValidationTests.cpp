/*
 * Checks that a list of image files is either accepted silently or refused with a single alert.
 * The fixture writes small images into a temporary folder, and a static alert presenter collects
 * the messages in a list. The refusal tests expect exactly one alert, whose text shows the check
 * that stopped the validation.
 */
#include "Common/Helpers/RVQueValidateURLs.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TextureValidation : public ::testing::Test {
protected:
    void SetUp() override
    {
        RVQueValidateURLs::setAlertPresenter([this](const QString& message, const QString& informative) {
            // Both texts share one string, so startsWith tests the message and endsWith the
            // informative part.
            alerts << message + QStringLiteral(" | ") + informative;
        });
    }
    // The presenter is static and captures this, so it must be cleared before the fixture goes
    // away.
    void TearDown() override { RVQueValidateURLs::setAlertPresenter({}); }

    QUrl image(const QString& name, int width, int height, const char* format = "PNG")
    {
        const QString path = dir.filePath(name);
        QImage(width, height, QImage::Format_RGB32).save(path, format);
        return QUrl::fromLocalFile(path);
    }
    QTemporaryDir dir;
    QStringList alerts;
};

TEST_F(TextureValidation, OneReadableFileAndAnEmptyListPass)
{
    EXPECT_TRUE(RVQueValidateURLs::validateURLs({image("a.png", 10, 10)}));
    EXPECT_TRUE(RVQueValidateURLs::validateURLs({}));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(TextureValidation, AnUnreadableFileIsNamedAndEndsTheChecks)
{
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();
    // The second image is readable; a single alert shows that no later check reported after the
    // unreadable file.
    EXPECT_FALSE(RVQueValidateURLs::validateURLs({QUrl::fromLocalFile(broken.fileName()), image("b.png", 5, 5)}));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("The file \"broken.png\" could not be opened.")));
}

TEST_F(TextureValidation, SizeCheckNamesTheFirstDifferentImage)
{
    // The alert counts from 1, so the odd one out at index 2 is reported as image #3.
    const QList<QUrl> urls{image("1.png", 100, 50), image("2.png", 100, 50), image("3.png", 50, 100)};
    EXPECT_FALSE(RVQueValidateURLs::validateURLs(urls));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0], QStringLiteral("First image is 100x50 but image #3 is 50x100. | "
                                        "Images do not have the same width and height."));
}

TEST_F(TextureValidation, DifferentFormatsAreRefused)
{
    EXPECT_FALSE(RVQueValidateURLs::validateURLs({image("a.png", 8, 8), image("b.jpg", 8, 8, "JPEG")}));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].endsWith(QStringLiteral("All images should have the same file extension.")));
}

TEST_F(TextureValidation, AnOrientationTagPassesTheSizeCheckButNotTheOrientationCheck)
{
    const QUrl upright = image("upright.jpg", 40, 20, "JPEG");
    const QUrl rotated = image("rotated.jpg", 40, 20, "JPEG");
    // Tag value 6 means a quarter turn for display, and the # makes exiftool take it as a raw
    // number. The stored pixels stay 40x20, so the size check passes although the image would be
    // shown as 20x40.
    ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                {"-q", "-overwrite_original", "-Orientation#=6", rotated.toLocalFile()}), 0);
    EXPECT_TRUE(RVQueValidateURLs::validateImageSizes({upright, rotated}));
    EXPECT_FALSE(RVQueValidateURLs::validateURLs({upright, rotated}));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].endsWith(QStringLiteral("Images do not have the same orientation")));
}

TEST_F(TextureValidation, DifferentDepthsAreRefused)
{
    const QString deep = dir.filePath("deep.png");
    QImage sixteen(8, 8, QImage::Format_RGBA64);
    sixteen.fill(Qt::gray);
    ASSERT_TRUE(sixteen.save(deep));
    const QList<QUrl> urls{image("flat.png", 8, 8), QUrl::fromLocalFile(deep)};
    // Confirms that the PNG kept 16 bits per channel; otherwise both files could have 8 and the
    // refusal below would not be about depth.
    EXPECT_EQ(RVQueValidateURLs::bitsPerComponentForImage(urls[1]), 16);
    EXPECT_FALSE(RVQueValidateURLs::validateURLs(urls));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].endsWith(QStringLiteral("Images do not have the same number of bits per channel.")));
}

} // namespace
