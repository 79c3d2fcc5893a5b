/*
 * Checks that launch mode and plug-in manager already answer with standalone, empty values while
 * no QCoreApplication exists, which the first assertion makes sure of.
 */
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

TEST(BeforeApplication, LaunchModeIsStandaloneAndTheManagerIsEmpty)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(RVSApplication::launchMode(), 0u);
    EXPECT_FALSE(RVSPluginModeManager::sharedManager().isPluginMode());
    EXPECT_TRUE(RVSPluginModeManager::sharedManager().imagePath().isEmpty());
}

} // namespace
