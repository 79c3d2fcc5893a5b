#include "RVInterimControllers.h"

#include "Application/Document/Actions/Reactions/RVDocumentReactions.h"
#include "Application/Document/Model/RVDocument.h"

#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QDir>

bool RVUIReaction::reactionMark(std::int64_t mark)
{
    // The document carries out the marks it holds; this stand-in has no marks of its own.
    if (const auto document = std::dynamic_pointer_cast<RVDocument>(mainModel()))
        if (RVDocumentReactions::perform(*document, mark))
            return true;
    RV_LOG_DEBUG(QStringLiteral("undefined reaction mark %1").arg(mark));
    return false;
}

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
    QVariantMap settings = RVPropertyList::readDictionary(settingsPlistPath());
    settings.insert(kOnboardingAlreadyShown, true);
    QString error;
    if (!RVPropertyList::writeFile(settingsPlistPath(), settings, RVPropertyListFormat::Xml, &error))
        RV_LOG_ERROR(QStringLiteral("could not write %1: %2").arg(settingsPlistPath(), error));
}
