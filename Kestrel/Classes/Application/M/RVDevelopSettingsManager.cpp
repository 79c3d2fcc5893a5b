#include "RVDevelopSettingsManager.h"

#include "RVServices/RVSBundleAdditions.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

RVDevelopSettingsManager& RVDevelopSettingsManager::sharedInstance()
{
    static RVDevelopSettingsManager manager;
    return manager;
}

QString RVDevelopSettingsManager::settingsPath()
{
    return QDir(RVSBundleAdditions::rvAppContainerPath()).filePath(QStringLiteral("settings.json"));
}

QVariantMap RVDevelopSettingsManager::jsonContent()
{
    if (m_content)
        return *m_content;
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll());
    if (!json.isObject())
        return {};
    m_content = json.object().toVariantMap();
    return *m_content;
}

bool RVDevelopSettingsManager::showDebugWindow()
{
    const QVariant value = jsonContent().value(QStringLiteral("ShowDebugWindow"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    return value.canConvert<double>() && value.toDouble() != 0;
}
