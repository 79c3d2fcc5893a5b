/*
 * Decides an item's state by the first rule that matches: command prefix, then installer, then
 * screen.
 */
#include "RVDocumentMenuValidation.h"

#include "Service/Protocols/RVModes.h"

#include "RVServices/RVSApplication.h"

RVMenuItemState RVDocumentMenuValidation::validate(const QString& identifier, bool isInstallPlugins,
                                                   std::uint64_t launchMode, std::uint64_t currentMode,
                                                   const std::function<bool()>& validatorEnabled)
{
    // Tested first, so a prefixed installer item follows the validator too. An empty validator
    // leaves the item disabled, though still visible.
    if (identifier.startsWith(QLatin1String(kCommandPrefix)))
        return {validatorEnabled ? validatorEnabled() : false, false};
    if (isInstallPlugins) {
        const bool plugin = launchMode == RVLaunchModePlugin;
        return {!plugin, plugin};
    }
    const bool offScreen = currentMode == RVModeLoad || currentMode == RVModeOnboarding || currentMode == RVModeHDRMerge;
    return {!offScreen, false};
}
