/*
 * Checks which files are accepted as images and how refusals are reported to the user. The static
 * check judges one file and gives a reason; the check on a service object also remembers the
 * refused file and starts a delay of half a second that each further refusal starts anew. When it
 * runs out, one file gives an alert and several give a single list, and the memory is emptied. The
 * fixture replaces both presenters and the clock, so tests have to advance the scheduler
 * themselves to see a report.
 */
#include "Application/Document/Validation/RVContentValidationService.h"

#include "Common/Helpers/RVQueValidateURLs.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVServiceUtils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The name carries the size, as in "49x600.png", which keeps the files of one test apart and is
// the name a later test expects in the report.
QUrl imageFile(const QTemporaryDir& dir, int width, int height)
{
    const QString path = dir.filePath(QStringLiteral("%1x%2.png").arg(width).arg(height));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.save(path);
    return QUrl::fromLocalFile(path);
}

// The content is plain text whatever the name says, so a ".jpg" from here must be refused for what
// it holds.
QUrl textFile(const QTemporaryDir& dir, const QString& name)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write("this is not an image\n");
    return QUrl::fromLocalFile(f.fileName());
}

struct Alert {
    QString message;
    QString informative;
};

// Captures what the service would show, and drives its clock.
class ContentValidationReport : public testing::Test {
protected:
    // Presenters and clock belong to the whole process, not to a service, so they are set before
    // each test and taken back after it.
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        RVQueValidateURLs::setAlertPresenter([this](const QString& m, const QString& i) { alerts.push_back({m, i}); });
        RVContentValidationService::setResultsPresenter([this](const QStringList& names) { lists.push_back(names); });
    }
    void TearDown() override
    {
        // Both presenters hold `this`. Clearing them keeps a later report from calling into a
        // fixture that no longer exists.
        RVQueValidateURLs::setAlertPresenter({});
        RVContentValidationService::setResultsPresenter({});
        RVScheduler::main().setManualClock(false);
    }
    QTemporaryDir dir;
    std::vector<Alert> alerts;
    std::vector<QStringList> lists;
};

} // namespace

TEST(ContentValidation, SizeAndReadability)
{
    QTemporaryDir dir;
    struct Case {
        QUrl url;
        std::int64_t reason;
    };
    // The limit is 50 on both sides and 50 itself passes. 49×600 fails although it has far more
    // pixels than 50×50, so the sides are judged one by one and not the area.
    const Case cases[] = {
        {imageFile(dir, 50, 50), RVContentValidationResultValid},
        {imageFile(dir, 49, 50), RVContentValidationResultTooSmall},
        {imageFile(dir, 50, 49), RVContentValidationResultTooSmall},
        {imageFile(dir, 49, 600), RVContentValidationResultTooSmall},
        {textFile(dir, "notes.jpg"), RVContentValidationResultUnreadable},
        {QUrl::fromLocalFile(dir.filePath("missing.png")), RVContentValidationResultUnreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toLocalFile().toStdString());
        // Starts at a value that no case expects, so a check that forgets to write the reason is
        // noticed for valid files too.
        std::int64_t reason = -1;
        EXPECT_EQ(RVContentValidationService::isContentValidAtURL(c.url, &reason), c.reason == RVContentValidationResultValid);
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(RVContentValidationService::messageTextForMinImageSize(), "Incorrect image size");
    EXPECT_EQ(RVContentValidationService::informativeTextForMinImageSize(), "The minimum image size is 50x50 pixels.");
}

TEST_F(ContentValidationReport, OneTooSmallFileGivesTheMinimumSizeAlert)
{
    RVContentValidationService service;
    EXPECT_FALSE(service.isContentValidAtURL(imageFile(dir, 49, 600)));
    // The valid file returns true and leaves no entry, so the list below still holds one.
    EXPECT_TRUE(service.isContentValidAtURL(imageFile(dir, 50, 50)));
    ASSERT_EQ(service.invalidContentDescs().size(), 1);
    EXPECT_EQ(service.invalidContentDescs().first().toMap().value(kRVContentValidationDescNameKey).toString(), "49x600.png");
    RVScheduler::main().advance(0.5);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "Incorrect image size");
    EXPECT_EQ(alerts[0].informative, "The minimum image size is 50x50 pixels.");
    // The report empties the memory, so the next refusal starts a new report and does not repeat
    // this file.
    EXPECT_TRUE(service.invalidContentDescs().isEmpty());
}

TEST_F(ContentValidationReport, OneUnreadableFileNamesIt)
{
    RVContentValidationService service;
    EXPECT_FALSE(service.isContentValidAtURL(textFile(dir, "notes.jpg")));
    RVScheduler::main().advance(0.5);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "The file \"notes.jpg\" could not be opened.");
    EXPECT_EQ(alerts[0].informative, QStringLiteral("It may be damaged or use a file format that %1 doesn’t recognize.")
                                         .arg(RVServiceUtils::applicationName()));
}

TEST_F(ContentValidationReport, BurstGivesOneListHalfASecondAfterTheLast)
{
    RVContentValidationService service;
    QStringList names;
    // The last check falls at 2.7 s and the loop ends at 3.0 s, so the report is due at 3.2 s. The
    // steps below go to 3.19 s, where nothing may show, and to 3.21 s, where the list must be
    // there.
    for (int i = 0; i < 10; ++i) {
        names << QStringLiteral("bad-%1.jpg").arg(i);
        EXPECT_FALSE(service.isContentValidAtURL(textFile(dir, names.last())));
        RVScheduler::main().advance(0.3);   // each check comes before the last report was due
    }
    EXPECT_TRUE(lists.empty());
    RVScheduler::main().advance(0.19);
    EXPECT_TRUE(lists.empty());
    RVScheduler::main().advance(0.02);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], names);
    EXPECT_TRUE(alerts.empty());

    // The restarted delays have left no report behind: nine of the ten were dropped, and five more
    // seconds bring no second list.
    RVScheduler::main().advance(5);
    EXPECT_EQ(lists.size(), 1u);
}

TEST_F(ContentValidationReport, NothingToReportShowsNothing)
{
    RVContentValidationService service;
    // Called directly, as if the delay had run out with nothing remembered. It must show neither
    // an alert nor an empty list.
    service.contentIsInvalidHandler();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(lists.empty());
}
