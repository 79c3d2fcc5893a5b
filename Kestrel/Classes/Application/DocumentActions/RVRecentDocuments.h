#pragma once
// The documents opened or saved lately, newest first, for File > Open Recent: images and packages
// by their absolute paths in the user default "RVRecentDocumentURLs", at most ten. Main thread only.
#include <QList>
#include <QString>
#include <QUrl>

namespace RVRecentDocuments {

inline constexpr int kMaximumRecentDocumentCount = 10;
inline const QString kRecentDocumentsKey = QStringLiteral("RVRecentDocumentURLs");

// Puts a local file first (again); other URLs are ignored.
void noteNewRecentDocumentURL(const QUrl& url);
// The noted files that still exist, newest first.
QList<QUrl> recentDocumentURLs();
void clearRecentDocuments();
// The titles the menu shows: file names, with the folder added where two names are the same.
QStringList menuTitles(const QList<QUrl>& urls);

} // namespace RVRecentDocuments
