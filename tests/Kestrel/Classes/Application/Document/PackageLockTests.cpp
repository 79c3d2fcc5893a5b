// A package open in one editor is locked for every other: the lock file beside it names the
// holder, goes with the holder, and one left by a process that ended is taken over.
#include "Application/Document/Package/RVPackageIdentity.h"
#include "Application/Document/Package/RVPackageLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdio.h>
#include <unistd.h>

namespace {
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(PackageLock, OneHolderAtATimeAndStaleLocksAreTakenOver)
{
    QTemporaryDir dir;
    const QString package = dir.filePath("edit.crvn");
    ASSERT_TRUE(QDir().mkpath(package + "/Contents"));
    const QString lockFile = RVPackageLock::lockPathFor(package);
    EXPECT_EQ(lockFile, dir.filePath(".edit.crvn.lock"));

    // A file left by a process that ended (its lock went with it): taken over.
    {
        QFile stale(lockFile);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999999\n");
    }
    RVPackageLock first;
    ASSERT_TRUE(first.acquire(package));
    EXPECT_TRUE(first.holds());
    EXPECT_EQ(bytesOf(lockFile), QByteArray::number(qint64(::getpid())) + "\n");

    // flock holds between open files, as between processes: a second holder is refused and told who.
    RVPackageLock second;
    int64_t holder = 0;
    EXPECT_FALSE(second.acquire(package, &holder));
    EXPECT_EQ(holder, int64_t(::getpid()));
    EXPECT_FALSE(second.holds());

    // Let go, the file goes, and the next may take it.
    first.release();
    EXPECT_FALSE(QFileInfo::exists(lockFile));
    EXPECT_TRUE(second.acquire(package, &holder));
    second.release();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"edit.crvn"});
}

TEST(PackageIdentity, ChangesWhenAnotherSaveReplacesTheInfoPlist)
{
    QTemporaryDir dir;
    const QString package = dir.filePath("edit.crvn");
    const QString info = package + "/Contents/Info.plist";
    ASSERT_TRUE(QDir().mkpath(package + "/Contents"));
    // As a save does: a new file written beside, then renamed over the old one.
    const auto write = [&](const QByteArray& data) {
        {
            QFile file(info + ".new");
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(data);
        }
        ASSERT_EQ(::rename(QFile::encodeName(info + ".new").constData(), QFile::encodeName(info).constData()), 0);
    };
    write("one");
    const RVPackageIdentity read = RVPackageIdentity::of(package);
    ASSERT_TRUE(read.exists);
    EXPECT_EQ(RVPackageIdentity::of(package), read);
    // The same size and, within the clock's grain, the same time: the new file is still told apart.
    write("two");
    EXPECT_NE(RVPackageIdentity::of(package), read);
    QDir(package).removeRecursively();
    EXPECT_FALSE(RVPackageIdentity::of(package).exists);
}
