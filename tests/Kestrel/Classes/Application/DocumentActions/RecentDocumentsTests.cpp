/*
 * Checks the list of recent documents and the titles made for its menu. The fixture creates real
 * files in a scoped home folder, because the list offers only files that exist. The user defaults
 * are reloaded before and after each test, so that one test does not see values cached by another.
 */
#include "Application/DocumentActions/RVRecentDocuments.h"

#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class RecentDocuments : public testing::Test {
protected:
    void SetUp() override { RVUserDefaults::standard().reload(); }
    void TearDown() override { RVUserDefaults::standard().reload(); }
    QUrl file(const QString& name)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        // Makes the parent folders first, since QFile does not create them and a name such as
        // "summer/beach.jpg" needs one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QUrl::fromLocalFile(path);
    }
    rvtest::ScopedHome home;
};

TEST_F(RecentDocuments, NewestFirstOnceEachAtMostTenAndOnlyFilesStillThere)
{
    QList<QUrl> noted;
    // Twelve files are two more than the list holds, so the oldest ones have to drop out.
    for (int i = 0; i < 12; ++i)
        noted << file(QStringLiteral("photo%1.jpg").arg(i));
    for (const QUrl& url : noted)
        RVRecentDocuments::noteNewRecentDocumentURL(url);
    RVRecentDocuments::noteNewRecentDocumentURL(noted[5]);   // opened again: first, not twice
    RVRecentDocuments::noteNewRecentDocumentURL(QUrl(QStringLiteral("https://example.com/a.jpg")));

    // After photo0 to photo11 the list runs from 11 down to 2. Noting 5 again moves it to the
    // front without pushing another out, and the web address is not taken in.
    QList<QUrl> expected{noted[5], noted[11], noted[10], noted[9], noted[8], noted[7], noted[6], noted[4], noted[3], noted[2]};
    EXPECT_EQ(RVRecentDocuments::recentDocumentURLs(), expected);

    QFile::remove(noted[11].toLocalFile());
    expected.removeAll(noted[11]);
    EXPECT_EQ(RVRecentDocuments::recentDocumentURLs(), expected) << "a deleted file is not offered";

    RVRecentDocuments::clearRecentDocuments();
    EXPECT_TRUE(RVRecentDocuments::recentDocumentURLs().isEmpty());
}

TEST_F(RecentDocuments, SameNamesAreToldApartByTheirFolder)
{
    const QList<QUrl> urls{file("summer/beach.jpg"), file("winter/beach.jpg"), file("winter/snow.crvn")};
    // Only names that occur twice get their folder added. snow.crvn stays bare, although it shares
    // the folder winter with one of the others.
    EXPECT_EQ(RVRecentDocuments::menuTitles(urls),
              (QStringList{QStringLiteral("beach.jpg \u2014 summer"), QStringLiteral("beach.jpg \u2014 winter"),
                           QStringLiteral("snow.crvn")}));
}

} // namespace
