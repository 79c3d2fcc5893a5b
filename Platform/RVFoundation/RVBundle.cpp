/*
 * Turns the bundle folder into paths for its resources and a cached view of Info.plist. The
 * lookups build on one another: bundlePath feeds resourcesPath, which feeds both the dictionary
 * and the two resource searches. Names and subfolders are checked before any path is built. The
 * dictionary cache is shared between threads under g_infoMutex.
 */
#include "RVBundle.h"

#include "RVPropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace {

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object Qt cannot give the folder, so the link is resolved and its
    // last part dropped: /opt/app/tool gives /opt/app.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

// A resource name or subfolder from a caller must stay inside Resources/.
bool staysInside(const QString& relative)
{
    if (relative.startsWith(QLatin1Char('/')))
        return false;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    return !parts.contains(QStringLiteral(".."));
}

QString resourceFolder(const QString& subfolder)
{
    const QString base = RVBundle::resourcesPath();
    return subfolder.isEmpty() ? base : base + QLatin1Char('/') + subfolder;
}

std::mutex g_infoMutex;
QString g_infoPath;
QVariantMap g_info;

} // namespace

namespace RVBundle {

QString bundlePath()
{
    if (!qEnvironmentVariableIsEmpty("RV_BUNDLE_DIR"))
        return QDir::cleanPath(qEnvironmentVariable("RV_BUNDLE_DIR"));
    return executableFolder();
}

QString resourcesPath()
{
    return bundlePath() + QStringLiteral("/Resources");
}

QVariantMap infoDictionary()
{
    const QString path = resourcesPath() + QStringLiteral("/Info.plist");
    std::lock_guard lock(g_infoMutex);
    // The path is the cache key: a changed RV_BUNDLE_DIR causes a new read, but edits to the same
    // file are not noticed.
    if (path != g_infoPath) {
        g_info = RVPropertyList::readDictionary(path);
        g_infoPath = path;
    }
    return g_info;
}

QString bundleIdentifier()
{
    const QVariant v = infoDictionary().value(QStringLiteral("CFBundleIdentifier"));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QString pathForResource(const QString& name, const QString& type, const QString& subfolder)
{
    if (name.isEmpty() || !staysInside(name) || !staysInside(subfolder))
        return {};
    QString file = name;
    // With type "png", both "logo" and "logo.png" end up as "logo.png".
    if (!type.isEmpty() && !name.endsWith(QLatin1Char('.') + type))
        file += QLatin1Char('.') + type;
    const QString path = resourceFolder(subfolder) + QLatin1Char('/') + file;
    return QFileInfo(path).isFile() ? path : QString();
}

QStringList pathsForResourcesOfType(const QString& type, const QString& subfolder)
{
    if (!staysInside(subfolder))
        return {};
    QDir dir(resourceFolder(subfolder));
    const QStringList filters = type.isEmpty() ? QStringList() : QStringList{QStringLiteral("*.") + type};
    QStringList paths;
    for (const QString& file : dir.entryList(filters, QDir::Files, QDir::Name))
        paths.append(dir.filePath(file));
    return paths;
}

} // namespace RVBundle
