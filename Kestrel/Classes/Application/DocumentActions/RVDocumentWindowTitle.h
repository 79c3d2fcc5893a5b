#pragma once
// The window title of a document: the saved package's name, else the opened file's; in plug-in
// mode the host's own name for the image may replace it.
#include <QString>
#include <QUrl>

#include <cstdint>

class RVDocument;

struct RVWindowTitleInput {
    QUrl url;                      // the URL the document was opened from
    QUrl documentFileURL;          // the package's URL, when the document is one
    bool pluginMode = false;
    std::uint64_t pluginOwner = 0;
    QString pluginOriginalImageName;
    QString pluginImagePath;
};

struct RVWindowTitle {
    QString title;
    QString originalImageName;     // empty: the document keeps its own
};

namespace RVDocumentWindowTitle {
RVWindowTitle compute(const RVWindowTitleInput& input);
// Sets the titles of the document's windows (and the host's name for the image in plug-in mode).
void setDisplayNameWhenUrlOfContents(RVDocument& document, const QUrl& url);
}
