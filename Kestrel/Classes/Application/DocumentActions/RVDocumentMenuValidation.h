#pragma once
// Which document menu items are enabled and shown. Items of the command layer (identifiers
// starting with "RVUI") are decided by the validator; the plug-in installer is hidden in plug-in
// mode; every other item is off on the open-image, onboarding and HDR-merge screens.
#include <QString>

#include <cstdint>
#include <functional>

struct RVMenuItemState {
    bool enabled = true;
    bool hidden = false;
    bool operator==(const RVMenuItemState&) const = default;
};

namespace RVDocumentMenuValidation {

inline constexpr const char* kCommandPrefix = "RVUI";

// `validatorEnabled` answers for command-layer items; `isInstallPlugins` marks the installer item.
RVMenuItemState validate(const QString& identifier, bool isInstallPlugins, std::uint64_t launchMode,
                         std::uint64_t currentMode, const std::function<bool()>& validatorEnabled);

} // namespace RVDocumentMenuValidation
