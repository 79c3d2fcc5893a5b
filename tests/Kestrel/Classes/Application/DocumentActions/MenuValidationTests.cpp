/*
 * Checks how the enabled and hidden flags of a menu item are decided, as a table of inputs and
 * expected states. Each row becomes one test, which calls validate once and compares the whole
 * returned state. The validator is passed as a callback that returns the row's answer, so no
 * window or document is needed.
 */
#include "Application/DocumentActions/RVDocumentMenuValidation.h"
#include "Service/Protocols/RVModes.h"

#include "RVServices/RVSApplication.h"

#include <gtest/gtest.h>

namespace {

struct MenuCase {
    const char* name;
    const char* identifier;
    bool installPlugins;
    std::uint64_t launchMode;
    std::uint64_t mode;
    // In the rows without an identifier this is the opposite of the expected enabled flag, so such
    // a row fails if the validator is followed there by mistake. In the two command rows it equals
    // the flag.
    bool validatorSays;
    RVMenuItemState expected;
};

class MenuValidation : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuValidation, DecidesEnabledAndHidden)
{
    const MenuCase& c = GetParam();
    const auto state = RVDocumentMenuValidation::validate(c.identifier, c.installPlugins, c.launchMode, c.mode,
                                                          [&] { return c.validatorSays; });
    EXPECT_EQ(state, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    , MenuValidation,
    testing::Values(
        MenuCase{"PlainItemOnTheOpenImageScreen", "", false, RVLaunchModeStandalone, RVModeLoad, true, {false, false}},
        MenuCase{"PlainItemWhileEditing", "", false, RVLaunchModeStandalone, RVModeHand, false, {true, false}},
        MenuCase{"PlainItemInHDRMerge", "", false, RVLaunchModeStandalone, RVModeHDRMerge, true, {false, false}},
        MenuCase{"CommandItemAsksTheValidator", "RVUIIdMaskInvert", false, RVLaunchModeStandalone, RVModeLoad, true, {true, false}},
        MenuCase{"CommandItemRefused", "RVUIIdMaskInvert", false, RVLaunchModeStandalone, RVModeHand, false, {false, false}},
        MenuCase{"InstallerHiddenInPluginMode", "", true, RVLaunchModePlugin, RVModeHand, true, {false, true}},
        MenuCase{"InstallerOnTheOpenImageScreen", "", true, RVLaunchModeStandalone, RVModeLoad, false, {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
