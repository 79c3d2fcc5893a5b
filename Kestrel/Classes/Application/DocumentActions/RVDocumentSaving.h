#pragma once
// Writing a document: the preview thumbnail rendered first (by a processor copy without the mask
// overlay), then the package, under a "Saving document..." progress sheet that always ends.
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

class RVDocument;
class RVDocumentProtocol;

enum RVSaveOperation : std::int64_t { RVSaveOperationSave = 0, RVSaveOperationSaveAs = 1, RVSaveOperationSaveTo = 2 };

namespace RVDocumentSaving {

// How long a save waits for the engine's thumbnail before it gives up.
inline constexpr double kThumbnailTimeout = 15.0;

using SaveCompletion = std::function<void(const QString& error)>;   // empty on success
// Writes the package (the platform's own save); the default is writePackage.
using WritePackage = std::function<void(RVDocument& document, const QUrl& url, RVSaveOperation operation,
                                        const SaveCompletion& done)>;

void saveToURL(RVDocument& document, const QUrl& url, RVSaveOperation operation, const SaveCompletion& completion,
               const WritePackage& write = {});
// Writes the package at the URL; a plain save or Save As also marks the document as saved.
void writePackage(RVDocument& document, const QUrl& url, RVSaveOperation operation, const SaveCompletion& done);

// The edited state reported to the window: never in plug-in mode, where the host owns the file.
bool isDocumentEdited(RVDocumentProtocol& document, std::uint64_t launchMode);

} // namespace RVDocumentSaving
