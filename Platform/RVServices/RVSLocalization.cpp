#include "RVServices/RVSLocalization.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <mutex>

// Tables are dictionary property lists, English text → translation, at
// Resources/Localization/<language>/<table>.plist; "de_DE" falls back to "de".
namespace {

const QString kAppTable = QStringLiteral("Localizable");
const QString kFrameworkTable = QStringLiteral("RVServices");

// The default locale: the system's, unless the application chose another with QLocale::setDefault.
QString currentLanguage()
{
    return QLocale().name();
}

QVariantMap loadTable(const QString& table, const QString& language)
{
    QStringList candidates{language};
    const QString base = language.section(QLatin1Char('_'), 0, 0);
    if (base != language)
        candidates.append(base);
    for (const QString& lang : candidates) {
        const QString path = RVBundle::pathForResource(table, QStringLiteral("plist"), QStringLiteral("Localization/") + lang);
        if (!path.isEmpty())
            return RVPropertyList::readDictionary(path);
    }
    return {};
}

QString lookup(const QString& table, const QString& key)
{
    static std::mutex mutex;
    static QHash<QString, QVariantMap> cache;   // "<resources>|<language>|<table>" → table
    const QString language = currentLanguage();
    const QString cacheKey = RVBundle::resourcesPath() + QLatin1Char('|') + language + QLatin1Char('|') + table;
    QVariant value;
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(cacheKey);
        if (it == cache.end())
            it = cache.insert(cacheKey, loadTable(table, language));
        value = it->value(key);
    }
    // A missing or non-text entry leaves the English key on show.
    if (value.typeId() != QMetaType::QString || value.toString().isEmpty())
        return key;
    return value.toString();
}

} // namespace

QString RVSLocalization::localizedStringForKey(const QString& key, const QString&)
{
    return key.isEmpty() ? key : lookup(kAppTable, key);
}

QString RVSLocalization::frameworkLocalizedStringForKey(const QString& key, const QString&)
{
    return key.isEmpty() ? key : lookup(kFrameworkTable, key);
}
