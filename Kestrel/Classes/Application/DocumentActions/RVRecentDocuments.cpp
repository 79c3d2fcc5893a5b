/*
 * Keeps the list as path strings in the user defaults; a change builds the new list and writes it
 * back whole. Existence is checked only when the URLs are asked for, so a file that is away for a
 * while stays stored and shows again once it is back.
 */
#include "RVRecentDocuments.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QVariantList>

namespace RVRecentDocuments {

namespace {

QStringList storedPaths()
{
    QStringList paths;
    for (const QVariant& entry : RVUserDefaults::standard().value(kRecentDocumentsKey).toList()) {
        const QString path = entry.toString();
        // An entry that does not convert to a string gives an empty path, which is not absolute
        // and is dropped.
        if (QFileInfo(path).isAbsolute() && !paths.contains(path))
            paths << path;
    }
    return paths;
}

void store(const QStringList& paths)
{
    QVariantList list;
    for (const QString& path : paths)
        list << path;
    auto& defaults = RVUserDefaults::standard();
    defaults.setValue(kRecentDocumentsKey, list);
    defaults.synchronize();
}

} // namespace

void noteNewRecentDocumentURL(const QUrl& url)
{
    if (!url.isLocalFile())
        return;
    // One spelling per file: "/a/../b/x.png" becomes "/b/x.png", so removeAll finds the earlier
    // entry.
    const QString path = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    QStringList paths = storedPaths();
    paths.removeAll(path);
    paths.prepend(path);
    store(paths.mid(0, kMaximumRecentDocumentCount));
}

QList<QUrl> recentDocumentURLs()
{
    QList<QUrl> urls;
    for (const QString& path : storedPaths())
        if (QFileInfo::exists(path))
            urls << QUrl::fromLocalFile(path);
    return urls;
}

void clearRecentDocuments()
{
    store({});
}

QStringList menuTitles(const QList<QUrl>& urls)
{
    QStringList names;
    for (const QUrl& url : urls)
        names << QFileInfo(url.toLocalFile()).fileName();
    QStringList titles;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QFileInfo info(urls[i].toLocalFile());
        // "/a/x.png" and "/b/x.png" become "x.png — a" and "x.png — b".
        titles << (names.count(names[i]) > 1 ? QStringLiteral("%1 \u2014 %2").arg(names[i], info.dir().dirName()) : names[i]);
    }
    return titles;
}

} // namespace RVRecentDocuments
