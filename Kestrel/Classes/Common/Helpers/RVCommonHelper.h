#pragma once
// The file extensions the application opens, from the document types of its Info.plist
// ("CFBundleDocumentTypes"): images ("ImageType", else "DocumentType"), its own documents (the
// "Editor" entry) and both together.
#include <QSet>
#include <QStringList>
#include <QVariantMap>

class RVCommonHelper {
public:
    static QStringList imageExtensions();
    static QStringList allowedDocumentExtensions();
    static QString documentExtension();
    static QSet<QString> importableItemExtensions();
    static bool isAllowedDocumentExtension(const QString& extension);
    static bool stringArrayContainsString(const QStringList& strings, const QString& string);

    // The same answers for a given information dictionary, computed afresh.
    static QStringList imageExtensions(const QVariantMap& info);
    static QStringList allowedDocumentExtensions(const QVariantMap& info);
};
