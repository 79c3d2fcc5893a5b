/*
 * Exports in stages that hop between threads: the processor hands over a copy, the main thread
 * prepares it and takes its engine stack, and a detached thread renders and writes the file. The
 * result goes back to the main thread, where the sharpen layer is removed and notifications are
 * turned on before done gets the error. Failures before the render also end in done, with a
 * localized text.
 */
#include "RVDocumentExportToImage.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVImageProcessor.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include "vesk/Engine.h"

#include <QFileInfo>

#include <thread>

QString RVDocumentExportToImage::suggestedName(bool winCompatible, const QString& initialLayerName,
                                               const QString& originalImagePath)
{
    if (winCompatible) {
        // An empty layer name falls through to the original file's name. Only the last suffix is
        // cut: "trip.day1.jpg" gives "trip.day1".
        const QString name = QFileInfo(initialLayerName).completeBaseName();
        if (!name.isEmpty())
            return name;
    }
    const QString base = QFileInfo(originalImagePath).completeBaseName();
    return base.isEmpty() ? QStringLiteral("Untitled") : base;
}

void RVDocumentExportToImage::exportThroughCopy(const RVImageProcessorPtr& processor, const Options& options,
                                                const std::function<void(const std::function<void()>&)>& withoutHistory,
                                                std::function<void(const QString& error)> done)
{
    const auto noHistory = [withoutHistory](const std::function<void()>& block) {
        // The wrapper is optional; without one the block runs directly.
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
            RVLayerPtr sharpen;
            if (options.sharpenLevel > 0) {
                copy->setNotify(false);
                const RVLayerList layers = copy->layers();
                const auto active = std::find(layers.begin(), layers.end(), copy->activeLayer());
                // The sharpen layer takes the position after the active layer: with three layers
                // and the second active, the index is 2. If the active layer is not in this list,
                // the index is the list's size, 3 here.
                const std::int64_t index = active == layers.end() ? layers.size() : (active - layers.begin()) + 1;
                // The block captures locals by reference and sharpen is read after it, so
                // withoutHistory has to run the block before returning.
                noHistory([&] {
                    sharpen = copy->createSharpenLayerWithLevel(options.sharpenLevel, index);
                    if (sharpen)
                        copy->setActiveLayer(sharpen);
                });
            }
            copy->setExportMode(true);
            // Holds the copy, so that it lives until the render is over, and undoes the
            // preparation on success and failure alike.
            const auto finish = [copy, sharpen, noHistory, done](const QString& error) {
                if (sharpen)
                    noHistory([&] { copy->removeLayer(sharpen); });
                copy->setNotify(true);
                done(error);
            };
            // The source is reached through the concrete class only; a copy of another class ends
            // in the error below, after its clean-up.
            auto* engineCopy = dynamic_cast<RVImageProcessor*>(copy.get());
            const auto source = engineCopy ? engineCopy->source() : nullptr;
            if (!source) {
                finish(RVSLocalization::localizedStringForKey(QStringLiteral("The image could not be exported.")));
                return;
            }
            vesk::ExportOptions engineOptions;
            engineOptions.path = options.path;
            engineOptions.format = options.format;
            engineOptions.bitDepth = options.depth;
            engineOptions.colorSpace = options.colorSpace;
            const vesk::Stack stack = copy->engineStack();
            // Full-size rendering takes seconds: it runs off the main thread.
            std::thread([source, stack, engineOptions, finish] {
                // Nobody joins this thread, so it works on captured values and never on references
                // into the calling frame.
                const vesk::Result<bool> written = vesk::exportImage(*source, stack, engineOptions);
                const QString error = written ? QString() : written.error;
                // finish changes layers and calls done, and both belong on the main thread.
                RVScheduler::main().performOnMain([finish, error] { finish(error); });
            }).detach();
        });
    });
}
