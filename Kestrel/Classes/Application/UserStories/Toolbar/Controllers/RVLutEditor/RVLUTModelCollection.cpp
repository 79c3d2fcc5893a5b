/*
 * Keeps the recent LUT files in a property list and lists the built-in ones. Changes to the recent
 * list read the whole dictionary, replace one key and write everything back, so the last-used
 * folder stored beside it survives. What is read passes through cleanedPaths first, so the other
 * methods can rely on unique, non-empty strings within the limit.
 */
#include "Controllers/RVLutEditor/RVLUTModelCollection.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVSharedContainer.h"

#include <QDir>
#include <QFileInfo>

namespace {
// The stored list is outside data: anything but a non-empty string is passed over.
QStringList cleanedPaths(const QVariant& stored)
{
    QStringList paths;
    // Stored values a, 7, an empty string, a, b come out as a, b; a value that is not a list gives
    // an empty result.
    if (stored.typeId() != QMetaType::QVariantList)
        return paths;
    for (const QVariant& entry : stored.toList()) {
        if (entry.typeId() != QMetaType::QString)
            continue;
        const QString path = entry.toString();
        if (!path.isEmpty() && !paths.contains(path))
            paths << path;
        if (paths.size() == RVLUTModelCollection::kMaxRecentLuts)
            break;
    }
    return paths;
}

QVariantList toVariantList(const QStringList& paths)
{
    QVariantList list;
    for (const QString& p : paths)
        list << p;
    return list;
}
} // namespace

QString RVLUTModelCollection::recentLutPlistPath()
{
    return QDir(RVSharedContainer::containerDirectory()).filePath(QStringLiteral("recentLuts.plist"));
}

QVariantMap RVLUTModelCollection::recentLutProperties()
{
    return RVPropertyList::readDictionary(recentLutPlistPath());
}

// Replaces the whole file: keys absent from the given map are lost, so callers start from
// recentLutProperties().
void RVLUTModelCollection::setRecentLutProperties(const QVariantMap& properties)
{
    QString error;
    if (!RVPropertyList::writeFile(recentLutPlistPath(), properties, RVPropertyListFormat::Xml, &error))
        RV_LOG_ERROR(QStringLiteral("!RVPropertyList::writeFile(%1): %2").arg(recentLutPlistPath(), error));
}

QStringList RVLUTModelCollection::recentLutPaths()
{
    return cleanedPaths(recentLutProperties().value(kRecentLutPathsKey));
}

void RVLUTModelCollection::addRecentLutPath(const QString& path)
{
    if (path.isEmpty())
        return;
    QVariantMap properties = recentLutProperties();
    QStringList paths = cleanedPaths(properties.value(kRecentLutPathsKey));
    if (!paths.isEmpty() && paths.first() == path)
        return;
    // Removing first makes a known path move up instead of appearing twice. With a, b, c, d, e
    // stored, adding c gives c, a, b, d, e; adding f gives f, a, b, c, d, and e drops out.
    paths.removeAll(path);
    QStringList next{path};
    next << paths.mid(0, kMaxRecentLuts - 1);
    properties.insert(kRecentLutPathsKey, toVariantList(next));
    setRecentLutProperties(properties);
}

void RVLUTModelCollection::validateRecentLutPaths()
{
    QVariantMap properties = recentLutProperties();
    QStringList kept;
    for (const QString& path : cleanedPaths(properties.value(kRecentLutPathsKey)))
        if (QFileInfo(path).isFile())
            kept << path;
    // Compares with the raw stored value, so the file is also rewritten when cleaning alone
    // changed the list, and left untouched when nothing did.
    if (properties.contains(kRecentLutPathsKey) && properties.value(kRecentLutPathsKey) == QVariant(toVariantList(kept)))
        return;
    if (kept.isEmpty() && !properties.contains(kRecentLutPathsKey))
        return;
    properties.insert(kRecentLutPathsKey, toVariantList(kept));
    setRecentLutProperties(properties);
}

QStringList RVLUTModelCollection::bundleLutPaths()
{
    // Later changes to the folder go unnoticed, and an empty result is kept too. Sorting by name
    // fixes the order that menu indices refer to.
    static const QStringList paths = [] {
        QStringList found;
        const QDir folder(QDir(RVBundle::resourcesPath()).filePath(QStringLiteral("DefaultLUTs")));
        if (!folder.exists())
            return found;
        for (const QFileInfo& info : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
            found << info.absoluteFilePath();
        return found;
    }();
    return paths;
}
