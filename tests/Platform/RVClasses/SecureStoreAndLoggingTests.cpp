/*
 * Checks where secrets, log lines and crash context end up on disk, and with which permissions.
 * Each test starts with a scoped home, declared first so that it outlives the objects using it.
 * The checks read the resulting files directly as well as asking the classes that wrote them.
 */
#include "RVClasses/RVLogCoordinator.h"
#include "RVClasses/RVSecureStore.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include "TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    // Zeroed so that a failed stat yields mode 0, which matches none of the expected modes.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // Keeps the permission bits for user, group and others and drops the file type bits.
    return st.st_mode & 0777;
}

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SecureStore, SecretsLiveInAPrivateFileAndNeverInTheDefaults)
{
    rvtest::ScopedHome home;
    RVUserDefaults defaults;
    defaults.setValue("ordinary", "visible");
    defaults.synchronize();

    RVSecureStore store(defaults);
    ASSERT_TRUE(store.secureSetObject("s3cr3t-token", "oauth_token"));
    ASSERT_TRUE(store.secureSetObject("me@example.org", "email"));
    EXPECT_EQ(modeOf(store.filePath()), mode_t(0600));
    // The folder is checked too, as its mode decides who can list or reach the file inside.
    EXPECT_EQ(modeOf(QFileInfo(store.filePath()).absolutePath()), mode_t(0700));
    EXPECT_FALSE(contentsOf(defaults.filePath()).contains("s3cr3t"));

    // A new store on the same target sees the values (stores are made on each use).
    EXPECT_EQ(RVSecureStore(defaults).secureObjectForKey("oauth_token").toString(), "s3cr3t-token");
    // Storing an invalid QVariant removes the key and leaves the others alone. Removing a key that
    // was never stored, as below, also counts as success.
    EXPECT_TRUE(store.secureSetObject(QVariant(), "oauth_token"));
    EXPECT_FALSE(store.secureObjectForKey("oauth_token").isValid());
    EXPECT_EQ(store.secureObjectForKey("email").toString(), "me@example.org");
    EXPECT_TRUE(store.secureSetObject(QVariant(), "never-set"));
}

TEST(SecureStore, AStoreLeftReadableIsTightenedWhenRead)
{
    rvtest::ScopedHome home;
    RVUserDefaults defaults;
    RVSecureStore store(defaults);
    ASSERT_TRUE(store.secureSetObject("x", "k"));
    ::chmod(QFile::encodeName(store.filePath()).constData(), 0644);
    // The read comes before the mode check because reading is what brings the file from 0644 back
    // to 0600.
    EXPECT_EQ(store.secureObjectForKey("k").toString(), "x");
    EXPECT_EQ(modeOf(store.filePath()), mode_t(0600));
}

TEST(LogCoordinator, SetupLoggersWritesLinesToTheLogFile)
{
    rvtest::ScopedHome home;
    RVLogCoordinator::setupLoggers();
    RVLogCoordinator::log(true, RVLogLevel::Error, "Some/Path/Caller.cpp", "doWork", 42, "it failed");
    // The sink set up for this test is replaced before the log file is read and the scoped home
    // ends.
    RVLogSetSink(nullptr);
    const QByteArray text = contentsOf(RVLogCoordinator::logFilePath());
    EXPECT_TRUE(RVLogCoordinator::logFilePath().startsWith(home.path()));
    EXPECT_TRUE(text.contains("[error] Caller.cpp:42 doWork: it failed")) << text.toStdString();
}

TEST(LogCoordinator, CrashContextKeepsAndRemovesValues)
{
    rvtest::ScopedHome home;
    RVCrashLogContextSetValue("RVCrashHandlerContextsUserInfoOriginalImagePathKey", "/photos/a.cr2");
    EXPECT_EQ(RVCrashLogContext().value("RVCrashHandlerContextsUserInfoOriginalImagePathKey").toString(), "/photos/a.cr2");
    const QString file = qEnvironmentVariable("RV_DATA_HOME") + "/Logs/CrashContext.plist";
    // Reading the property list itself shows that the value is on disk as soon as the setter
    // returns, not just held in memory.
    EXPECT_EQ(RVPropertyList::readDictionary(file).value("RVCrashHandlerContextsUserInfoOriginalImagePathKey").toString(),
              "/photos/a.cr2");
    // An invalid QVariant takes the entry out altogether, so the check is on the key and not on an
    // empty value.
    RVCrashLogContextSetValue("RVCrashHandlerContextsUserInfoOriginalImagePathKey", QVariant());
    EXPECT_FALSE(RVCrashLogContext().contains("RVCrashHandlerContextsUserInfoOriginalImagePathKey"));
}

} // namespace
