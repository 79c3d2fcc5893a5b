#pragma once
// Export of the edited image to a plain file. The render runs on a synchronised copy of the
// processor; a sharpen level adds a sharpen layer to that copy only, so the document's own layers
// never change.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>

#include <functional>

namespace RVDocumentExportToImage {

struct Options {
    QString path;
    QString format = QStringLiteral("jpeg");
    int depth = 8;
    QString colorSpace = QStringLiteral("srgb");
    double sharpenLevel = 0;   // 0: none
};

// The save panel's suggested name: the base layer's name when the other-platform setting is on,
// else the original file's base name, else "Untitled".
QString suggestedName(bool winCompatible, const QString& initialLayerName, const QString& originalImagePath);

// Writes the file from a copy of `processor`; `done` runs on the main thread with the error, empty
// on success. `withoutHistory` wraps the copy's sharpen layer changes (the document's
// runBlockWithoutHistoryRegistration).
void exportThroughCopy(const RVImageProcessorPtr& processor, const Options& options,
                       const std::function<void(const std::function<void()>&)>& withoutHistory,
                       std::function<void(const QString& error)> done);

} // namespace RVDocumentExportToImage
