// The migration of "Presets" into "Looks", the thumbnail cache and the thumbnail generator's rules.
#include "Service/Looks/RVImageCache.h"
#include "Service/Looks/RVPresetToLookMigrationService.h"
#include "Service/Looks/RVThumbnailManager.h"

#include "RVFoundation/RVScheduler.h"
#include "TestPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The ASSERT returns from this helper only, not from the calling test, and it compiles only
// because the function returns void.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Sorted by name so that the result can be compared with a literal list. A folder that doesn't
// exist gives an empty list, the same as an empty folder.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(RVPresetToLookMigration, MovesPresetsIntoLooksInTheThreeFolderCases)
{
    // expectPresetsLeft is read only when expectPresetsGone is false. In the clash row, B.crvlook
    // moves while A.crvlook stays behind, because Looks already has a file of that name.
    struct Case {
        const char* what;
        QStringList presets;       // files in "Presets"; empty with makePresets: an empty folder
        bool makeLooks;
        QStringList looksBefore;
        QStringList expectLooks;
        bool expectPresetsGone;
        QStringList expectPresetsLeft;
    } cases[] = {
        {"no Looks: Presets becomes Looks", {"A.crvlook", "B.crvlook"}, false, {}, {"A.crvlook", "B.crvlook"}, true, {}},
        {"a clash keeps it in Presets", {"A.crvlook", "B.crvlook"}, true, {"A.crvlook"}, {"A.crvlook", "B.crvlook"}, false, {"A.crvlook"}},
        {"an empty Presets is removed", {}, true, {}, {}, true, {}},
        {"an empty Presets is removed without Looks", {}, false, {}, {}, true, {}},
    };
    for (const auto& c : cases) {
        // A fresh folder for each row, so no file of one case can clash with those of the next.
        QTemporaryDir base;
        const QString presets = base.filePath("Presets"), looks = base.filePath("Looks");
        QDir().mkpath(presets);
        for (const auto& f : c.presets)
            touch(QDir(presets).filePath(f));
        if (c.makeLooks)
            QDir().mkpath(looks);
        for (const auto& f : c.looksBefore)
            touch(QDir(looks).filePath(f));
        RVPresetToLookMigrationService::migrateForPresetDirectoryLocation(base.path());
        // For the row without Looks and with an empty Presets this holds whether or not Looks was
        // created, since entries() is empty both ways.
        EXPECT_EQ(entries(looks), c.expectLooks) << c.what;
        EXPECT_EQ(!QFileInfo::exists(presets), c.expectPresetsGone) << c.what;
        if (!c.expectPresetsGone) {
            EXPECT_EQ(entries(presets), c.expectPresetsLeft) << c.what;
        }
    }
}

// With neither folder present the migration must not leave an empty Looks behind, so the base
// folder itself is listed.
TEST(RVPresetToLookMigration, NothingToMoveChangesNothing)
{
    QTemporaryDir base;
    RVPresetToLookMigrationService::migrateForPresetDirectoryLocation(base.path());
    EXPECT_TRUE(entries(base.path()).isEmpty());
}

TEST(RVImageCache, KeysStayInsideTheFolderAndEntriesExpire)
{
    rvtest::ScopedHome home;
    QTemporaryDir dir;
    // Set before the cache is constructed, so that its folder lies in the temporary directory; the
    // listing of that directory further down depends on it.
    qputenv("RV_CACHE_HOME", dir.path().toLocal8Bit());
    RVImageCache cache(QStringLiteral("Test"), 60);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Used as a plain path, this key would climb out of the cache folder. The two listings below
    // show one entry inside the folder and nothing but "Test" beside it.
    const QString key = QStringLiteral("../../../etc/passwd");
    cache.storeImage(image, key);
    EXPECT_TRUE(cache.hasImageForKey(key));
    EXPECT_EQ(cache.imageForKey(key).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(entries(cache.folder()).size(), 1);
    EXPECT_TRUE(entries(dir.path()) == QStringList{"Test"});

    // Only the cache's clock moves, not the stored entry. A jump of 120 s passes the lifetime of
    // 60 given to the constructor, so the entry is neither reported nor loaded.
    cache.setNow([] { return QDateTime::currentDateTimeUtc().addSecs(120); });
    EXPECT_FALSE(cache.hasImageForKey(key));
    EXPECT_TRUE(cache.imageForKey(key).isNull());
    // The clock goes back to the present so that "a" is missing later because of clear() and not
    // because of its age.
    cache.setNow([] { return QDateTime::currentDateTimeUtc(); });
    cache.storeImage(image, QStringLiteral("a"));
    cache.clear();
    EXPECT_FALSE(cache.hasImageForKey(QStringLiteral("a")));
    // The environment belongs to the whole process, so a value left here would reach the tests
    // that run afterwards.
    qunsetenv("RV_CACHE_HOME");
}

TEST(RVThumbnailManager, RendersAtHalfTheLargerFitSideAndDeliversTheFitSize)
{
    // The larger fit side is 340, and half of it, 170, becomes the shorter side of the render. The
    // other side follows the canvas: 170 * 6000 / 4000 = 255.
    struct Case {
        QSizeF canvas, fit, render;
    } cases[] = {
        {{4000, 6000}, {340, 230}, {170, 255}},
        {{6000, 4000}, {340, 230}, {255, 170}},
        {{1000, 1000}, {340, 230}, {170, 170}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RVThumbnailManager::renderSizeForSourceSize(c.canvas, c.fit), c.render) << c.canvas.width();

    // The delivered picture is the centre of the render, filled to the fit size.
    QImage portrait(170, 255, QImage::Format_RGB32);
    // Only rows 100 to 154 become green, a band around the middle of the 255 rows, so a crop taken
    // from the top or bottom would show blue at its centre.
    portrait.fill(Qt::blue);
    for (int y = 100; y < 155; ++y)
        for (int x = 0; x < 170; ++x)
            portrait.setPixelColor(x, y, Qt::green);
    // Filling 340 x 230 from 170 x 255 doubles it to 340 x 510 and cuts 140 rows off the top and
    // the bottom. Output row 115 is then row 255 of the enlarged picture, about row 127 of the
    // source, inside the green band.
    const QImage out = RVThumbnailManager::imageByRotatingImage(portrait, 1, {340, 230});
    EXPECT_EQ(out.size(), QSize(340, 230));
    EXPECT_EQ(out.pixelColor(170, 115), QColor(Qt::green));
    EXPECT_TRUE(RVThumbnailManager::imageByRotatingImage({}, 1, {340, 230}).isNull());
    EXPECT_EQ(RVThumbnailManager::imageByRotatingImage(portrait, 6, {340, 230}).size(), QSize(340, 230));
}

// Counts the refreshes that really start. The value of visible is the answer to the manager's
// question: with true the refresh goes ahead, with false the request is dropped and nothing stays
// pending.
class CountingDelegate : public RVThumbnailManagerDelegate {
public:
    bool visible = true;
    int began = 0;
    bool thumbnailManagerShouldDiscardPreviousUpdate(RVThumbnailManager*) override { return visible; }
    void thumbnailManagerWillBeginUpdate(RVThumbnailManager*) override { ++began; }
};

TEST(RVThumbnailManager, RequestsCoalesceAndAHiddenPanelLeavesNoneAboutToUpdate)
{
    // Time now moves only through advance(), so the delays below are exact and the test doesn't
    // wait.
    RVScheduler::main().setManualClock(true);
    QTemporaryDir dir;
    RVImageCache cache(QStringLiteral("Coalesce"));
    CountingDelegate delegate;
    {
        // The inner scope destroys the manager while the delegate and cache it was given still
        // exist, and before the clock is switched back.
        RVThumbnailManager manager(&delegate, &cache);
        EXPECT_FALSE(manager.createThumbnailFromLayers({}, {340, 230}, QStringLiteral("k"), {})) << "no copy prepared yet";
        manager.updateThumbnails(false);
        RVScheduler::main().advance(0.1);
        manager.updateThumbnails(false);
        // The time is now 0.25 s after the first request but 0.15 s after the second. Nothing has
        // begun, which shows that the second request restarted the wait.
        RVScheduler::main().advance(0.15);
        EXPECT_EQ(delegate.began, 0);
        EXPECT_TRUE(manager.isAboutToUpdate());
        RVScheduler::main().advance(0.1);
        EXPECT_EQ(delegate.began, 1) << "one refresh, 0.2 s after the second request";

        delegate.visible = false;
        manager.updateThumbnails(false);
        // More than twice the 0.2 s wait, so a refresh that was merely late would have been
        // counted.
        RVScheduler::main().advance(0.5);
        EXPECT_FALSE(manager.isAboutToUpdate());
        EXPECT_EQ(delegate.began, 1);
    }
    // The main scheduler is shared by the whole process, and other tests expect it to run on real
    // time again.
    RVScheduler::main().setManualClock(false);
}

} // namespace
