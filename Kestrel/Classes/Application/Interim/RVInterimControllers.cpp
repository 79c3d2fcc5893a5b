/*
 * Keeps the "onboardingAlreadyShown" flag in settings.plist in the shared container; both methods
 * go to the file at each call, so no copy is held in memory.
 */
#include "RVInterimControllers.h"

#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QDir>

static QString settingsPlistPath()
{
    return QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("settings.plist"));
}

static const QString kOnboardingAlreadyShown = QStringLiteral("onboardingAlreadyShown");

bool RVUserLevelViewController::onboardingAlreadyShown()
{
    return RVPropertyList::readDictionary(settingsPlistPath()).value(kOnboardingAlreadyShown).toBool();
}

void RVUserLevelViewController::setOnboardingAlreadyShown()
{
    // The dictionary is read first and written back whole, so the other entries that were read
    // stay in the file.
    QVariantMap settings = RVPropertyList::readDictionary(settingsPlistPath());
    settings.insert(kOnboardingAlreadyShown, true);
    QString error;
    if (!RVPropertyList::writeFile(settingsPlistPath(), settings, RVPropertyListFormat::Xml, &error))
        RV_LOG_ERROR(QStringLiteral("could not write %1: %2").arg(settingsPlistPath(), error));
}
