/*
 * Drives the thumbnail cache from request to answer: a miss is decoded on a shared operation
 * queue, and the handler is then called from the main scheduler, which the fixture runs by hand.
 * Each test starts with an empty store and a fresh 400×300 PNG. Store, queue and scheduler are
 * reached through static calls and outlive a test, so the fixture drains them before it gives the
 * clock back. Copies of a QImage share their cacheKey() and a second decode would not, so equal
 * keys prove a stored image was reused.
 */
#include "Application/Document/Validation/RVImageUtilsCache.h"

#include "RVClasses/RVOperationQueue.h"
#include "RVFoundation/RVScheduler.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Decodes run on the shared queue; their results reach the main queue, which the test drives.
class ThumbnailCache : public testing::Test {
protected:
    void SetUp() override
    {
        RVScheduler::main().setManualClock(true);
        RVImageUtilsCache::clearStore();
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.save(path, "PNG");
    }
    void TearDown() override
    {
        // Outstanding decodes finish here while the clock is still manual and the temporary
        // directory still exists.
        settle();
        RVScheduler::main().setManualClock(false);
    }
    static void settle()
    {
        // Draining one side can hand work to the other, so the two take turns for a fixed number
        // of rounds.
        for (int i = 0; i < 10; ++i) {
            RVImageUtilsCache::loadThumbOperationQueue().waitUntilAllOperationsAreFinished();
            RVScheduler::main().runUntilIdle();
        }
    }
    // A decode's finish handlers run on its worker after the queue reports it finished, so what they
    // hand to the main queue can come a little later.
    static bool settleUntil(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired()) {
            settle();
            QThread::yieldCurrentThread();
        }
        return done();
    }
    QTemporaryDir dir;
    // Initialised from dir, so dir has to stay declared before it.
    QString path = dir.filePath("photo.png");
};

int longerSide(const QImage& image) { return std::max(image.width(), image.height()); }

} // namespace

TEST_F(ThumbnailCache, MissingFileAnswersNullAtOnce)
{
    for (const QString& p : {QString(), dir.filePath("deleted.png")}) {
        bool called = false;
        RVImageUtilsCache::getCachedThumbForPath(p, 100, [&](const QImage& image) {
            called = true;
            EXPECT_TRUE(image.isNull());
        });
        EXPECT_TRUE(called);
    }
}

TEST_F(ThumbnailCache, ConcurrentRequestsShareOneDecodeInOrder)
{
    std::vector<QImage> answers;
    RVImageUtilsCache::getCachedThumbForPath(path, 100, [&](const QImage& image) { answers.push_back(image); });
    RVImageUtilsCache::getCachedThumbForPath(path, 100, [&](const QImage& image) { answers.push_back(image); });
    // The manual clock holds the answers back even if the worker has already finished.
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(settleUntil([&] { return answers.size() == 2; })) << answers.size();
    EXPECT_FALSE(answers[0].isNull());
    // The second was served from what the first stored, not from a second decode.
    EXPECT_EQ(answers[1].cacheKey(), answers[0].cacheKey());
}

TEST_F(ThumbnailCache, LargerRequestDecodesAgainAndSmallerOnesUseTheStore)
{
    // The stored 100-pixel image is too small for a request of 200, which therefore decodes and
    // replaces it; the later request for 50 is answered from that larger image before the call
    // returns.
    QImage small(100, 75, QImage::Format_RGB32);
    small.fill(Qt::red);
    RVImageUtilsCache::storeImage(small, path);

    QImage answer;
    RVImageUtilsCache::getCachedThumbForPath(path, 200, [&](const QImage& image) { answer = image; });
    EXPECT_TRUE(answer.isNull());
    settle();
    ASSERT_GE(longerSide(answer), 200);
    EXPECT_EQ(RVImageUtilsCache::storedImageForPath(path).cacheKey(), answer.cacheKey());

    QImage atOnce;
    RVImageUtilsCache::getCachedThumbForPath(path, 50, [&](const QImage& image) { atOnce = image; });
    EXPECT_EQ(atOnce.cacheKey(), answer.cacheKey());
}

TEST_F(ThumbnailCache, StoreKeepsAtMostFiftyImages)
{
    QImage image(10, 10, QImage::Format_RGB32);
    for (int i = 0; i < 60; ++i)
        RVImageUtilsCache::storeImage(image, QStringLiteral("/p/%1").arg(i));
    int kept = 0;
    for (int i = 0; i < 60; ++i)
        kept += RVImageUtilsCache::storedImageForPath(QStringLiteral("/p/%1").arg(i)).isNull() ? 0 : 1;
    // Only how many images remain is checked, not which ones were dropped.
    EXPECT_EQ(kept, RVImageUtilsCache::kStoreCountLimit);
}
