/*
 * Reads file extensions from the document types in the bundle's information dictionary. The
 * overloads that take a dictionary do the search, and those without one keep the result of a
 * search in the application's own dictionary.
 */
#include "Common/Helpers/RVCommonHelper.h"

#include "RVFoundation/RVBundle.h"

#include <mutex>

namespace {

QStringList extensionsOf(const QVariant& entry)
{
    // An invalid entry becomes an empty map here and so an empty list, which lets callers pass on
    // a failed search unchecked.
    return entry.toMap().value(QStringLiteral("CFBundleTypeExtensions")).toStringList();
}

// The first matching entry wins; an invalid QVariant means none matched.
QVariant entryWhere(const QVariantMap& info, const QString& key, const QString& value)
{
    for (const QVariant& entry : info.value(QStringLiteral("CFBundleDocumentTypes")).toList())
        if (entry.toMap().value(key).toString() == value)
            return entry;
    return {};
}

} // namespace

QStringList RVCommonHelper::imageExtensions(const QVariantMap& info)
{
    QVariant entry = entryWhere(info, QStringLiteral("CFBundleTypeName"), QStringLiteral("ImageType"));
    // The fallback depends on the entry being absent. An "ImageType" entry without extensions
    // still counts and gives an empty list.
    if (!entry.isValid())
        entry = entryWhere(info, QStringLiteral("CFBundleTypeName"), QStringLiteral("DocumentType"));
    return extensionsOf(entry);
}

QStringList RVCommonHelper::allowedDocumentExtensions(const QVariantMap& info)
{
    return extensionsOf(entryWhere(info, QStringLiteral("CFBundleTypeRole"), QStringLiteral("Editor")));
}

QStringList RVCommonHelper::imageExtensions()
{
    // Main thread only; an empty answer is looked up again next time.
    static QStringList cached;
    if (cached.isEmpty())
        cached = imageExtensions(RVBundle::infoDictionary());
    return cached;
}

QStringList RVCommonHelper::allowedDocumentExtensions()
{
    static std::once_flag once;
    static QStringList extensions;
    // Unlike the image list, an empty result is kept for the life of the process.
    std::call_once(once, [] { extensions = allowedDocumentExtensions(RVBundle::infoDictionary()); });
    return extensions;
}

QString RVCommonHelper::documentExtension()
{
    const QStringList extensions = allowedDocumentExtensions();
    // The order in the dictionary matters: the first extension of the "Editor" entry is the one
    // used.
    return extensions.isEmpty() ? QString() : extensions.first();
}

QSet<QString> RVCommonHelper::importableItemExtensions()
{
    static std::once_flag once;
    static QSet<QString> extensions;
    std::call_once(once, [] {
        const QVariantMap info = RVBundle::infoDictionary();
        // Uses the overloads that take a dictionary, so it is fetched once and the main-thread
        // cache of imageExtensions() is left alone.
        for (const QString& e : imageExtensions(info) + allowedDocumentExtensions(info))
            extensions.insert(e);
    });
    return extensions;
}

bool RVCommonHelper::isAllowedDocumentExtension(const QString& extension)
{
    return stringArrayContainsString(allowedDocumentExtensions(), extension.toLower());
}

bool RVCommonHelper::stringArrayContainsString(const QStringList& strings, const QString& string)
{
    return strings.contains(string, Qt::CaseInsensitive);
}
