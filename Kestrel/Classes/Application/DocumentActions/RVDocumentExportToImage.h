#pragma once
// Export of the edited image to a plain file. The render runs on a synchronised copy of the
// processor; a sharpen level adds a sharpen layer to that copy only, so the document's own layers
// never change.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QSize>
#include <QString>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class RVDocument;
class RVExportOptionsView;

namespace RVDocumentExportToImage {

struct Options {
    QString path;
    QString format = QStringLiteral("jpeg");
    int depth = 8;
    QString colorSpace = QStringLiteral("srgb");
    double sharpenLevel = 0;   // the sharpen layer's amount; 0: none
    QSize size;                // the output's size; empty: the image's (after its crop)
    int quality = 90;          // JPEG and WebP, 1..100
    QString tiffCompression = QStringLiteral("deflate");
    double dpi = 0;            // the resolution written; 0: none
    bool keepMetadata = true;  // the original's metadata go into the file
    bool keepLocation = false; // ... with where the photo was taken
    QString metadataPath;      // the file the metadata come from; empty: the image's own
};

// The sharpen layer's amount of a sharpening level of the options (0 none, 1 low, 2 medium, 3 high).
double sharpenAmountForLevel(std::uint64_t level);
// The engine's name of a TIFF compression code (1, 5, 8, 32773); Deflate for any other.
QString tiffCompressionName(int code);

// The options chosen in the view for a file at `path`; a path without the type's extension gets it.
Options optionsFromView(const RVExportOptionsView& view, const QString& path);

struct Hooks {
    // The save panel with the options view as accessory: suggested name, starting folder; an
    // empty URL when cancelled. The view stays the caller's: the panel gives it back (unparents
    // it) before it goes, and the answers are read afterwards.
    std::function<QUrl(const QString& name, const QUrl& folder, RVExportOptionsView& view)> runSavePanel;
    std::function<void(const QString& error)> showError;
    // Told when the file has been written.
    std::function<void(const QString& path)> exported;
    // The window that shows "Processing..." while the file is written; none shows nothing.
    QPointer<QWidget> progressWindow;
};
Hooks standardHooks(QWidget* window);

// Offered once the document has loaded.
bool canExportToImage(const RVDocument& document);
// The Export command: the save panel with the export options, then the file from a copy.
void exportToImage(const std::shared_ptr<RVDocument>& document, const Hooks& hooks);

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
