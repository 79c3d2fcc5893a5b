#pragma once
// The onboarding class as the application binds it, for these tests: its flag lives in
// "settings.plist" of the shared container.
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QString>

namespace rvtest {

struct SettingsOnboardingFlag : RVOnboardingViewControllerProtocol {
    bool onboardingAlreadyShown() override;
    void setOnboardingAlreadyShown() override;
    static QString settingsPath();
};

} // namespace rvtest
