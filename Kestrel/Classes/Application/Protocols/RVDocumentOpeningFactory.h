#pragma once
// Where opening meets the window system and the look store: making a document, showing and placing
// its window, the open panel, the alerts. RVStandardDocumentOpeningFactory() binds the product's
// own; tests swap in fakes.
#include "Application/Protocols/RVOpenedDocumentProtocol.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>


struct RVDocumentOpeningFactory {
    // A new, empty document of the product class.
    std::function<std::shared_ptr<RVOpenedDocumentProtocol>()> makeDocument;
    // Gives the document its window (or tab) and shows it.
    std::function<void(RVOpenedDocumentProtocol& document)> showDocument;
    std::function<void(RVOpenedDocumentProtocol& document)> bringToFront;
    std::function<void(RVOpenedDocumentProtocol& document)> moveTabToNewWindow;
    // Adds the window of `tab` as a tab of the window of `host`, ordered above.
    std::function<void(RVOpenedDocumentProtocol& host, RVOpenedDocumentProtocol& tab)> addTabbedWindow;
    // Files only, several allowed; the chosen URLs, or none when cancelled.
    std::function<QList<QUrl>(const QStringList& extensions, const QUrl& startFolder)> runOpenPanel;
    std::function<void(const QUrl& packURL)> processPresetPack;
    std::function<void(const QString& path)> importPreset;
    std::function<void(const QUrl& url)> noteRecentDocument;
    // The could-not-open alert of a file that is neither a readable package nor a zipped one.
    std::function<void(const QUrl& url, const RVDocumentPackageResult& failure)> showCouldNotOpen;
    // In plug-in mode: the edit the host stored could not be read, so the document shows the
    // host's image without it (over the document's window once it shows).
    std::function<void(RVOpenedDocumentProtocol& document, const RVDocumentPackageResult& failure)> showStoredEditNotRead;
};
