/*
 * Renders several items at once into staging folders, yet names, moves and reports the results one
 * by one in input order. processImages resets the state and posts advance, the loop that starts
 * renders, announces the current item and finishes it once its slot is done. A render's end goes
 * to itemRendered, which marks the slot and calls advance again. Slots and processors are keyed by
 * item index, and each callback carries its run's number so that a late one is dropped. Finished,
 * stopped and canceled runs alike end in completeBatchProcessing.
 */
#include "RVCorvaneBatchProcessingController.h"

#include "Application/DocumentActions/RVExportHelper.h"
#include "RVBatchOverwritePrompt.h"
#include "RVBatchStagingFolder.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVProject18ImageProcessorProtocol.h"
#include "RVCore/RVCoreInjectorService.h"
#include "RVCore/RVImageUtils.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVVeskService.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSystemErrorText.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// What one item in flight may take: the engine's small copy, its tiles and the encoder's buffer
// grow with the image; the rest of the editor keeps what is left of the budget.
constexpr double kMemoryBudgetBytes = 768.0 * 1024 * 1024;
constexpr double kFixedBytesPerItem = 40.0 * 1024 * 1024;
constexpr double kBytesPerPixel = 3.0;

RVBatchError makeError(int code, const QString& description)
{
    return RVBatchError{code, description, 0};
}

// A file operation on `path` that the system refused, with the reason it gave.
RVBatchError systemError(const QString& format, const QString& path, int errnoValue)
{
    // The placeholder is replaced after the lookup, so a translation can put the path wherever its
    // grammar needs it.
    QString text = RVSLocalization::localizedStringForKey(format).replace(QStringLiteral("%@"), path);
    // An error number of 0 means no reason is known, and the sentence then stands alone.
    if (errnoValue)
        text += QLatin1Char(' ') + RVSystemErrorText::describe(errnoValue);
    return RVBatchError{RVBatchErrorSystem, text, errnoValue};
}

const QString kCannotCreateFolder = QStringLiteral("The folder “%@” could not be created.");
const QString kCannotWriteFile = QStringLiteral("“%@” could not be written.");
const QString kCannotWriteInFolder = QStringLiteral("Nothing can be written in the folder “%@”.");

RVBatchError cannotOpen()
{
    return makeError(RVBatchErrorCannotOpen, RVSLocalization::localizedStringForKey(QStringLiteral("Can't open image at selected path"), {}));
}

QString canonical(const QString& path)
{
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a file that does not exist; the cleaned absolute path then
    // stands in, so the result can still be compared.
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

// The output folder as it will be once made: an existing part resolved through its links.
QString canonicalTarget(const QString& path)
{
    const QFileInfo info(path);
    // Only the folder is resolved through links. The file may not exist yet, and renaming onto a
    // link replaces the link itself without following it.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

} // namespace

RVCorvaneBatchProcessingController::RVCorvaneBatchProcessingController()
    : m_thumbnailQueue(std::make_unique<QThreadPool>()),
      m_thumbnailGeneration(std::make_shared<std::atomic<std::uint64_t>>(0))
{
    m_thumbnailQueue->setMaxThreadCount(1);
}

RVCorvaneBatchProcessingController::~RVCorvaneBatchProcessingController()
{
    m_thumbnailGeneration->fetch_add(1);
    // Waiting before releasing means no job of the pool is still running when the thumbnail
    // processor is reset.
    m_thumbnailQueue->waitForDone();
    releaseProcessors();
}

std::shared_ptr<RVProject18ImageProcessorProtocol> RVCorvaneBatchProcessingController::makeImageProcessor()
{
    auto processor = RVCoreInjectorService::makeInstanceByProtocol<RVProject18ImageProcessorProtocol>();
    if (processor) {
        processor->setExportMode(true);
        processor->setNotify(false);
    }
    return processor;
}

void RVCorvaneBatchProcessingController::applyPresetAmount(double amount, const RVLayerPtr& layer)
{
    if (layer)
        layer->setEffectsAmount(amount);
}

int RVCorvaneBatchProcessingController::itemsInFlightLimit(const QSizeF& firstImageSize) const
{
    // More renders than items would only split the cores among renders that never come.
    const int items = int(std::clamp<std::int64_t>(itemCount(), 1, 16));
    // A positive setting overrides the memory and core estimates but is still held to the number
    // of items.
    if (m_maxItemsInFlight > 0)
        return std::min(m_maxItemsInFlight, items);
    // Only the first image is measured, and it stands for the whole batch. An unreadable one
    // counts as a single pixel, so memory alone would allow 19 items and the other limits decide.
    const double pixels = std::max(1.0, firstImageSize.width() * firstImageSize.height());
    // A 6000 x 4000 image takes 72,000,000 bytes plus the fixed 41,943,040, which fits the budget
    // 7 times. A very large image can give 0, which the clamp below raises to 1 so that the run
    // can still move.
    const int byMemory = int(kMemoryBudgetBytes / (kFixedBytesPerItem + pixels * kBytesPerPixel));
    const int byCores = std::max(1, QThread::idealThreadCount());
    return std::clamp(std::min({byMemory, byCores, items}), 1, 16);
}

int RVCorvaneBatchProcessingController::threadsPerRender(int inFlight)
{
    // The renders in flight share the cores, rounded up: cores the others leave are never idle
    // (15 cores and 10 renders: 2 threads each, not 1; 4 renders: 4 each, not 3).
    const int cores = std::max(1, QThread::idealThreadCount());
    const int renders = std::max(1, inFlight);
    return (cores + renders - 1) / renders;
}

QSizeF RVCorvaneBatchProcessingController::targetSize(const RVBatchOptions& o, const QSizeF& original)
{
    QSizeF constraint = original;
    std::uint64_t type = 0;
    // A single edge travels in the height with the width left at 0, and the type tells the helper
    // how to read it. Unknown types keep the original size as constraint, with type 0.
    switch (o.sizeToFitType) {
    case 1: constraint = QSizeF(0, o.longEdge); type = 1; break;
    case 2: constraint = QSizeF(0, o.shortEdge); type = 2; break;
    case 3: constraint = o.dimensions; type = 3; break;
    default: break;
    }
    return RVExportHelper::imageSizeFromOriginalSize(original, constraint, type, o.doNotEnlarge);
}

RVCorvaneBatchProcessingController::Item RVCorvaneBatchProcessingController::itemAt(std::int64_t index) const
{
    Item item;
    if (m_useBrackets) {
        item.urls = m_brackets.value(index);
        // The middle frame stands for the bracket: index 1 of 3 frames, index 2 of 4. An empty
        // bracket gives an empty URL, because value() tolerates an index out of range.
        item.representative = item.urls.value(item.urls.size() / 2);
    } else {
        item.representative = m_imageUrls.value(index);
        item.urls = {item.representative};
    }
    return item;
}

QUrl RVCorvaneBatchProcessingController::currentImageURL() const
{
    const std::int64_t i = m_currentIndex.load();
    // After the last item the index equals the item count, so the bound is checked before the
    // lookup.
    if (canceled() || shouldStop() || i >= itemCount())
        return {};
    return itemAt(i).representative;
}

bool RVCorvaneBatchProcessingController::isInput(const QString& path) const
{
    return m_inputPaths.contains(canonicalTarget(path));
}

// Run ----------------------------------------------------------------------------------------------

void RVCorvaneBatchProcessingController::processImages(StartBlock start, EndBlock end, CompletionBlock completion)
{
    // Processors left from an earlier run are canceled before their bookkeeping is reset.
    releaseProcessors();
    m_canceled = false;
    m_shouldStop = false;
    // -1 means no answer has been given for all files yet; askOverwrite fills it in, and it lasts
    // for this run only.
    m_modalResultToUse = -1;
    m_currentIndex = 0;
    m_current = 0;
    m_announced = false;
    m_outputPath.clear();
    m_nextToRender = 0;
    m_rendersStarted = m_mostAtOnce = 0;
    m_slots.clear();
    m_staging.clear();
    m_start = std::move(start);
    m_end = std::move(end);
    m_completion = std::move(completion);
    m_running = true;
    // Callbacks of an earlier run still hold the old number and are dropped when they compare it.
    const std::uint64_t run = ++m_run;
    m_inputPaths.clear();
    // Every frame of every bracket goes in, not just the representatives, so that no result can
    // take the place of any input, even one whose turn is still to come.
    for (std::int64_t i = 0; i < itemCount(); ++i)
        for (const QUrl& url : itemAt(i).urls)
            m_inputPaths.insert(canonical(url.toLocalFile()));
    m_inFlightLimit = itemsInFlightLimit(itemCount() ? RVImageUtils::sizeForImageWithPath(itemAt(0).representative.toLocalFile()) : QSizeF());
    // The share is set through a static call, not for each processor, and holds until
    // completeBatchProcessing sets it to 0.
    RVVeskService::setThreadsPerRender(threadsPerRender(m_inFlightLimit));
    RV_LOG_INFO(QStringLiteral("batch: %1 items, %2 at once").arg(itemCount()).arg(m_inFlightLimit));
    // The controller must be owned by a shared_ptr: otherwise this pointer is empty and the posted
    // block does nothing.
    std::weak_ptr<RVCorvaneBatchProcessingController> weak = weak_from_this();
    RVScheduler::main().async([weak, run] {
        if (auto self = weak.lock(); self && self->m_run == run)
            self->advance();
    });
}

void RVCorvaneBatchProcessingController::advance()
{
    // Questions and callbacks run nested event loops: what ends meanwhile only records itself,
    // and the loop below picks it up once they are answered.
    if (m_advancing || !m_running)
        return;
    m_advancing = true;
    const std::uint64_t run = m_run;
    // Tested on each pass, because a callback below can cancel this run or begin another one.
    auto alive = [this, run] { return m_running && m_run == run && !canceled(); };
    while (alive()) {
        // Comes before dispatchRenders, so that a stop starts no further renders.
        if (shouldStop() || m_current >= itemCount()) {
            completeBatchProcessing();
            break;
        }
        dispatchRenders();
        // The announcement does not wait for the render, so an overwrite question can be answered
        // while the item is still being rendered.
        if (!m_announced) {
            if (!announceCurrent())
                break;
            // Goes round again because the stop flag may have changed during the question or the
            // start callback.
            continue;
        }
        // Only the current item is looked at. If item 2 is ready before item 0, its result waits
        // in its slot until 0 and 1 have been reported.
        const auto slot = m_slots.find(m_current);
        if (slot == m_slots.end() || !slot->second.done)
            break;   // its render's end moves the run on
        finishCurrent();
    }
    m_advancing = false;
}

void RVCorvaneBatchProcessingController::dispatchRenders()
{
    // The limit counts live processors, not finished slots, so renders can run ahead of the item
    // being reported. An item that fails its checks takes no processor, and the loop goes straight
    // on to the next.
    while (std::int64_t(m_processors.size()) < m_inFlightLimit && m_nextToRender < itemCount())
        prepareItem(m_nextToRender++);
}

QString RVCorvaneBatchProcessingController::outputFolderFor(const QUrl& url) const
{
    // A chosen folder that names no place is no licence to write beside the original.
    if (m_batchOptions.chooseFolder)
        return QDir::isAbsolutePath(m_batchOptions.outputFolderPath) ? m_batchOptions.outputFolderPath : QString();
    return QFileInfo(url.toLocalFile()).absolutePath();
}

// Checks an item and starts its render. Each check runs only while no error is set; a failure is
// stored in a slot already marked done, so it is reported when the item's turn comes, not at once.
void RVCorvaneBatchProcessingController::prepareItem(std::int64_t index)
{
    const Item item = itemAt(index);
    // Creates the slot that itemRendered later looks up; a result without a slot is ignored.
    Slot& slot = m_slots[index];
    const QString folder = outputFolderFor(item.representative);
    const QString source = item.representative.toLocalFile();
    if (folder.isEmpty()) {
        slot.error = makeError(RVBatchErrorSystem, QStringLiteral("No folder is chosen for the results."));
    } else {
        std::error_code ec;
        std::filesystem::create_directories(QFile::encodeName(folder).toStdString(), ec);
        // If creation reports no error but the path is still not a folder, ENOTDIR supplies the
        // reason for the message.
        if (ec || !QFileInfo(folder).isDir())
            slot.error = systemError(kCannotCreateFolder, folder, ec ? ec.value() : ENOTDIR);
    }
    const QSizeF size = slot.error ? QSizeF() : RVImageUtils::sizeForImageWithPath(source);
    if (!slot.error && (size.width() <= 0 || size.height() <= 0))
        slot.error = cannotOpen();
    if (!slot.error && RVBatchOptions::engineFormat(m_batchOptions.saveType).isEmpty())
        slot.error = makeError(RVBatchErrorCannotSave, RVSLocalization::localizedStringForKey(QStringLiteral("Image can't be saved to the chosen path"), {}));
    if (!slot.error) {
        int stagingError = 0;
        slot.staging = stagingFolderFor(folder, &stagingError);
        if (!slot.staging)
            slot.error = systemError(kCannotWriteInFolder, folder, stagingError);
    }
    if (slot.error) {
        slot.done = true;
        return;
    }
    // Named by index, not by source, so inputs with the same base name cannot overwrite each other
    // in a shared staging folder.
    slot.stagedPath = slot.staging->filePath(QStringLiteral("%1.%2").arg(index).arg(RVBatchOptions::preferredExtension(m_batchOptions.saveType)));
    renderItem(index, m_run, targetSize(m_batchOptions, size), slot.stagedPath, slot.staging);
}

std::shared_ptr<RVBatchStagingFolder> RVCorvaneBatchProcessingController::stagingFolderFor(const QString& folder, int* systemError)
{
    if (auto dir = m_staging.value(folder))
        return dir;
    // Items with the same output folder share one staging folder. A failure is not remembered, so
    // the next item for that folder tries again.
    auto dir = RVBatchStagingFolder::make(folder, systemError);
    if (dir)
        m_staging.insert(folder, dir);
    return dir;
}

bool RVCorvaneBatchProcessingController::announceCurrent()
{
    const std::uint64_t run = m_run;
    const Item item = itemAt(m_current);
    bool stop = false;
    const QString outputPath = exportPathForImage(item.representative, m_current, &stop);
    // The overwrite question may have let events run, so the run can be canceled or replaced by
    // now; the state below would then belong to something else.
    if (!m_running || m_run != run || canceled())
        return false;
    if (stop) {
        // Answered Stop: this item neither starts nor ends, and the run ends now.
        m_shouldStop = true;
        completeBatchProcessing();
        return false;
    }
    m_outputPath = outputPath;
    m_announced = true;
    m_currentIndex = m_current;
    // A result that would replace an input is refused here, once its final name is known. Its
    // render may still be going: the processor is canceled and removed, and the slot is marked
    // done so that a late result is ignored.
    if (!outputPath.isEmpty() && isInput(outputPath)) {
        Slot& slot = m_slots[m_current];
        if (auto it = m_processors.find(m_current); it != m_processors.end()) {
            it->second->cancelProcessingQueue();
            m_processors.erase(it);
        }
        slot.done = true;
        slot.error = makeError(RVBatchErrorOutputIsInput, QStringLiteral("\"%1\" is one of the images being processed and is not replaced.").arg(outputPath));
    }
    if (m_start)
        m_start(item.representative.toLocalFile(), outputPath);
    // The start callback is the caller's code and can end the run, so the loop is told whether it
    // may go on.
    return m_running && m_run == run && !canceled();
}

void RVCorvaneBatchProcessingController::finishCurrent()
{
    const std::uint64_t run = m_run;
    const std::int64_t index = m_current;
    // A copy, because the slot is erased before the end callback runs. It also holds the staging
    // folder until the file has been moved or removed.
    Slot slot = m_slots[index];
    m_slots.erase(index);
    RVBatchError error = slot.error;
    // The output appears under its name only when complete, since a rename replaces an existing
    // file in one step. It works only within one file system.
    if (!error && std::rename(QFile::encodeName(slot.stagedPath).constData(), QFile::encodeName(m_outputPath).constData()) != 0)
        error = systemError(kCannotWriteFile, m_outputPath, errno);
    // A failed write is told by the output's own name, not by the staging file's.
    if (slot.writeFailed)
        error = systemError(kCannotWriteFile, m_outputPath, error.systemError);
    // Matters when the render, the write or the rename failed; after a successful rename nothing
    // is left at this path.
    if (!slot.stagedPath.isEmpty())
        QFile::remove(slot.stagedPath);
    // Starts from the present flag, so a callback that leaves it alone does not undo an earlier
    // stop.
    bool stop = shouldStop();
    if (m_end)
        m_end(itemAt(index).urls, index, !error, error, &stop);
    if (!m_running || m_run != run || canceled())
        return;
    m_shouldStop = stop;
    // The run moves on only after the end callback has returned, so nested events cannot finish
    // the same item twice.
    m_current = index + 1;
    m_currentIndex = m_current;
    m_announced = false;
    m_outputPath.clear();
}

QString RVCorvaneBatchProcessingController::exportPathForImage(const QUrl& url, std::int64_t index, bool* stop)
{
    const QString folder = outputFolderFor(url);
    // An empty path without a stop means no folder is known; prepareItem has already stored the
    // error for that case.
    if (folder.isEmpty())
        return {};
    const QString name = m_batchOptions.properFileNameFromName(QFileInfo(url.toLocalFile()).completeBaseName(), index);
    const QString extension = RVBatchOptions::preferredExtension(m_batchOptions.saveType);
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + extension);
    // Asked at the item's turn, when earlier results are already in place, so two inputs that lead
    // to the same name also raise the question. With asking turned off, the rename replaces the
    // existing file.
    if (!m_batchOptions.askForPermission || !QFileInfo::exists(path))
        return path;
    switch (askOverwrite(name)) {
    case RVBatchOverwriteStop:
        *stop = true;
        return {};
    case RVBatchOverwriteKeepBoth:
        // If "Photo.jpg" and "Photo 2.jpg" exist, the result becomes "Photo 3.jpg"; counting
        // starts at 2 because the unnumbered file is the first.
        for (int n = 2;; ++n) {
            const QString candidate = QDir(folder).filePath(QStringLiteral("%1 %2.%3").arg(name).arg(n).arg(extension));
            if (!QFileInfo::exists(candidate))
                return candidate;
        }
    default:
        return path;
    }
}

std::int64_t RVCorvaneBatchProcessingController::askOverwrite(const QString& name)
{
    // An answer given for all files is reused without asking again.
    if (m_modalResultToUse != -1)
        return m_modalResultToUse;
    bool applyToAll = false;
    const std::int64_t answer = m_overwriteBlock ? m_overwriteBlock(name, &applyToAll) : RVBatchOverwritePrompt::ask(name, &applyToAll);
    if (answer == RVBatchOverwriteStop)
        m_shouldStop = true;
    if (applyToAll)
        m_modalResultToUse = answer;
    return answer;
}

void RVCorvaneBatchProcessingController::renderItem(std::int64_t index, std::uint64_t run, const QSizeF& target, const QString& staged,
                                                    const std::shared_ptr<RVBatchStagingFolder>& staging)
{
    auto processor = makeImageProcessor();
    if (!processor) {
        // No advance is needed here: dispatchRenders runs inside the loop, which finds the
        // finished slot by itself.
        Slot& slot = m_slots[index];
        slot.done = true;
        slot.error = cannotOpen();
        return;
    }
    // Stored before loading starts, because the load callback gives up when it finds no processor
    // for its index.
    m_processors[index] = processor;
    ++m_rendersStarted;
    m_mostAtOnce = std::max(m_mostAtOnce, int(m_processors.size()));
    RV_LOG_DEBUG(QStringLiteral("batch: render of item %1 started, %2 at once").arg(index).arg(m_processors.size()));
    const Item item = itemAt(index);
    std::weak_ptr<RVCorvaneBatchProcessingController> weak = weak_from_this();
    // The staging folder lives until its renders have reported, however the run ends; each
    // callback lets go of it before the run moves on (the end of a run may open a window).
    processor->loadImageFromURLs(item.urls, false, [weak, index, run, target, staged, staging = std::shared_ptr<RVBatchStagingFolder>(staging), item](bool ok, RVImagePtr, QString loadError) mutable {
        auto self = weak.lock();
        // Dropped when the run was replaced or canceled, or when announceCurrent refused the item
        // and removed its processor.
        if (!self || self->m_run != run || self->canceled() || !self->m_processors.count(index))
            return;
        // A shared copy keeps the processor alive through this callback even if its entry is
        // erased meanwhile.
        auto processor = self->m_processors[index];
        if (!ok) {
            RV_LOG_WARNING(QStringLiteral("batch: %1: %2").arg(item.representative.toLocalFile(), loadError));
            staging.reset();
            self->itemRendered(index, run, cannotOpen());
            return;
        }
        const RVBatchOptions& o = self->m_batchOptions;
        // A look that cannot be found is passed over, and the image is exported without it.
        if (auto look = RVPresetService::extractPresetWithUUID(o.presetUUID())) {
            RVPresetHelpers::installBatchLayersCreatedWithPreset(look, processor->activeLayer(), processor.get());
            // Follows the installation, because the amount goes to the layer that is active once
            // the look is in.
            applyPresetAmount(o.presetAmount(), processor->activeLayer());
        }
        if (const int level = o.sharpeningLevel()) {
            const RVLayerList layers = processor->layers();
            const auto at = std::find(layers.begin(), layers.end(), processor->activeLayer());
            // Sharpening goes right after the active layer: if that is at index 2, the new layer
            // gets position 3. If the active layer is not in the list, it goes at the end.
            const std::int64_t position = at == layers.end() ? layers.size() : (at - layers.begin()) + 1;
            if (auto sharpen = processor->createSharpenLayerWithLevel(level, position))
                processor->setActiveLayer(sharpen);
        }
        RVExportFileRequest request;
        request.path = staged;
        request.format = RVBatchOptions::engineFormat(o.saveType);
        // JPEG is written with 8 bits whatever was chosen; for other formats, any depth but 16
        // becomes 8.
        request.depth = request.format == QLatin1String("jpeg") ? 8 : int(o.depth == 16 ? 16 : 8);
        // The stored fraction becomes a whole percentage: 0.85 gives 85, and 0 is raised to 1.
        request.quality = std::clamp(int(std::lround(o.compressionQuality * 100)), 1, 100);
        request.colorSpace = RVExportHelper::engineColorSpace(RVExportHelper::colorSpaceForOptionsViewIndex(std::int64_t(o.colorSpaceType)));
        request.size = target;
        request.tiffCompression = RVBatchOptions::engineTiffCompression(o.tiffCompression);
        request.dpi = o.resolution();
        request.keepMetadata = true;
        // For a bracket, the metadata comes from its middle frame alone.
        request.metadataPath = item.representative.toLocalFile();
        processor->exportToFile(request, [weak, index, run, staging = std::move(staging)](const RVRenderResult& r) mutable {
            staging.reset();
            auto self = weak.lock();
            if (!self || self->m_run != run || self->canceled())
                return;
            RVBatchError error;
            // A canceled render counts as failed even without an error text; otherwise
            // finishCurrent would try to move a file that may not be there.
            if (!r.error.isEmpty() || r.cancelled()) {
                RV_LOG_WARNING(QStringLiteral("batch: item %1: %2").arg(index).arg(r.error));
                // A file not written is the disk's failure, told once the item's output name is known.
                error = r.errorKind == RVRenderErrorKind::NotWritten ? RVBatchError{RVBatchErrorSystem, r.error, r.systemError}
                                                                     : cannotOpen();
            }
            self->itemRendered(index, run, error, r.errorKind == RVRenderErrorKind::NotWritten);
        });
    });
}

void RVCorvaneBatchProcessingController::itemRendered(std::int64_t index, std::uint64_t run, const RVBatchError& error, bool writeFailed)
{
    if (m_run != run || !m_running)
        return;
    // Removing the processor frees its place under the limit, so the advance below can start
    // another render.
    if (auto it = m_processors.find(index); it != m_processors.end()) {
        it->second->cancelProcessingQueue();
        m_processors.erase(it);
    }
    const auto slot = m_slots.find(index);
    if (slot == m_slots.end() || slot->second.done)
        return;   // refused meanwhile
    slot->second.done = true;
    slot->second.error = error;
    slot->second.writeFailed = writeFailed;
    RV_LOG_DEBUG(QStringLiteral("batch: render of item %1 ended").arg(index));
    // If the loop is already running, in a question for example, this returns at once and that
    // loop finds the finished slot later.
    advance();
}

void RVCorvaneBatchProcessingController::releaseProcessors()
{
    for (auto& [index, processor] : m_processors) {
        // Canceled before its memory is cleared, so that queued work does not go on using it.
        processor->cancelProcessingQueue();
        processor->clearMemory();
    }
    m_processors.clear();
    if (m_thumbnailImageProcessor) {
        m_thumbnailImageProcessor->cancelProcessingQueue();
        m_thumbnailImageProcessor.reset();
    }
}

void RVCorvaneBatchProcessingController::completeBatchProcessing()
{
    if (!m_running)
        return;
    // Cleared first, so that a second call, or an advance set off by the clean-up, returns at
    // once.
    m_running = false;
    RVVeskService::setThreadsPerRender(0);
    releaseProcessors();
    m_slots.clear();
    m_staging.clear();   // each staging folder goes, with anything left in it, once its last render has reported
    m_thumbnailFolder.reset();
    const bool finished = !canceled() && !shouldStop();
    RV_LOG_INFO(QStringLiteral("batch: run ended, finished %1").arg(finished ? "yes" : "no"));
    // Called last, with the run fully cleared away, and through a copy, because the handler may
    // start a new run and so replace m_completion while it is executing.
    if (auto completion = m_completion)
        completion(finished);
}

void RVCorvaneBatchProcessingController::cancelProcessing()
{
    // Set before the processors are released, so that callbacks set off by their cancellation
    // already see the run as canceled.
    m_canceled = true;
    m_thumbnailGeneration->fetch_add(1);
    releaseProcessors();
    if (m_cancelProcessBlock)
        m_cancelProcessBlock();
    if (!m_running)
        return;
    // The run ends at once; nothing of the items in flight reaches the caller afterwards.
    std::weak_ptr<RVCorvaneBatchProcessingController> weak = weak_from_this();
    const std::uint64_t run = m_run;
    RVScheduler::main().performOnMain([weak, run] {
        // The number is compared so that a block left over from this run cannot end one started
        // since.
        if (auto self = weak.lock(); self && self->m_run == run)
            self->completeBatchProcessing();
    });
}
