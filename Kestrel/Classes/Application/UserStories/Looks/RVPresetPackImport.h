#pragma once
// Adding a look pack from a file the user chose or opened, with the outcome told in an alert.
#include <QString>
#include <QUrl>

#include <functional>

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

inline const QString kRecentDirectoryKey = QStringLiteral("RVOpenCustomPresetPackPanelRecentDirectoryURLKey");
// The open panel for one look pack, in the folder last used for look packs, then the pack's import.
// The folder chosen is remembered for look packs; the system's own remembered folder is left as it
// was. `choose` stands in for the panel (tests): it gets the folder and answers the chosen file.
using OpenPanel = std::function<QString(QWidget* window, const QString& folder)>;
void importPresetPackWithOpenPanel(QWidget* window, const OpenPanel& choose = {});

} // namespace RVPresetPackImport
