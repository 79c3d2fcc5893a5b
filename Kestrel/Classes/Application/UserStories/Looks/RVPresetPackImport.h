#pragma once
// Adding a look pack from a file the user chose or opened, with the outcome told in an alert.
#include <QString>
#include <QUrl>

class QWidget;

namespace RVPresetPackImport {

inline const QString kRVPresetPackDidAddNotification = QStringLiteral("RVPresetPackDidAddNotification");
inline const QString kRVAddPresetNotification = QStringLiteral("kRVAddPresetNotification");
inline const QString kRVRemovePresetNotification = QStringLiteral("kRVRemovePresetNotification");

// The alert's texts for a pack file and its outcome.
QString messageText(const QUrl& url, bool added);
QString informativeText(bool added);
// Adds the pack to the look store, posts kRVPresetPackDidAddNotification when added and shows
// the outcome over `window`. Answers whether it was added.
bool processPresetPackWithURL(const QUrl& url, QWidget* window = nullptr);

} // namespace RVPresetPackImport
