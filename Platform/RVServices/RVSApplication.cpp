/*
 * Works out the launch mode from the extension flag and the plug-in manager, and passes on the
 * application's name.
 */
#include "RVServices/RVSApplication.h"

#include "RVServices/RVSPluginModeManager.h"
#include "RVServices/RVServiceUtils.h"

#include <QCoreApplication>

#include <atomic>

const QString kRVApplicationWillTerminateNotification = QStringLiteral("kRVApplicationWillTerminateNotification");

namespace {
std::atomic<bool> g_photosExtension{false};
}

uint64_t RVSApplication::launchMode()
{
    // Tested first: until the application object exists even a set extension flag reads as
    // standalone, and this call does not create the plug-in manager.
    if (!QCoreApplication::instance())
        return RVLaunchModeStandalone;
    if (g_photosExtension.load())
        return RVLaunchModePhotosExtension;
    return RVSPluginModeManager::sharedManager().isPluginMode() ? RVLaunchModePlugin : RVLaunchModeStandalone;
}

void RVSApplication::setRunningAsPhotosExtension(bool extension)
{
    g_photosExtension = extension;
}

QString RVSApplication::nameString()
{
    return RVServiceUtils::applicationName();
}
