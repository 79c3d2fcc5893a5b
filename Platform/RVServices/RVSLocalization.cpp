#include "RVServices/RVSLocalization.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include <mutex>

// Tables are dictionary property lists, key → text, at Resources/Localization/<language>/<table>.plist;
// "de_DE" falls back to "de", and every language to "en", the table of the identifier keys' English
// texts.
namespace {

const QString kAppTable = QStringLiteral("Localizable");
const QString kFrameworkTable = QStringLiteral("RVServices");
const QString kEnglish = QStringLiteral("en");

// The default locale: the system's, unless the application chose another with QLocale::setDefault.
QString currentLanguage()
{
    return QLocale().name();
}

QVariantMap loadTable(const QString& table, const QString& language)
{
    const QString path = RVBundle::pathForResource(table, QStringLiteral("plist"), QStringLiteral("Localization/") + language);
    return path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path);
}

std::mutex& tablesMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The text of `key` in one language's table, or empty. Call with tablesMutex() held.
QString entryLocked(const QString& table, const QString& language, const QString& key)
{
    static QHash<QString, QVariantMap> cache;   // "<resources>|<language>|<table>" → table
    const QString cacheKey = RVBundle::resourcesPath() + QLatin1Char('|') + language + QLatin1Char('|') + table;
    auto it = cache.find(cacheKey);
    if (it == cache.end())
        it = cache.insert(cacheKey, loadTable(table, language));
    const QVariant value = it->value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QStringList languageChain()
{
    const QString language = currentLanguage();
    QStringList chain{language};
    const QString base = language.section(QLatin1Char('_'), 0, 0);
    if (base != language)
        chain.append(base);
    if (!chain.contains(kEnglish))
        chain.append(kEnglish);
    return chain;
}

// Logs an identifier key that no table knows, once per key.
void reportMissing(const QString& key)
{
    static std::mutex mutex;
    static QSet<QString> reported;
    {
        std::lock_guard lock(mutex);
        if (reported.contains(key))
            return;
        reported.insert(key);
    }
    RV_LOG_WARNING(QStringLiteral("No English text for the localization key \"%1\"; shown as \"%2\"")
                       .arg(key, RVSLocalization::readableTextForKey(key)));
}

QString lookup(const QString& table, const QString& key)
{
    if (key.isEmpty())
        return key;
    {
        std::lock_guard lock(tablesMutex());
        for (const QString& language : languageChain())
            if (const QString text = entryLocked(table, language, key); !text.isEmpty())
                return text;
    }
    // A missing or mistyped entry leaves the English key on show; an identifier becomes words.
    if (!RVSLocalization::isIdentifierKey(key))
        return key;
    reportMissing(key);
    return RVSLocalization::readableTextForKey(key);
}

} // namespace

QString RVSLocalization::localizedStringForKey(const QString& key, const QString&)
{
    return lookup(kAppTable, key);
}

QString RVSLocalization::frameworkLocalizedStringForKey(const QString& key, const QString&)
{
    return lookup(kFrameworkTable, key);
}

bool RVSLocalization::isIdentifierKey(const QString& key)
{
    static const QRegularExpression space(QStringLiteral("\\s"));
    static const QRegularExpression prefixed(QStringLiteral("^k?RV[A-Z0-9][A-Za-z0-9_]*$"));
    static const QRegularExpression snake(QStringLiteral("^[A-Za-z]+(_[A-Za-z0-9]+)+$"));
    static const QRegularExpression hump(QStringLiteral("[a-z][A-Z]"));
    if (key.isEmpty() || key.contains(space))
        return false;
    if (prefixed.match(key).hasMatch() || snake.match(key).hasMatch())
        return true;
    // Two humps or more ("HideSideToolbar"); one is a word of its own ("PackBits", "SmugMug").
    auto humps = hump.globalMatch(key);
    int count = 0;
    while (humps.hasNext() && count < 2) {
        humps.next();
        ++count;
    }
    return count >= 2;
}

QString RVSLocalization::englishTextForKey(const QString& key)
{
    if (key.isEmpty())
        return {};
    std::lock_guard lock(tablesMutex());
    for (const QString& table : {kAppTable, kFrameworkTable})
        if (const QString text = entryLocked(table, kEnglish, key); !text.isEmpty())
            return text;
    return {};
}

QString RVSLocalization::readableTextForKey(const QString& key)
{
    static const QStringList prefixes{QStringLiteral("RVCustKey"), QStringLiteral("RVUIId"), QStringLiteral("kRV"),
                                      QStringLiteral("RV"), QStringLiteral("k")};
    QString rest = key;
    for (const QString& prefix : prefixes)
        if (rest.size() > prefix.size() && rest.startsWith(prefix) && rest.at(prefix.size()).isUpper()) {
            rest = rest.mid(prefix.size());
            break;
        }
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest.at(i);
        if (c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            if (!word.isEmpty())
                words << word;
            word.clear();
            continue;
        }
        // A capital starts a word after a small letter or a digit, and before a small letter
        // after capitals ("HDRMerge" → "HDR Merge").
        const bool startsWord = c.isUpper() && !word.isEmpty()
            && (!word.back().isUpper() || (i + 1 < rest.size() && rest.at(i + 1).isLower()));
        if (startsWord) {
            words << word;
            word.clear();
        }
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    QString text = words.join(QLatin1Char(' '));
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text.isEmpty() ? key : text;
}
