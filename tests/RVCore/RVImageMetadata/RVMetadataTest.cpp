// The metadata object over the reader: complete answers only, the date in local time.
#include "RVMetadata.h"
#include "SharedFixtures.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdlib>

namespace {

// Compares the metadata object with what is known of its files: shared camera samples, small files
// made with convert and exiv2, and bare date strings. The first two tests take paths from
// sample(), while the one for incomplete files builds its input with makeFile() and skips itself
// when toolsAvailable() says no. An object is expected when size and orientation can both be had;
// a missing date leaves the object in place with an invalid date.
QString sample(const char* name)
{
    // An unset and an empty variable are treated alike: both fall back to the folder fixed at
    // build time.
    const QByteArray shared = qgetenv("RV_SHARED_FIXTURES");
    const QString root = shared.isEmpty() ? QStringLiteral(RVIMAGEMETADATA_SHARED_FIXTURES) : QString::fromLocal8Bit(shared);
    return root + QStringLiteral("/exif/") + QLatin1String(name);
}

bool toolsAvailable()
{
    // The && makes the shell return 0 when both tools are found. A shell that cannot be started
    // gives a negative code, which counts as unavailable too.
    return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v convert >/dev/null && command -v exiv2 >/dev/null")}) == 0;
}

// A 64x48 file made by ImageMagick and tagged by exiv2 with the given commands.
QString makeFile(const QTemporaryDir& dir, const QString& name, const QStringList& exivCommands)
{
    const QString path = dir.filePath(name);
    // The extension in the name picks the format convert writes, so the same call makes a JPEG or
    // a TIFF. Failure of either tool returns an empty path, which the caller asserts on.
    if (QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("64x48"), QStringLiteral("xc:gray"), path}) != 0)
        return {};
    // With no commands exiv2 is not run, and the file keeps just what convert wrote.
    if (!exivCommands.isEmpty()) {
        QStringList args;
        for (const QString& c : exivCommands)
            args << QStringLiteral("-M") << c;
        args << QStringLiteral("mo") << path;
        if (QProcess::execute(QStringLiteral("exiv2"), args) != 0)
            return {};
    }
    return path;
}

} // namespace

TEST(RVMetadata, SampleFilesGiveTheirFacts)
{
    RV_REQUIRE_SHARED_FIXTURE("exif");
    struct Case {
        const char* file;
        bool object;
        int width, height, orientation;
        bool raw;
        const char* date;  // wall-clock time, or nullptr for none
    };
    // In the rows without an object the sizes and flags are fillers; the loop moves on before
    // comparing them.
    const Case cases[] = {
        {"Pentax.jpg", true, 3008, 2000, 8, false, "2008-03-02T12:01:23"},
        {"DNG.dng", true, 3516, 2328, 1, true, "2005-08-03T18:59:18"},
        {"CanonRaw.cr2", true, 1536, 1024, 1, true, "2005-08-03T18:59:18"},
        {"ExifTool.tif", false, 0, 0, 0, false, nullptr},  // no orientation
        {"Nikon.nef", false, 0, 0, 0, true, nullptr},      // the reader gives no record
        {"missing.jpg", false, 0, 0, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto m = RVMetadata::metadataWithContentsOfFile(sample(c.file));
        // Must stop the test on a mismatch, since the lines below dereference m.
        ASSERT_EQ(bool(m), c.object);
        if (!m)
            continue;
        EXPECT_EQ(m->width(), c.width);
        EXPECT_EQ(m->height(), c.height);
        EXPECT_EQ(m->orientation(), c.orientation);
        EXPECT_EQ(m->isRaw(), c.raw);
        EXPECT_EQ(m->captureDate().timeSpec(), Qt::LocalTime);
        // Qt writes no offset for a local time, so the expected text holds in whatever zone the
        // test runs.
        EXPECT_EQ(m->captureDate().toString(Qt::ISODate), QString::fromLatin1(c.date));
    }
    EXPECT_FALSE(RVMetadata::metadataWithContentsOfFile(QString()));
}

TEST(RVMetadata, DateIsTheWallClockTimeInTheLocalZone)
{
    RV_REQUIRE_SHARED_FIXTURE("exif");
    // In a zone far from UTC the same text is a different instant, but the same wall-clock time.
    const QByteArray saved = qgetenv("TZ");
    // The zone has to be in place before the file is read, because the date gets its offset from
    // it. tzset() makes the C library take up the changed variable.
    qputenv("TZ", "Pacific/Kiritimati");
    tzset();
    const auto m = RVMetadata::metadataWithContentsOfFile(sample("Apple.jpg"));
    ASSERT_TRUE(m);
    const QDateTime date = m->captureDate();
    EXPECT_EQ(date.toString(Qt::ISODate), QStringLiteral("2016-09-28T18:18:05"));
    // Kiritimati is 14 hours ahead, so 18:18:05 there is 04:18:05 UTC on the same day.
    EXPECT_EQ(date.offsetFromUtc(), 14 * 3600);
    EXPECT_EQ(date.toUTC().toString(Qt::ISODate), QStringLiteral("2016-09-28T04:18:05Z"));
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST(RVMetadata, DateTextThatDoesNotParseGivesNoDate)
{
    struct Case {
        std::string text;
        bool valid;
    };
    // Texts with zero bytes carry an explicit length, as a plain literal would end at the first
    // zero. 19 characters and the zero make 20, and two such dates make 40.
    const Case cases[] = {
        {std::string("2021:03:04 05:06:07\0", 20), true},
        {std::string("2021:03:04 05:06:07\0" "1999:01:01 00:00:00\0", 40), true},  // a second segment's date after the zero
        {"", false},
        {std::string("\0", 1), false},
        {"0000:00:00 00:00:00", false},
        {"2021-03-04 05:06:07", false},
        {"2021:13:04 05:06:07", false},
        {"2021:03:04 05:06:07 trailing", false},
        {"2021:03:04 05:06:\xff\xfe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime date = RVMetadata::dateFromExifText(c.text);
        // Text after the terminating zero is ignored, whereas text after the seconds without a
        // zero spoils the date.
        EXPECT_EQ(date.isValid(), c.valid);
        if (c.valid) {
            EXPECT_EQ(date.toString(Qt::ISODate), QStringLiteral("2021-03-04T05:06:07"));
        }
    }
}

TEST(RVMetadata, IncompleteFilesGiveNoObject)
{
    if (!toolsAvailable())
        GTEST_SKIP() << "ImageMagick or exiv2 is not installed";
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QStringList exiv;
        bool object;
    };
    // The orientation decides here: both formats have a readable size, and the object appears or
    // not with that one tag.
    const Case cases[] = {
        {"no-exif.jpg", {}, false},  // its frame gives the size but nothing gives the orientation
        {"tagged.jpg", {QStringLiteral("set Exif.Image.Orientation Short 3")}, true},
        // ImageMagick writes an orientation into a TIFF; take it out again.
        {"no-orientation.tif", {QStringLiteral("del Exif.Image.Orientation")}, false},
        {"tagged.tif", {QStringLiteral("set Exif.Image.Orientation Short 6")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(dir, QLatin1String(c.name), c.exiv);
        ASSERT_FALSE(path.isEmpty());
        const auto m = RVMetadata::metadataWithContentsOfFile(path);
        ASSERT_EQ(bool(m), c.object);
        if (m) {
            EXPECT_EQ(m->width(), 64);
            EXPECT_EQ(m->height(), 48);
            EXPECT_FALSE(m->isRaw());
            // The object exists although no date was tagged, so callers must check the date's
            // validity themselves.
            EXPECT_FALSE(m->captureDate().isValid()) << "no date tagged";
        }
    }
}
