#pragma once
// The base of the onboarding screens: the shown-once flag in "settings.plist" of the shared
// container, and the way out of onboarding. Main thread only.
#include "Common/Controllers/RVViewController.h"
#include "Service/Protocols/RVInjectableProtocols.h"

#include <QVariantMap>

class RVDocumentProtocol;

class RVOnboardingViewController : public RVViewController, public RVOnboardingViewControllerProtocol {
    Q_OBJECT
public:
    using RVViewController::RVViewController;

    static QString settingsPlistPath();
    // Empty when the file is missing or unreadable; every read goes to the file.
    static QVariantMap savedSettings();
    static void setSavedSettings(const QVariantMap& settings);
    static bool isOnboardingAlreadyShown();
    // Read, set the flag, write back: the file's other keys stay.
    static void storeOnboardingAlreadyShown();

    bool onboardingAlreadyShown() override { return isOnboardingAlreadyShown(); }
    void setOnboardingAlreadyShown() override { storeOnboardingAlreadyShown(); }

    // Loads the document's image when it has one, else the screen's own way for a new user.
    void startTransitFromOnboarding();
    virtual void newUserTransitFromOnboarding() = 0;

protected:
    std::shared_ptr<RVDocumentProtocol> document() const;
};
