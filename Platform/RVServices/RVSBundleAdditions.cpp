/*
 * Fetches resource paths and property-list dictionaries through the foundation classes, and runs a
 * block with chosen defaults keys put back afterwards.
 */
#include "RVServices/RVSBundleAdditions.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVSharedContainer.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QList>
#include <QVariant>

const QString RVSystemDefaultKeyFroRecentlyOpenedDirectory = QStringLiteral("RVSystemDefaultKeyFroRecentlyOpenedDirectory");

namespace RVSBundleAdditions {

QString appBundle()
{
    return RVBundle::resourcesPath();
}

QVariantMap dictionaryFromPlistNamed(const QString& name)
{
    const QString path = RVBundle::pathForResource(name, QStringLiteral("plist"));
    return path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path);
}

QString rvAppContainerPath()
{
    return RVSharedContainer::containerDirectory();
}

} // namespace RVSBundleAdditions

void performBlock(RVUserDefaults& defaults, const std::function<void()>& block, const QStringList& keys)
{
    // Values are kept by their position in keys, all read before the block runs; a key listed
    // twice is saved twice with the same value, so its second restore changes nothing.
    QList<QVariant> saved;
    saved.reserve(keys.size());
    for (const QString& key : keys)
        saved.append(defaults.value(key));
    if (block)
        block();
    for (qsizetype i = 0; i < keys.size(); ++i)
        defaults.setValue(keys[i], saved[i]);   // an invalid value removes the key
}
