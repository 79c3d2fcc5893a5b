/*
 * Keeps the onboarding flag on disk with no copy in memory, so separate instances share one value.
 */
#include "SettingsOnboardingFlag.h"

#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVPropertyList.h"

#include <QDir>

namespace rvtest {

QString SettingsOnboardingFlag::settingsPath()
{
    return QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("settings.plist"));
}

bool SettingsOnboardingFlag::onboardingAlreadyShown()
{
    // A missing key gives an invalid QVariant, which converts to false.
    return RVPropertyList::readDictionary(settingsPath()).value(QStringLiteral("onboardingAlreadyShown")).toBool();
}

void SettingsOnboardingFlag::setOnboardingAlreadyShown()
{
    // Read first, so other settings survive the rewrite of the whole file.
    QVariantMap settings = RVPropertyList::readDictionary(settingsPath());
    settings.insert(QStringLiteral("onboardingAlreadyShown"), true);
    RVPropertyList::writeFile(settingsPath(), settings);
}

} // namespace rvtest
