/*
 * Exports a document's image to a file through a synchronized copy of its processor, so a
 * temporary sharpen layer stays out of the document. The user's route shows the save panel, turns
 * its answers into Options, has the export service generate the image and saves it. The other
 * route takes ready Options and lets the copy render and write by itself. In both, the copy is
 * worked on from the main thread, the sharpen layer is removed before the result is reported, and
 * an empty error string means success.
 */
#include "RVDocumentExportToImage.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "RVExportHelper.h"
#include "RVExportOptionsView.h"

#include "Application/Document/Export/RVExportService.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Package/RVDocumentImageProperties.h"
#include "Application/Document/Package/RVDocumentPackageWriter.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Progress/RVProgress.h"
#include "RVCore/RVBatchProcessing.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVStatistics.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

using HistoryPause = std::function<void(const std::function<void()>&)>;

// The sharpen layer of an export lives in the copy only: above its active layer, made active, with
// the copy's notices and the document's history off.
RVLayerPtr addSharpenLayer(const RVImageProcessorPtr& copy, double amount, const HistoryPause& withoutHistory)
{
    // Amount 0 means no sharpening, and the copy is then left untouched.
    if (amount <= 0)
        return nullptr;
    copy->setNotify(false);
    const RVLayerList layers = copy->layers();
    const auto active = std::find(layers.begin(), layers.end(), copy->activeLayer());
    // The new layer goes directly after the active one: with three layers and the second active,
    // at index 1, it is inserted at 2. If the active layer is not in the list, it goes to the end,
    // at 3.
    const std::int64_t index = active == layers.end() ? layers.size() : (active - layers.begin()) + 1;
    RVLayerPtr sharpen;
    withoutHistory([&] {
        sharpen = copy->createSharpenLayerWithLevel(amount, index);
        if (sharpen)
            copy->setActiveLayer(sharpen);
    });
    return sharpen;
}

// Counterpart of addSharpenLayer, to be called once the image is rendered or has failed. Notices
// are switched on again even without a layer, because they were already off if creating it gave
// null.
void removeSharpenLayer(const RVImageProcessorPtr& copy, const RVLayerPtr& sharpen, const HistoryPause& withoutHistory)
{
    if (sharpen)
        withoutHistory([&] { copy->removeLayer(sharpen); });
    copy->setNotify(true);
}

// The sharpen level is not part of the request: sharpening reaches the file through the layer in
// the copy.
RVExportFileRequest fileRequest(const RVDocumentExportToImage::Options& options)
{
    RVExportFileRequest request;
    request.path = options.path;
    request.format = options.format;
    request.depth = options.depth;
    request.colorSpace = options.colorSpace;
    request.size = options.size;
    request.quality = options.quality;
    request.tiffCompression = options.tiffCompression;
    request.dpi = options.dpi;
    request.keepMetadata = options.keepMetadata;
    request.keepLocation = options.keepLocation;
    request.metadataPath = options.metadataPath;
    return request;
}

} // namespace

// Leaves metadataPath unset, since the view does not know the original file; exportToImage fills
// it in.
RVDocumentExportToImage::Options RVDocumentExportToImage::optionsFromView(const RVExportOptionsView& view,
                                                                          const QString& path)
{
    Options options;
    options.path = path;
    // An unknown type identifier keeps the chosen path and the default format.
    if (const RVSaveType* type = RVBatchProcessing::saveTypeWithIdentifier(view.type())) {
        options.format = type->format;
        const QString suffix = QFileInfo(path).suffix().toLower();
        // The suffix is compared in lower case, and the second common spelling of JPEG and TIFF is
        // accepted, so photo.JPEG is not given another suffix.
        const bool matches = suffix == type->extension || (type->format == QLatin1String("jpeg") && suffix == "jpeg")
                             || (type->format == QLatin1String("tiff") && suffix == "tif");
        // The extension is appended, not exchanged: photo.png saved as a type with extension jpg
        // becomes photo.png.jpg. This keeps names that merely contain a dot whole.
        if (!matches)
            options.path = path + QLatin1Char('.') + type->extension;
    }
    options.depth = view.depth();
    options.colorSpace = RVExportHelper::engineColorSpace(RVExportHelper::colorSpaceForOptionsViewIndex(view.colorSpaceIndex()));
    options.sharpenLevel = sharpenAmountForLevel(view.sharpenLevel());
    options.size = view.newSize();
    // The view gives a fraction and the request takes 1 to 100: 0.85 becomes 85, and 0 is raised
    // to 1.
    options.quality = std::clamp(int(std::lround(view.quality() * 100)), 1, 100);
    options.tiffCompression = tiffCompressionName(view.tiffCompression());
    options.dpi = view.dpi();
    options.keepMetadata = view.includesMetadata();
    options.keepLocation = view.includesLocation();
    return options;
}

double RVDocumentExportToImage::sharpenAmountForLevel(std::uint64_t level)
{
    // The sharpen filter's amount: its default is 100.
    switch (level) {
    case 1: return 50;
    case 2: return 100;
    case 3: return 150;
    // Level 0 and unknown levels give 0, which addSharpenLayer takes as no sharpening.
    default: return 0;
    }
}

QString RVDocumentExportToImage::tiffCompressionName(int code)
{
    // The codes are values of the TIFF Compression tag. Any code not listed, 8 included, falls
    // back to deflate.
    switch (code) {
    case 1: return QStringLiteral("none");
    case 5: return QStringLiteral("lzw");
    case 32773: return QStringLiteral("packbits");
    default: return QStringLiteral("deflate");
    }
}

RVDocumentExportToImage::Hooks RVDocumentExportToImage::standardHooks(QWidget* window)
{
    Hooks hooks;
    // The hooks may be called after the window has closed, so they hold it by a guarded pointer.
    QPointer<QWidget> owner(window);
    hooks.runSavePanel = [owner](const QString& name, const QUrl& folder, RVExportOptionsView& view) {
        QFileDialog panel(owner);
        panel.setAcceptMode(QFileDialog::AcceptSave);
        view.addViewToSavePanel(panel);
        if (folder.isValid())
            panel.setDirectoryUrl(folder);
        panel.selectFile(name);
        // The outcome is stored first so that the view is taken back whether the panel was
        // accepted or cancelled. Left as a child, it would be deleted with the panel although the
        // caller still owns it.
        const bool accepted = panel.exec() == QDialog::Accepted && !panel.selectedUrls().isEmpty();
        // The answers are read after the panel has gone: the view is taken back first.
        view.setParent(nullptr);
        // An empty URL stands for cancel; exportToImage stops on it because it is not a local
        // file.
        return accepted ? panel.selectedUrls().first() : QUrl();
    };
    hooks.progressWindow = window;
    hooks.showError = [owner](const QString& error) { RVExportHelper::showSaveFailure(owner, error); };
    return hooks;
}

bool RVDocumentExportToImage::canExportToImage(const RVDocument& document)
{
    return document.documentLoaded();
}

// Returns before the file is written: the panel is answered inside this call, while rendering and
// saving report later through the hooks.
void RVDocumentExportToImage::exportToImage(const std::shared_ptr<RVDocument>& document, const Hooks& hooks)
{
    if (!document || !canExportToImage(*document) || !hooks.runSavePanel)
        return;
    const RVImageProcessorPtr processor = document->imageProcessor();
    if (!processor)
        return;
    // Fired before the panel opens, so cancelled exports are included; the statistics call further
    // down counts successful ones only.
    RVEditImageScreenAction::exportToImage().fire();
    const QVariantMap metadata = RVDocumentImageProperties::imagePropertiesAtURL(document->originalImageURL());
    const RVLayerPtr initial = processor->initialLayer();
    const QString name = suggestedName(RVDocumentPackageWriter::isWinCompatibleEnabled(),
                                       initial ? initial->name() : QString(), document->originalImagePath());
    // The size written is the crop's.
    const QSize size = processor->canvasSize().toSize();
    std::unique_ptr<RVExportOptionsView> view(
        RVExportOptionsView::exportOptionsViewWithMetadata(metadata, QString(), 16, size.width(), size.height()));
    const QUrl url = hooks.runSavePanel(name, document->lastSavedFileDirectoryURL(), *view);
    if (!url.isLocalFile())
        return;
    view->saveButtonPushed();
    Options options = optionsFromView(*view, url.toLocalFile());
    options.metadataPath = document->originalImagePath();
    // The export service takes this colour space number, whereas the options carry the engine's
    // form of it, so the index is converted twice.
    const std::int64_t colorSpace = RVExportHelper::colorSpaceForOptionsViewIndex(view->colorSpaceIndex());
    const std::uint64_t sharpenLevel = view->sharpenLevel();
    // The export does not keep the document alive. If it closes before the copy arrives, the
    // export ends with an error.
    std::weak_ptr<RVDocument> weak = document;
    // The block has to run even when the document has gone, otherwise the sharpen layer would stay
    // in the copy.
    const auto withoutHistory = [weak](const std::function<void()>& block) {
        if (auto d = weak.lock())
            d->runBlockWithoutHistoryRegistration(block);
        else
            block();
    };
    // The hooks come in by reference and may be gone when the export ends, so what is needed later
    // is copied.
    const auto showError = hooks.showError;
    const auto exported = hooks.exported;
    const QString path = options.path;
    const QPointer<QWidget> progress = hooks.progressWindow;
    // One sheet while the image is rendered (or taken from the renderer) and written.
    if (progress)
        RVProgress::beginProgressForWindow(progress, RVSLocalization::localizedStringForKey(QStringLiteral("Processing...")));
    // Each path after this point has to end here once, or the progress sheet would stay up. The
    // sheet is closed before the error hook runs, as that hook may open a dialog.
    const auto done = [showError, exported, path, progress](const QString& error) {
        if (progress)
            RVProgress::endProgressForWindow(progress);
        if (!error.isEmpty()) {
            RV_LOG_ERROR(QStringLiteral("export to %1 failed: %2").arg(path, error));
            if (showError)
                showError(error);
        } else {
            RVStatistics::exportedToImage();
            if (exported)
                exported(path);
        }
    };
    processor->obtainSyncronizedCopyForExport([weak, options, colorSpace, sharpenLevel, withoutHistory, done](RVImageProcessorPtr copy) {
        // The layer changes and the document's history pause are moved to the main thread,
        // whichever thread delivers the copy.
        RVScheduler::main().performOnMain([weak, copy, options, colorSpace, sharpenLevel, withoutHistory, done] {
            const auto d = weak.lock();
            if (!d || !copy) {
                done(RVSLocalization::localizedStringForKey(QStringLiteral("The image could not be exported.")));
                return;
            }
            const RVLayerPtr sharpen = addSharpenLayer(copy, options.sharpenLevel, withoutHistory);
            copy->setExportMode(true);
            d->exportService()->generateImageForExport(
                [copy, sharpen, options, withoutHistory, done](const RVImagePtr& image, const QString& error) {
                    // Cleaning up comes before the image is checked, so success and failure both
                    // restore the copy. The captured pointer keeps the copy alive until then.
                    removeSharpenLayer(copy, sharpen, withoutHistory);
                    if (!image) {
                        // The engine's reason (a photo replaced on disk) is the user's to read.
                        done(!error.isEmpty() ? error
                                              : RVSLocalization::localizedStringForKey(QStringLiteral("The image could not be exported.")));
                        return;
                    }
                    // From here the save helper calls done, with an empty error when the file was
                    // written.
                    RVExportHelper::saveImage(image, fileRequest(options), done);
                },
                QSizeF(options.size), colorSpace, std::uint64_t(options.depth), sharpenLevel, true, copy);
        });
    });
    // The folder is remembered as soon as a file is chosen, without waiting for the result, so a
    // failed export still sets where the next panel opens.
    document->setLastSavedFileDirectoryURL(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

// Only the last suffix is dropped, so trip.1.nef suggests trip.1. In Windows-compatible mode the
// initial layer's name comes first, and an empty one falls through to the original file's name.
QString RVDocumentExportToImage::suggestedName(bool winCompatible, const QString& initialLayerName,
                                               const QString& originalImagePath)
{
    if (winCompatible) {
        const QString name = QFileInfo(initialLayerName).completeBaseName();
        if (!name.isEmpty())
            return name;
    }
    const QString base = QFileInfo(originalImagePath).completeBaseName();
    return base.isEmpty() ? QStringLiteral("Untitled") : base;
}

// For callers without a panel or progress sheet. The done callback must be callable, since it is
// not tested; it runs before this method returns when there is no processor, and later otherwise.
void RVDocumentExportToImage::exportThroughCopy(const RVImageProcessorPtr& processor, const Options& options,
                                                const std::function<void(const std::function<void()>&)>& withoutHistory,
                                                std::function<void(const QString& error)> done)
{
    // The history pause is optional; without one the layer changes simply run.
    const auto noHistory = [withoutHistory](const std::function<void()>& block) {
        if (withoutHistory)
            withoutHistory(block);
        else
            block();
    };
    if (!processor) {
        done(RVSLocalization::localizedStringForKey(QStringLiteral("There is no image to export.")));
        return;
    }
    processor->obtainSyncronizedCopyForExport([options, noHistory, done](RVImageProcessorPtr copy) {
        RVScheduler::main().performOnMain([copy, options, noHistory, done] {
            if (!copy) {
                done(RVSLocalization::localizedStringForKey(QStringLiteral("The image could not be exported.")));
                return;
            }
            const RVLayerPtr sharpen = addSharpenLayer(copy, options.sharpenLevel, noHistory);
            copy->setExportMode(true);
            // Holds the copy until rendering ends, then takes the sharpen layer out before the
            // caller hears of the result.
            const auto finish = [copy, sharpen, noHistory, done](const QString& error) {
                removeSharpenLayer(copy, sharpen, noHistory);
                done(error);
            };
            const RVExportFileRequest request = fileRequest(options);
            // Full-size rendering takes seconds: the copy runs it on its own queue.
            copy->exportToFile(request, [finish](const RVRenderResult& result) { finish(result.error); });
        });
    });
}
