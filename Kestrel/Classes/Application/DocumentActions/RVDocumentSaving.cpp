/*
 * Saves a document in two stages: a low-resolution render refreshes its thumbnail, then the write
 * function puts the package on disk. One shared SaveRun carries the request through the callbacks,
 * which keep it alive, and its settled flag lets either the render or the timer decide the
 * outcome, not both. After a write without error the document takes over the new file before the
 * caller's completion hears of it.
 */
#include "RVDocumentSaving.h"

#include "RVDocumentWindowTitle.h"
#include "RVRecentDocuments.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"

#include <QFileInfo>

namespace {

// One save in flight: whichever of the thumbnail and the time limit comes first decides.
struct SaveRun : std::enable_shared_from_this<SaveRun> {
    std::weak_ptr<RVDocument> document;
    QUrl url;
    RVSaveOperation operation = RVSaveOperationSave;
    RVDocumentSaving::SaveCompletion completion;
    RVDocumentSaving::WritePackage write;
    RVProgressRequestID progress = 0;
    RVTaskToken timeout = 0;
    RVImageProcessorPtr thumbnailProcessor;   // held only while the thumbnail renders
    bool settled = false;

    // Reports the outcome while the progress sheet is still up, then ends the sheet. An empty
    // error means success.
    void finish(const QString& error)
    {
        if (completion)
            completion(error);
        RVProgress::endProgress(progress);
    }

    void thumbnailDone()
    {
        if (settled)
            return;
        // Set before the write starts, so that a timer firing later returns at once and cannot
        // report a second outcome.
        settled = true;
        RVScheduler::main().cancel(timeout);
        auto d = document.lock();
        if (!d) {
            // The document is gone: there is nothing left to write.
            RVProgress::endProgress(progress);
            return;
        }
        // The callback holds the run itself, so a writer that answers later still finds the
        // completion and the progress request.
        write(*d, url, operation, [self = shared_from_this()](const QString& error) { self->finish(error); });
    }

    void timedOut()
    {
        if (settled)
            return;
        settled = true;
        // Drops the copy that was rendering; if its result still arrives, the settled flag keeps
        // it from touching the document or starting a write.
        thumbnailProcessor.reset();
        RV_LOG_ERROR(QStringLiteral("the thumbnail for saving %1 never came back").arg(url.toLocalFile()));
        finish(RVSLocalization::localizedStringForKey(
            QStringLiteral("The document could not be saved because its preview could not be made.")));
    }
};

// A plain save or Save As makes the written package the document's file: the next Save writes it in
// place, and the window is named after it. Save To leaves the document as it was.
void adoptWrittenPackage(RVDocument& document, const QUrl& url, RVSaveOperation operation)
{
    RV_LOG_INFO(QStringLiteral("document saved to %1").arg(url.toLocalFile()));
    if (operation == RVSaveOperationSaveTo)
        return;
    // Must come before the title is set: the title code reads the document's file URL and prefers
    // it to the URL passed in, so the old name would otherwise stay.
    document.setFileURL(url);
    RVDocumentWindowTitle::setDisplayNameWhenUrlOfContents(document, url);
    if (RVSApplication::launchMode() != RVLaunchModePlugin)
        RVRecentDocuments::noteNewRecentDocumentURL(url);
}

} // namespace

void RVDocumentSaving::writePackage(RVDocument& document, const QUrl& url, RVSaveOperation operation,
                                    const SaveCompletion& done)
{
    // The write runs to its end here, so the change state is already reset when the callback is
    // told of success. A failed write leaves the changes marked as unsaved.
    const RVDocumentPackageResult written = document.writeToPackage(url.toLocalFile());
    if (written.ok() && operation != RVSaveOperationSaveTo)
        document.resetChanges();
    // The alert's title already says the document was not saved: its text is the reason.
    if (done)
        done(written.ok() ? QString() : written.informativeText.isEmpty() ? written.messageText : written.informativeText);
}

void RVDocumentSaving::saveToURL(RVDocument& document, const QUrl& url, RVSaveOperation operation,
                                 const SaveCompletion& completion, const WritePackage& write)
{
    // The folder is remembered before anything is written, so it stays even when the save fails.
    // Saving to /work/cat.pkg stores /work.
    if (operation == RVSaveOperationSaveAs || operation == RVSaveOperationSaveTo)
        document.setLastSavedFileDirectoryURL(QUrl::fromLocalFile(QFileInfo(url.toLocalFile()).absolutePath()));

    auto run = std::make_shared<SaveRun>();
    run->document = document.weak_from_this();
    run->url = url;
    run->operation = operation;
    // Wraps the caller's completion: the file is adopted first, so the caller sees the document
    // with its new URL and title. The weak pointer keeps a pending save from prolonging the
    // document's life.
    run->completion = [weak = document.weak_from_this(), url, operation, completion](const QString& error) {
        if (auto d = weak.lock(); d && error.isEmpty())
            adoptWrittenPackage(*d, url, operation);
        if (completion)
            completion(error);
    };
    run->write = write ? write : WritePackage(writePackage);
    const auto state = document.applicationState();
    run->progress = RVProgress::beginProgressForWindow(state ? state->currentWindow() : nullptr,
                                                       RVSLocalization::localizedStringForKey(
                                                           QStringLiteral("Saving document...")));

    const RVImageProcessorPtr processor = document.imageProcessor();
    if (!processor) {
        // Without a processor there is nothing to render, so the write starts at once and no timer
        // is set.
        run->thumbnailDone();
        return;
    }
    // Started before the copy is requested, so the 15 seconds cover both the copy and the render,
    // and the token is already stored when thumbnailDone cancels it.
    run->timeout = RVScheduler::main().after(kThumbnailTimeout, [run] { run->timedOut(); });
    processor->obtainCopyAndDisableShowMask(true, [run](RVImageProcessorPtr copy) {
        if (run->settled)
            return;
        if (!copy || run->document.expired()) {
            run->thumbnailDone();   // no copy: saved with the previous thumbnail
            return;
        }
        // The callback's own pointer ends with the callback, so the run holds the copy until the
        // render reports back.
        run->thumbnailProcessor = copy;
        copy->setLowResMode(true);
        copy->processLowResAndClampResultWithCompletionHandler([run](const RVRenderResult& result) {
            // The thumbnail and the end of the run are handed to the main scheduler, the one that
            // also runs the timer. A render without an image leaves the old thumbnail in place and
            // the save goes on.
            RVScheduler::main().performOnMain([run, result] {
                auto doc = run->document.lock();
                if (doc && !run->settled) {
                    const auto processor = doc->imageProcessor();
                    if (result.image && processor) {
                        const RVImagePtr oriented = result.image->imageByApplyingOrientation(processor->orientation());
                        if (oriented)
                            doc->setQuickLookThumbnail(oriented->CGImage());
                    }
                }
                run->thumbnailProcessor.reset();
                run->thumbnailDone();
            });
        });
    });
}

bool RVDocumentSaving::isDocumentEdited(RVDocumentProtocol& document, std::uint64_t launchMode)
{
    return launchMode != RVLaunchModePlugin && document.hasChanges();
}
