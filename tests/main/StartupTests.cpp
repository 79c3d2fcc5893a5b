// The editor's executable, run as a process in a temporary home.
#include "Application/Startup/RVQuitRequestListener.h"
#include "Application/Startup/RVStartup.h"
#include "EditorProcess.h"
#include "TestPaths.h"

#include "RVFoundation/RVPropertyList.h"

#include <csignal>
#include <ostream>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

// It must stand in QString's own namespace, the global one, since googletest finds it by
// argument-dependent lookup. Inside the unnamed namespace below it would be missed.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A status of -1 means the process crashed; a normal exit yields 0 to 255.
struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

// googletest builds a new fixture for each test, so each one starts with a home of its own.
class Startup : public testing::Test {
protected:
    // For launches that end by themselves: it blocks until the process exits. The tests that need
    // a running editor use EditorProcess instead.
    ProcessRun launch(const QStringList& arguments)
    {
        QProcess process;
        // setProcessEnvironment() replaces the whole environment, so the current one is copied
        // first and then extended.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A test below reads the absence of a log line as a result, so the level is set here and
        // not left to the caller's environment.
        env.insert(QStringLiteral("RV_LOG_LEVEL"), QStringLiteral("info"));
        process.setProcessEnvironment(env);   // ScopedHome already points the homes at our folder
        process.start(qEnvironmentVariable("RV_BUNDLE_DIR") + QStringLiteral("/CorvaneVarion"), arguments);
        // An ASSERT_ macro cannot be used here, because it returns without a value and this method
        // must return one.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAllStandardOutput()),
                QString::fromLocal8Bit(process.readAllStandardError())};
    }
    QString container() const
    {
        return home.path() + QStringLiteral("/rv_container_root/group.com.corvane.varion");
    }

    // Outlives the locals of a test body, so an EditorProcess declared there is destroyed before
    // the home is.
    rvtest::ScopedHome home;
};

TEST_F(Startup, ExportPresetsWritesTheLooksAndEndsBeforeTheEngine)
{
    const QString path = home.path() + QStringLiteral("/presets.plist");
    // The export is asked for together with two other switches, so this also shows that it still
    // takes place beside them.
    const ProcessRun run = launch({QStringLiteral("-RVExportPresets"), path, QStringLiteral("-RVLightroomPluginOwner"),
                            QStringLiteral("-RVPluginMode")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    QStringList professional;
    for (const QVariant& group : RVPropertyList::readDictionary(path).value(QStringLiteral("Groups")).toList())
        if (group.toMap().value(QStringLiteral("Name")) == QStringLiteral("Professional"))
            for (const QVariant& preset : group.toMap().value(QStringLiteral("Presets")).toList())
                professional << preset.toMap().value(QStringLiteral("Name")).toString();
    EXPECT_TRUE(professional.contains(QStringLiteral("AI Auto Enhancer"))) << professional.join(", ").toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("engine started")));
    EXPECT_FALSE(run.out.contains(QStringLiteral("Corvane Varion 1.")));   // the application never ran
}

TEST_F(Startup, ExportPresetsToAnUnwritablePlaceFails)
{
    // A plain file takes the place of the parent folder. Creating anything beneath it fails even
    // for root, whom permission bits would not stop.
    QFile blocker(home.path() + QStringLiteral("/not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ProcessRun run = launch({QStringLiteral("-RVExportPresets"), blocker.fileName() + QStringLiteral("/presets.plist")});
    EXPECT_NE(run.status, 0);
    // launch() reports a crash as -1, which is nonzero too; the message ties the status to a
    // reported failure.
    EXPECT_TRUE(run.err.contains(QStringLiteral("could not write the presets information")));
}

TEST_F(Startup, PlainLaunchOpensTheOpenImageScreenAndQuitsOnTheSessionsRequest)
{
    EditorProcess editor;
    editor.start({});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"))) << editor.log().toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("engine started")));
    EXPECT_TRUE(editor.output().startsWith(QStringLiteral("Corvane Varion 1.2.2")));
    // Looked for before terminate(), while this instance still runs.
    EXPECT_TRUE(QFile::exists(container() + QStringLiteral("/.RVRunningInstances.lock")));
    EXPECT_EQ(editor.terminate(), 0) << editor.log().toStdString();
}

TEST_F(Startup, OnlyTheFirstLaunchStoresTheOnboardingFlagAndNeitherShowsOnboarding)
{
    const QString settings = container() + QStringLiteral("/settings.plist");
    // Both rounds share one home, so the second launch starts from the settings the first one
    // left.
    for (int launch = 0; launch < 2; ++launch) {
        EditorProcess editor;
        editor.start({});
        ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"))) << editor.log().toStdString();
        EXPECT_FALSE(editor.log().contains(QStringLiteral("to mode 99 ended")));
        // Read while the editor runs: the flag must be on disk by the time mode 100 is reached,
        // not just after quitting.
        EXPECT_TRUE(RVPropertyList::readDictionary(settings).value(QStringLiteral("onboardingAlreadyShown")).toBool());
        EXPECT_EQ(editor.terminate(), 0);
    }
}

TEST_F(Startup, AnImageOnTheCommandLineOpensInEditing)
{
    const QString image = home.path() + QStringLiteral("/photo.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("300x200"),
                                                            QStringLiteral("gradient:red-blue"), image}), 0);
    EditorProcess editor;
    editor.start({image});
    // EXPECT and not ASSERT, so that the editor is still terminated when the mode is never
    // reached.
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    EXPECT_EQ(editor.terminate(), 0);
}

struct ContainerCase {
    const char* bundle;
    const char* container;
};

class SharedContainer : public testing::TestWithParam<ContainerCase> {};

TEST_P(SharedContainer, EditorAndExtensionShareOne)
{
    EXPECT_EQ(RVStartup::sharedContainerIdentifier(QStringLiteral("group"), QString::fromLatin1(GetParam().bundle)),
              QString::fromLatin1(GetParam().container));
}

// The sidelume part is dropped wherever it stands: com.sidelume.varion.sidelume loses two parts
// and becomes group.com.varion.
INSTANTIATE_TEST_SUITE_P(Identifiers, SharedContainer,
                         testing::Values(ContainerCase{"com.corvane.varion", "group.com.corvane.varion"},
                                         ContainerCase{"com.corvane.varion.sidelume", "group.com.corvane.varion"},
                                         ContainerCase{"com.sidelume.varion.sidelume", "group.com.varion"}));

} // namespace

// A termination request ends the editor even while its main thread is busy: at once on a second
// signal, else after the grace time.
TEST(QuitRequestDeathTest, SigtermEndsABusyMainThread)
{
    // This style runs the test binary afresh for the child instead of only forking, so the
    // listener starts without state inherited from other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto busyAfterSignals = [](int count) {
        // The callback does nothing, so only the listener itself can end the process.
        RVQuitRequestListener listener([] {}, 1);
        for (int i = 0; i < count; ++i)
            ::raise(SIGTERM);
        for (;;)
            ::pause();   // never returns to the event loop
    };
    // ExitedWithCode accepts a normal exit with 128 + 15 = 143. Death by the signal's default
    // action would not match.
    EXPECT_EXIT(busyAfterSignals(1), ::testing::ExitedWithCode(128 + SIGTERM), "");
    EXPECT_EXIT(busyAfterSignals(2), ::testing::ExitedWithCode(128 + SIGTERM), "");
}
