/*
 * Tests how the shared plug-in manager turns a command line into launch mode, owner and file
 * paths, and what it then does with those files. Each test configures the one shared manager with
 * its own arguments and reads the results from it or from RVSApplication, whose launch mode
 * follows the same state. The later tests store re-edit data in a preset file and cancel an edit,
 * using temporary files in place of the host's.
 */
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSPluginModeManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Puts the shared manager back to this process's own command line afterwards.
class PluginModeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        RVSPluginModeManager::sharedManager().configureWithArguments({"app"});
        // A handler set by a test may capture that test's locals by reference, so it must not
        // outlive the test.
        RVSPluginModeManager::sharedManager().setTerminationHandler({});
    }
    RVSPluginModeManager& manager = RVSPluginModeManager::sharedManager();
};

TEST_F(PluginModeTest, OptionsFromARealCommandLine)
{
    // argv is the input and the other fields are the expected answers. hdrCount is 2 for two image
    // files but 0 for a single one, which is reported by imagePath alone.
    struct Case {
        QStringList argv;
        uint64_t launchMode;
        uint64_t owner;
        QString imagePath;
        QString presetPath, originalName, exportPresets;
        bool automatic;
        int hdrCount;
    };
    const Case cases[] = {
        {{"app", "-RVPluginMode", "-RVPhotoshopPluginOwner", "/tmp/x.tiff"}, 1, 1, "/tmp/x.tiff", "", "", "", false, 0},
        // The Photoshop plug-in's order, with a title that starts with a dash.
        {{"app", "/tmp/RuvexPlugin-1.tiff", "-RVPresetPath", "/tmp/u.qtp", "-RVPluginOriginalImageName", "-draft.psd",
          "-RVShouldProcessAutomatically", "-RVElementsPluginOwner", "-RVPluginMode"},
         1, 3, "/tmp/RuvexPlugin-1.tiff", "/tmp/u.qtp", "-draft.psd", "", true, 0},
        // The Lightroom launcher, with several files.
        {{"app", "/a.dng", "/b.dng", "-RVLightroomPluginOwner", "-RVPluginMode"}, 1, 0, "/a.dng", "", "", "", false, 2},
        {{"app", "-RVExportPresets", "/tmp/presets.plist", "-RVLightroomPluginOwner", "-RVPluginMode"}, 1, 0, "", "", "",
         "/tmp/presets.plist", false, 0},
        // Unknown options are ignored; a value-taking option at the end has no value.
        {{"app", "-NSDocumentRevisionsDebugMode", "-psn_0_42", "/img.jpg", "-RVPresetPath"}, 0, 0, "/img.jpg", "", "", "", false, 0},
        // An option whose value is missing does not swallow the next option.
        {{"app", "-RVPresetPath", "-RVPluginMode", "-RVPhotoshopPluginOwner"}, 1, 1, "", "", "", "", false, 0},
        {{"app"}, 0, 0, "", "", "", "", false, 0},
        {{}, 0, 0, "", "", "", "", false, 0},
    };
    // The same manager serves all the cases in turn, so each call must also clear what the one
    // before it set. The bare "app" case, for example, expects an owner of 0 right after a case
    // with owner 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.join(' ').toStdString());
        manager.configureWithArguments(c.argv);
        EXPECT_EQ(RVSApplication::launchMode(), c.launchMode);
        EXPECT_EQ(manager.pluginOwner(), c.owner);
        EXPECT_EQ(manager.imagePath(), c.imagePath);
        // The result is saved over the very file that was handed in.
        EXPECT_EQ(manager.savePath(), c.imagePath);
        EXPECT_EQ(manager.presetPath(), c.presetPath);
        EXPECT_EQ(manager.originalImageName(), c.originalName);
        EXPECT_EQ(manager.exportPresetsPath(), c.exportPresets);
        EXPECT_EQ(manager.isProcessAutomatically(), c.automatic);
        EXPECT_EQ(manager.HDRPaths().size(), c.hdrCount);
    }
}

TEST_F(PluginModeTest, RelativePathsNameFilesInTheFolderTheEditorStartedIn)
{
    QTemporaryDir dir;
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // Reads the folder back after the switch, because the system may report it differently from
    // dir.path(), for instance when the temporary folder lies behind a symbolic link.
    const QString base = QDir::currentPath();
    manager.configureWithArguments({"app", "img/rocket.jpg", "../b.jpg", "-RVPresetPath", "edit.qtp", "-RVExportPresets",
                                    "./presets.plist"});
    // Leaves the folder before any check. The paths must therefore have been made absolute while
    // the arguments were read, and later tests get the old working folder back.
    QDir::setCurrent(started);
    // The second path must come out with its ".." resolved: for a base of /tmp/x it is /tmp/b.jpg.
    EXPECT_EQ(manager.imagePaths(), (QStringList{base + "/img/rocket.jpg", QDir::cleanPath(base + "/../b.jpg")}));
    EXPECT_EQ(manager.presetPath(), base + "/edit.qtp");
    EXPECT_EQ(manager.exportPresetsPath(), base + "/presets.plist");
}

TEST_F(PluginModeTest, PhotosExtensionOverridesPluginMode)
{
    manager.configureWithArguments({"app", "-RVPluginMode"});
    RVSApplication::setRunningAsPhotosExtension(true);
    EXPECT_EQ(RVSApplication::launchMode(), 2u);
    // TearDown does not reset this flag, so the test has to. With it cleared, the launch mode from
    // the arguments, 1, shows through again.
    RVSApplication::setRunningAsPhotosExtension(false);
    EXPECT_EQ(RVSApplication::launchMode(), 1u);
}

TEST_F(PluginModeTest, SmartObjectDataRoundTripThroughThePresetFile)
{
    QTemporaryDir dir;
    const QString preset = dir.filePath("edit.qtp");
    manager.configureWithArguments({"app", "/img.tiff", "-RVPresetPath", preset, "-RVPhotoshopPluginOwner", "-RVPluginMode"});
    // The conditions depend on how the editor was started and already hold here; whether any data
    // has been stored is a separate question.
    EXPECT_TRUE(manager.isValidConditionsForPSSmartObject());
    EXPECT_FALSE(manager.psSmartObjectDataExists()) << "the file may not exist yet";
    EXPECT_TRUE(manager.smartPressetData().isEmpty());
    ASSERT_TRUE(manager.storeSmartPressetData("serialized document"));
    EXPECT_TRUE(manager.psSmartObjectDataExists());
    EXPECT_EQ(manager.smartPressetData(), "serialized document");

    // Lightroom keeps no re-edit data, and nothing is written for it.
    manager.configureWithArguments({"app", "/img.tiff", "-RVPresetPath", dir.filePath("lr.qtp"), "-RVLightroomPluginOwner", "-RVPluginMode"});
    EXPECT_FALSE(manager.isValidConditionsForPSSmartObject());
    EXPECT_FALSE(manager.storeSmartPressetData("x"));
    EXPECT_FALSE(QFile::exists(dir.filePath("lr.qtp")));
}

TEST_F(PluginModeTest, CancelEndsTheEditWithoutTouchingTheImage)
{
    QTemporaryDir dir;
    const QString image = dir.filePath("host.tiff");
    {
        QFile f(image);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("original");
    }
    manager.configureWithArguments({"app", image, "-RVPhotoshopPluginOwner", "-RVPluginMode"});
    int quits = 0;
    // Counts the request to quit instead of ending the test process. The count is checked straight
    // after the cancel, so the handler has to be called before cancelEditImage returns.
    manager.setTerminationHandler([&] { ++quits; });
    manager.cancelEditImage();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(manager.isEditCancelled());
    EXPECT_FALSE(manager.isPluginApplied());
    QFile f(image);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "original");
}

} // namespace
