/*
 * Turns the bundled colour list into menu entries and keeps the user's choice as an index into
 * that list. The list is parsed on first use and then kept, so lookups share one copy. A stored
 * index is checked against the list when it is read, not when it is saved, so an index left over
 * from a longer list ends in an invalid colour.
 */
#include "Backgrounds/RVBackgroundColors.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"

QColor RVBackgroundColors::colorFromText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return {};
    int rgb[3];
    // Splitting keeps empty parts, so "1,,2" has three parts but fails at the second, while "255,
    // 128, 0" passes because each part is trimmed.
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return {};
    }
    return QColor::fromRgbF(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
}

QList<RVColorSelectionMenuItem> RVBackgroundColors::readColorItems(const QString& path)
{
    QList<RVColorSelectionMenuItem> items;
    const RVPropertyListResult list = RVPropertyList::readFile(path);
    if (!list.ok() || list.value.typeId() != QMetaType::QVariantList) {
        RV_LOG_ERROR(QStringLiteral("no background colours in \"%1\": %2").arg(path, list.error));
        return items;
    }
    for (const QVariant& entry : list.value.toList()) {
        // An entry that is not a dictionary gives an empty map and still takes its place, with no
        // name and no colour. Dropping it would shift the saved index of the entries after it.
        const QVariantMap fields = entry.toMap();
        items.append({fields.value(QStringLiteral("name")).toString(),
                      colorFromText(fields.value(QStringLiteral("color")).toString())});
    }
    return items;
}

const QList<RVColorSelectionMenuItem>& RVBackgroundColors::colorItems()
{
    static const QList<RVColorSelectionMenuItem> items =
        readColorItems(RVBundle::pathForResource(QStringLiteral("BGMenuColors"), QStringLiteral("plist")));
    return items;
}

std::optional<RVColorSelectionMenuItem> RVBackgroundColors::itemAtIndex(qint64 index)
{
    const auto& items = colorItems();
    if (index < 0 || index >= items.size())
        return std::nullopt;
    return items[index];
}

qint64 RVBackgroundColors::savedSelectedColorIndex()
{
    return RVUserDefaults::standard().integerForKey(kRVSavedBackgroundColorIndexKey);
}

QColor RVBackgroundColors::savedSelectedColor()
{
    const auto item = itemAtIndex(savedSelectedColorIndex());
    return item ? item->color : QColor();
}

void RVBackgroundColors::saveSelectedColorIndex(qint64 index)
{
    RVUserDefaults::standard().setValue(kRVSavedBackgroundColorIndexKey, index);
    RVUserDefaults::standard().synchronize();
}
