// The LUT list: recent files newest first (at most five, no duplicates), dropped when gone, a
// stored list of the wrong shape read safely, and the built-in files of the bundle.
#include "Controllers/RVLutEditor/RVLUTModelCollection.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

// Checks the stored list of recent LUT files through the static functions of RVLUTModelCollection,
// with no editor or document. The list sits in a property list file together with the last folder
// used, and both travel in one dictionary that is read and written whole. Adding a path reorders
// and trims the list; reading it filters out bad entries but does not look at the disk, and only
// validateRecentLutPaths drops files that are gone. SetUp has to name the shared container before
// a test touches the list.
class LutList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so nothing is stored without a
        // valid home.
        ASSERT_TRUE(home.isValid());
        RVSharedContainer::configureWithContainerIdentifier(QStringLiteral("luts.test"));
    }
    // A header line is enough, because these tests need the file to exist and never load it as a
    // LUT.
    QString lut(const QString& name)
    {
        const QString path = QDir(home.path()).filePath(name + QStringLiteral(".cube"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("LUT_3D_SIZE 2\n");
        return path;
    }
    rvtest::ScopedHome home;
};

TEST_F(LutList, RecentPathsKeepTheNewestFiveAndMoveARepeatToTheTop)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << lut(QStringLiteral("lut%1").arg(i));
        RVLUTModelCollection::addRecentLutPath(paths.last());
    }
    // Six paths went in, so lut0, the oldest, has fallen off.
    EXPECT_EQ(RVLUTModelCollection::recentLutPaths(), (QStringList{paths[5], paths[4], paths[3], paths[2], paths[1]}));

    RVLUTModelCollection::addRecentLutPath(paths[3]);
    // From 5 4 3 2 1, adding 3 again gives 3 5 4 2 1: the repeat moves instead of being added, and
    // nothing drops off the end.
    EXPECT_EQ(RVLUTModelCollection::recentLutPaths(), (QStringList{paths[3], paths[5], paths[4], paths[2], paths[1]}));

    // An empty path is ignored; it neither takes a place nor pushes out an entry.
    RVLUTModelCollection::addRecentLutPath(QString());
    EXPECT_EQ(RVLUTModelCollection::recentLutPaths().size(), 5);
}

TEST_F(LutList, ReAddingTheNewestPathDoesNotRewriteTheFile)
{
    const QString a = lut("a");
    RVLUTModelCollection::addRecentLutPath(a);
    const QString plist = RVLUTModelCollection::recentLutPlistPath();
    const QVariantMap props = RVLUTModelCollection::recentLutProperties();
    const QDateTime before = QFileInfo(plist).lastModified();
    // Leaves a gap so that a rewrite would show as a later modification time.
    QThread::msleep(20);
    RVLUTModelCollection::addRecentLutPath(a);
    EXPECT_EQ(QFileInfo(plist).lastModified(), before);
    EXPECT_EQ(RVLUTModelCollection::recentLutProperties(), props);
}

TEST_F(LutList, DeletedFilesLeaveTheRecentList)
{
    const QString a = lut("a"), b = lut("b");
    RVLUTModelCollection::addRecentLutPath(a);
    RVLUTModelCollection::addRecentLutPath(b);
    // setRecentLutProperties replaces the whole dictionary, so the folder is inserted into a copy
    // of the current one to keep the paths.
    RVLUTModelCollection::setRecentLutProperties(
        [&] { auto p = RVLUTModelCollection::recentLutProperties(); p.insert(RVLUTModelCollection::kParamDirURLKey, home.path()); return p; }());
    QFile::remove(a);
    RVLUTModelCollection::validateRecentLutPaths();
    EXPECT_EQ(RVLUTModelCollection::recentLutPaths(), QStringList{b});
    // The last folder stays beside the list.
    EXPECT_EQ(RVLUTModelCollection::recentLutProperties().value(RVLUTModelCollection::kParamDirURLKey).toString(), home.path());
}

TEST_F(LutList, StoredListOfTheWrongShapeIsReadSafely)
{
    const QString a = lut("a");
    struct Case {
        const char* name;
        QVariant stored;
        QStringList expected;
    };
    QVariantList many;
    for (int i = 0; i < 40; ++i)
        many << QStringLiteral("/x/%1.cube").arg(i);
    // The second case keeps one copy of the repeated path and drops the number, the map and the
    // empty string. The third cuts forty entries to the first five; they name files that do not
    // exist, which shows that reading makes no check on the disk.
    const Case cases[] = {
        {"not a list", QStringLiteral("/etc/passwd"), {}},
        {"numbers and maps among strings", QVariantList{qint64(7), QVariantMap{{"k", "v"}}, a, a, QString()}, {a}},
        {"too many entries", many, {"/x/0.cube", "/x/1.cube", "/x/2.cube", "/x/3.cube", "/x/4.cube"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the whole dictionary on each pass, so no case sees what the one before it
        // stored.
        RVLUTModelCollection::setRecentLutProperties({{RVLUTModelCollection::kRecentLutPathsKey, c.stored}});
        EXPECT_EQ(RVLUTModelCollection::recentLutPaths(), c.expected);
    }
    // An unreadable file is an empty dictionary.
    QFile f(RVLUTModelCollection::recentLutPlistPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // string at once and write nothing.
    f.write("\x00\x01garbage", 9);
    f.close();
    EXPECT_TRUE(RVLUTModelCollection::recentLutProperties().isEmpty());
    // Adding must also work from the unreadable file and leave a list that can be read again.
    RVLUTModelCollection::addRecentLutPath(a);
    EXPECT_EQ(RVLUTModelCollection::recentLutPaths(), QStringList{a});
}

TEST_F(LutList, BuiltInLutsComeFromTheBundle)
{
    const QStringList paths = RVLUTModelCollection::bundleLutPaths();
    if (!QDir(QDir(qEnvironmentVariable("RV_BUNDLE_DIR")).filePath("Resources/DefaultLUTs")).exists())
        GTEST_SKIP() << "the bundle's DefaultLUTs folder is not built";
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(paths.isEmpty());
    for (const QString& p : paths)
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
}

} // namespace
