/*
 * Loads settings.json when it is first asked for and keeps the parsed object in m_content. Content
 * given to setJsonContent fills the same cache, and the file is then not read.
 */
#include "RVDevelopSettingsManager.h"

#include "RVServices/RVSBundleAdditions.h"
#include "RVFoundation/RVBoundedFile.h"
#include "RVFoundation/RVLog.h"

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
    QByteArray bytes;
    QString error;
    // Checked before the read so that an absent file gives no warning.
    if (!QFile::exists(settingsPath()))
        return {};
    if (!RVBoundedFile::read(settingsPath(), RVFileKind::Settings, &bytes, &error)) {
        RV_LOG_WARNING(error);
        return {};
    }
    const QJsonDocument json = QJsonDocument::fromJson(bytes);
    if (!json.isObject())
        return {};
    // An empty object is cached too, so later changes to the file go unseen.
    m_content = json.object().toVariantMap();
    return *m_content;
}

bool RVDevelopSettingsManager::showDebugWindow()
{
    const QVariant value = jsonContent().value(QStringLiteral("ShowDebugWindow"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Other types count by their number: 1 and "1" mean yes, while 0 and the string "true", which
    // converts to 0, mean no.
    return value.canConvert<double>() && value.toDouble() != 0;
}
