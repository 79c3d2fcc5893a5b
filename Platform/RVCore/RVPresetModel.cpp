/*
 * Reads a look file into a model and turns the model back into a look dictionary. The model keeps
 * the whole file dictionary beside fields copied from it, so setters for stored values have to
 * update the dictionary too. Reading checks the required keys first, then narrows the cached
 * resources to the group folder before anything is kept.
 */
#include "RVCore/RVPresetModel.h"

#include "RVCore/RVFileNameValidator.h"
#include "RVFoundation/RVPropertyList.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

std::shared_ptr<RVPresetModel> RVPresetModel::read(const QString& path, const QString& groupIdentifier,
                                                   const QString& groupFolder, bool inContainer, bool favorite)
{
    const RVPropertyListResult r = RVPropertyList::readFile(path);
    if (!r.ok() || r.value.typeId() != QMetaType::QVariantMap)
        return nullptr;
    QVariantMap dict = r.value.toMap();
    const QString uuid = dict.value(QStringLiteral("UUID")).toString();
    // A look needs a UUID and a list of layers; the list may be empty.
    if (uuid.isEmpty() || dict.value(QStringLiteral("AdjustmentLayers")).typeId() != QMetaType::QVariantList)
        return nullptr;
    // A look names only files inside its own group folder; relative names are taken from there.
    const QVariantMap stored = dict.value(QStringLiteral("CachedResources")).toMap();
    QVariantMap resources;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QString value = it.value().toString();
        const QString resolved = QDir::isAbsolutePath(value) ? value : QDir(groupFolder).filePath(value);
        if (!value.isEmpty() && RVFileNameValidator::isInsideFolder(resolved, groupFolder))
            resources.insert(it.key(), QFileInfo(resolved).absoluteFilePath());
    }
    // The filtered map replaces the stored one even when it is empty, so rejected paths do not
    // reach serialize() or fileDictionary().
    dict.insert(QStringLiteral("CachedResources"), resources);

    auto model = std::make_shared<RVPresetModel>();
    model->m_uuid = uuid;
    // Without a stored name the file name serves, less its last suffix only: \"warm.v2.crvlook\"
    // gives \"warm.v2\".
    model->m_name = dict.value(QStringLiteral("Name"), QFileInfo(path).completeBaseName()).toString();
    model->m_group = groupIdentifier;
    model->m_path = path;
    // A missing amount counts as 1, and 1.5 is cut to 1.
    model->m_amount = std::clamp(dict.value(QStringLiteral("Amount"), 1.0).toDouble(), 0.0, 1.0);
    model->m_inContainer = inContainer;
    model->m_favorite = favorite;
    model->m_dict = dict;
    return model;
}

void RVPresetModel::setAmount(double amount)
{
    m_amount = std::clamp(amount, 0.0, 1.0);
    // The dictionary follows the field, so fileDictionary() returns the new amount.
    m_dict.insert(QStringLiteral("Amount"), m_amount);
}

QVariantList RVPresetModel::layersInfo() const
{
    return m_dict.value(QStringLiteral("AdjustmentLayers")).toList();
}

QVariantMap RVPresetModel::serialize() const
{
    QVariantMap look;
    look.insert(QStringLiteral("AdjustmentLayers"), layersInfo());
    look.insert(QStringLiteral("CachedResources"), m_dict.value(QStringLiteral("CachedResources")));
    // The identifier comes from the file's name on disk, so setName() does not change it.
    look.insert(QStringLiteral("kRVPresetIdentifierKey"), QFileInfo(m_path).fileName());
    look.insert(QStringLiteral("group_identifier"), m_group);
    return look;
}

bool RVPresetModel::isAssociatedWithUUID(const QString& uuid) const
{
    // An empty UUID matches no look, not even a model that has none itself.
    return !uuid.isEmpty() && uuid == m_uuid;
}
