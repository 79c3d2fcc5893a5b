/*
 * Keeps a shown-once flag in a property list in the shared container and picks the way out of
 * onboarding. Nothing is cached: a query reads the whole file and a store rewrites it, so callers
 * share state only through the disk. The way out depends on the document, which either loads its
 * own image or leaves the next step to the subclass.
 */
#include "RVOnboardingViewController.h"

#include "Application/Document/Model/RVDocumentProtocol.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"

#include <QDir>

namespace {
const QString kOnboardingAlreadyShown = QStringLiteral("onboardingAlreadyShown");
}

QString RVOnboardingViewController::settingsPlistPath()
{
    return QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("settings.plist"));
}

QVariantMap RVOnboardingViewController::savedSettings()
{
    return RVPropertyList::readDictionary(settingsPlistPath());
}

void RVOnboardingViewController::setSavedSettings(const QVariantMap& settings)
{
    QString error;
    if (!RVPropertyList::writeFile(settingsPlistPath(), settings, RVPropertyListFormat::Xml, &error))
        RV_LOG_WARNING(QStringLiteral("could not write %1: %2").arg(settingsPlistPath(), error));
}

bool RVOnboardingViewController::isOnboardingAlreadyShown()
{
    // A missing key gives an invalid QVariant, which converts to false, so a first run with no
    // file counts as not shown.
    return savedSettings().value(kOnboardingAlreadyShown).toBool();
}

void RVOnboardingViewController::storeOnboardingAlreadyShown()
{
    QVariantMap settings = savedSettings();
    settings.insert(kOnboardingAlreadyShown, true);
    setSavedSettings(settings);
}

std::shared_ptr<RVDocumentProtocol> RVOnboardingViewController::document() const
{
    return RVDocumentOf(mainModel());
}

void RVOnboardingViewController::startTransitFromOnboarding()
{
    const auto doc = document();
    if (doc && !doc->originalImagePath().isEmpty())
        doc->loadModel();
    else
        newUserTransitFromOnboarding();
}
