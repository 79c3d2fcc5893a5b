/*
 * Turns a mode number into a small JSON object by two lookups: the number gives a name in
 * RVUIConst::modeDict(), and the name gives a value in a property-list table. That table is one
 * function-local static, shared by the lookup, the getter and the setter that replaces it.
 */
#include "RVPluginModeModel.h"

#include "Service/Services/RVUIConst.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QVariantMap& table()
{
    static QVariantMap modes = [] {
        const QString path = RVBundle::pathForResource(QStringLiteral("KeyboardPluginModes"), QStringLiteral("plist"));
        // When the resource is not found the table is empty, so each lookup gives null until
        // setModeTable() fills it.
        return path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path);
    }();
    return modes;
}

} // namespace

RVPluginModeModel::RVPluginModeModel(std::uint64_t mode, QVariant name) : m_modeType(mode), m_modeName(std::move(name))
{
    m_mutableModel.insert(QStringLiteral("mode"), m_modeName);
}

std::unique_ptr<RVPluginModeModel> RVPluginModeModel::pluginModeFromModeType(std::uint64_t mode)
{
    if (mode == 0)
        return nullptr;
    const QString name = RVUIConst::modeDict().value(mode);
    // A number without a name and a name without an entry both end as an invalid QVariant, and so
    // as null.
    const QVariant value = name.isEmpty() ? QVariant() : table().value(name);
    if (!value.isValid())
        return nullptr;
    return std::unique_ptr<RVPluginModeModel>(new RVPluginModeModel(mode, value));
}

QVariantMap RVPluginModeModel::modeTable()
{
    return table();
}

void RVPluginModeModel::setModeTable(const QVariantMap& modes)
{
    table() = modes;
}

QByteArray RVPluginModeModel::jsonData() const
{
    return QJsonDocument(QJsonObject::fromVariantMap(m_mutableModel)).toJson(QJsonDocument::Compact);
}

QString RVPluginModeModel::json() const
{
    return QString::fromUtf8(jsonData());
}
