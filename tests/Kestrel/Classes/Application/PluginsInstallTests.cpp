// The host plug-ins install window and its installer, over a fake plug-in in a temporary bundle
// and a temporary plug-in folder.
#include "Application/UserStories/PluginsInstall/RVCorvanePluginsInstallWindow.h"
#include "Application/UserStories/PluginsInstall/RVPluginsInstallCheck.h"
#include "Application/UserStories/PluginsInstall/RVSPluginsInstaller.h"

#include "RVFoundation/RVScheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Host = RVSPluginsInstaller::Host;

// Works on two temporary folders: `bundle` holds the plug-in as shipped and `home` the user's
// side. What is installed is judged from the files, so the tests prepare a state by writing files
// and not by setting up the installer.
class PluginsInstall : public testing::Test {
protected:
    void SetUp() override
    {
        source = bundle.path() + "/CorvaneVarionPlugin.so";
        write(source, "plug-in version 2");
        // Only the path is set. The folder does not exist yet, so the installer has to make it
        // with its parents.
        folder = home.path() + "/Adobe/Plug-Ins";
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so a comparison with the expected content fails
    // instead of the helper.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    RVSPluginsInstaller installer() const { return RVSPluginsInstaller(source, folder); }

    QTemporaryDir bundle, home;
    QString source, folder;
};

TEST_F(PluginsInstall, CopiesThePluginIntoTheUsersFolderAndKnowsItThen)
{
    RVSPluginsInstaller subject = installer();
    EXPECT_FALSE(subject.isInstalled(Host::Photoshop));
    QString error;
    ASSERT_TRUE(subject.install(Host::Photoshop, &error)) << error.toStdString();
    EXPECT_EQ(read(folder + "/CorvaneVarionPlugin.so"), "plug-in version 2");
    EXPECT_TRUE(subject.isInstalled(Host::Photoshop));
    // The source is written as a plain file, so this checks that the installed copy can be
    // executed by its owner.
    EXPECT_TRUE(QFileInfo(folder + "/CorvaneVarionPlugin.so").permissions() & QFile::ExeOwner);
    // Hidden files are listed too, since a leftover temporary copy might have a name beginning
    // with a dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
}

TEST_F(PluginsInstall, OnlyAnOlderCopyIsReinstalledByTheCheck)
{
    RVSPluginsInstaller subject = installer();
    subject.checkAndUpdatePlugins();
    EXPECT_FALSE(QFileInfo::exists(subject.installedPath())) << "never installed unasked";
    // Both contents are 17 bytes long, so file size alone could not tell the old copy from the
    // new.
    write(subject.installedPath(), "plug-in version 1");
    EXPECT_TRUE(subject.isOutdated(Host::Photoshop));
    // An outdated copy does not count as installed: the two answers exclude each other for this
    // file.
    EXPECT_FALSE(subject.isInstalled(Host::Photoshop));
    subject.checkAndUpdatePlugins();
    EXPECT_EQ(read(subject.installedPath()), "plug-in version 2");
}

TEST_F(PluginsInstall, ALinkInThePluginsPlaceIsReplacedNotFollowed)
{
    const QString elsewhere = home.path() + "/elsewhere.so";
    write(elsewhere, "keep me");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::link(elsewhere, folder + "/CorvaneVarionPlugin.so"));
    QString error;
    ASSERT_TRUE(installer().install(Host::Photoshop, &error)) << error.toStdString();
    // Writing through the link would have put the plug-in's bytes into this file. The link itself
    // has to be replaced by a regular file.
    EXPECT_EQ(read(elsewhere), "keep me");
    EXPECT_FALSE(QFileInfo(folder + "/CorvaneVarionPlugin.so").isSymLink());
}

TEST_F(PluginsInstall, FailuresSayWhyAndLeaveNothingBehind)
{
    QString error;
    // The source does not exist, and the failure must not leave an empty or partial file at the
    // destination.
    RVSPluginsInstaller missing(bundle.path() + "/none.so", folder);
    EXPECT_FALSE(missing.install(Host::Photoshop, &error));
    EXPECT_EQ(error, "The plug-in is missing from the application.");
    EXPECT_FALSE(QFileInfo::exists(missing.installedPath()));
    EXPECT_FALSE(installer().install(Host::Lightroom, &error));
    EXPECT_EQ(error, "This host has no plug-in on this system.");
    write(home.path() + "/file", "x");   // a file where the folder would go
    // A component of this path is a regular file, so no folder can be created below it, whatever
    // the user's rights.
    RVSPluginsInstaller blocked(source, home.path() + "/file/Plug-Ins");
    EXPECT_FALSE(blocked.install(Host::Photoshop, &error));
    EXPECT_EQ(error, "The plug-in folder could not be made.");
}

TEST_F(PluginsInstall, TheWindowMarksAnInstalledHostLeftOfItsCentredStatus)
{
    RVCorvanePluginsInstallWindow window(installer());
    window.resize(600, 220);
    window.show();
    EXPECT_TRUE(window.photoshopInstalledIcon()->isHidden());
    EXPECT_EQ(window.photoshopPluginInstallStatus()->text(), "Not installed");
    EXPECT_EQ(window.lightRoomPluginInstallStatus()->text(), "Not available on this system");
    EXPECT_TRUE(window.installButton(Host::Lightroom)->isHidden());
    EXPECT_EQ(window.photoshopPluginInstallStatus()->palette().color(QPalette::WindowText), QColor(140, 140, 140));

    // The labels are read right after the click with no event loop between, so installing and
    // refreshing have to be finished when click() returns.
    window.installButton(Host::Photoshop)->click();
    QLabel* status = window.photoshopPluginInstallStatus();
    EXPECT_EQ(status->text(), "Installed");
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(0, 155, 149));
    EXPECT_FALSE(window.photoshopInstalledIcon()->isHidden());
    // The text is centred, so it starts half its width left of the centre, and the icon stands its
    // own width further left. With a text 60 wide and an icon of 16 the offset would be -(30 + 16)
    // = -46.
    const double half = QFontMetrics(status->font()).horizontalAdvance(status->text()) / 2.0;
    EXPECT_DOUBLE_EQ(window.iconConstraint(Host::Photoshop), -(half + window.photoshopInstalledIcon()->width()));
    EXPECT_TRUE(window.apertureInstalledIcon()->isHidden());

    // Removed behind the window's back: the next update hides the icon again.
    QFile::remove(folder + "/CorvaneVarionPlugin.so");
    // The window does not watch the folder in this test; it looks at the files again when
    // updateUI() is called.
    window.updateUI();
    EXPECT_TRUE(window.photoshopInstalledIcon()->isHidden());
    EXPECT_EQ(status->text(), "Not installed");
}

TEST(PluginsInstallCheck, WaitsInStepsOfAFifthOfASecondUntilNoProgressShows)
{
    RVScheduler::main().setManualClock(true);
    int asked = 0, checked = 0;
    // The first lambda says whether progress still shows: true for the first two questions, false
    // from the third on.
    RVPluginsInstallCheck::checkWhenIdle([&] { return ++asked < 3; }, [&] { ++checked; });
    RVScheduler::main().advance(0.5);
    // The questions come at 0.2 and 0.4 s, so two have been asked by 0.5 s; one asked at once
    // would make three. The next comes at 0.6 s, inside the step to 0.65 s.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(checked, 0) << "a progress sheet still shows";
    RVScheduler::main().advance(0.15);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(checked, 1);
    RVScheduler::main().advance(1.0);
    EXPECT_EQ(checked, 1) << "one check per load";
    // The main scheduler is shared, so it goes back to its normal clock for the tests that follow.
    RVScheduler::main().setManualClock(false);
}

} // namespace
