// Apply in plug-in mode: what the host's file tells about the result, and a failed Apply.
#include "Application/DocumentActions/RVCorFrameworkPluginModeService.h"

#include "RVServices/RVSPluginModeManager.h"

#include <gtest/gtest.h>

namespace {

TEST(PluginModeApply, TheProfileNameGivesTheColourSpace)
{
    // The rows fix how names are matched: case does not matter and part of a name is enough.
    // "Adobe sRGB mix" gives 2 although it also contains sRGB, so Adobe wins over sRGB. A name
    // that fits none gives 0, the same as a missing name.
    const std::pair<const char*, int> cases[] = {
        {"Adobe RGB (1998)", 2}, {"sRGB IEC61966-2.1", 1}, {"ProPhoto RGB", 3}, {"Display P3", 4}, {"DCI-P3 D65", 4},
        {"Generic Gray Profile", 0}, {"Adobe sRGB mix", 2}, {"adobe rgb", 2}, {"SRGB", 1}, {"display p3", 4},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(RVCorFrameworkPluginModeService::colorSpaceFromOrigImageProperties({{"ProfileName", name}}), code) << name;
    EXPECT_EQ(RVCorFrameworkPluginModeService::colorSpaceFromOrigImageProperties({}), 0);
}

TEST(PluginModeApply, TheDepthIsTheFilesOrSixteen)
{
    EXPECT_EQ(RVCorFrameworkPluginModeService::depthFromOrigImageProperties({{"Depth", 8}}), 8);
    // A stated depth of 0 counts as no depth and falls back to 16, like the missing entry below.
    EXPECT_EQ(RVCorFrameworkPluginModeService::depthFromOrigImageProperties({{"Depth", 0}}), 16);
    EXPECT_EQ(RVCorFrameworkPluginModeService::depthFromOrigImageProperties({}), 16);
}

TEST(PluginModeApply, TheExtensionGivesTheFormatAndTiffWhenUnknownOrAskedFor)
{
    auto& manager = RVSPluginModeManager::sharedManager();
    // The manager is shared by the whole process. A path left over from elsewhere could turn the
    // jpeg rows into tiff, as the check for jpg at the end shows.
    manager.setLightroomExtrasResPath({});
    const std::pair<const char*, const char*> cases[] = {
        {".TIF", "tiff"}, {"tif", "tiff"}, {"jpg", "jpeg"}, {"JPEG", "jpeg"}, {"png", "png"}, {"psd", "psd"}, {"xyz", "tiff"}, {"", "tiff"},
    };
    for (const auto& [extension, format] : cases)
        EXPECT_EQ(RVCorFrameworkPluginModeService::pluginImageFormatForExtension(extension), format) << extension;
    manager.setLightroomExtrasResPath("/extras");
    EXPECT_EQ(RVCorFrameworkPluginModeService::pluginImageFormatForExtension("jpg"), "tiff");
    // Emptied again, so that later tests do not get tiff for jpg.
    manager.setLightroomExtrasResPath({});
}

TEST(PluginModeApply, WithoutAnImageNothingIsAppliedAndTheErrorIsShown)
{
    auto& manager = RVSPluginModeManager::sharedManager();
    // These arguments put the shared manager into plug-in mode. The call at the end, with the
    // program's name alone, sets it back for the tests that follow.
    manager.configureWithArguments({"CorvaneVarion", "/tmp/x.jpg", "-RVPluginMode", "-RVPhotoshopPluginOwner"});
    QStringList errors;
    int terminations = 0;
    RVCorFrameworkPluginModeService::Hooks hooks;
    hooks.showError = [&](QWidget*, const QString& e) { errors << e; };
    // Counts instead of quitting, so a wrong call shows up as a failed check and does not end the
    // test run.
    hooks.terminate = [&] { ++terminations; };
    // The null document is the case without an image. One error must arrive through the hook,
    // while the program stays open and the plug-in stays unapplied.
    RVCorFrameworkPluginModeService::applyPluginWithDocument(nullptr, hooks);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(manager.isPluginApplied());
    manager.configureWithArguments({"CorvaneVarion"});
}

} // namespace
