#include "RVCorvaneBatchProcessingController.h"

#include "Application/Document/Actions/RVExportHelper.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVProject18ImageProcessorProtocol.h"
#include "RVCore/RVCoreInjectorService.h"
#include "RVCore/RVImageUtils.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetService.h"
#include "RVCore/RVVeskService.h"
#include "RVServices/RVSLocalization.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {

// What one item in flight may take: the engine's small copy, its tiles and the encoder's buffer
// grow with the image; the rest of the editor keeps what is left of the budget.
constexpr double kMemoryBudgetBytes = 768.0 * 1024 * 1024;
constexpr double kFixedBytesPerItem = 40.0 * 1024 * 1024;
constexpr double kBytesPerPixel = 3.0;

RVBatchError makeError(int code, const QString& description)
{
    return RVBatchError{code, description};
}

RVBatchError cannotOpen()
{
    return makeError(RVBatchErrorCannotOpen, RVSLocalization::localizedStringForKey(QStringLiteral("Can't open image at selected path"), {}));
}

QString canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

// The output folder as it will be once made: an existing part resolved through its links.
QString canonicalTarget(const QString& path)
{
    const QFileInfo info(path);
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
    if (m_maxItemsInFlight > 0)
        return m_maxItemsInFlight;
    const double pixels = std::max(1.0, firstImageSize.width() * firstImageSize.height());
    const int byMemory = int(kMemoryBudgetBytes / (kFixedBytesPerItem + pixels * kBytesPerPixel));
    const int byCores = std::max(1, QThread::idealThreadCount());
    return std::clamp(std::min(byMemory, byCores), 1, 16);
}

QSizeF RVCorvaneBatchProcessingController::targetSize(const RVBatchOptions& o, const QSizeF& original)
{
    QSizeF constraint = original;
    std::uint64_t type = 0;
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
    releaseProcessors();
    m_canceled = false;
    m_shouldStop = false;
    m_modalResultToUse = -1;
    m_currentIndex = 0;
    m_nextToStart = m_nextToCommit = 0;
    m_stopBefore = -1;
    m_results.clear();
    m_reservedOutputs.clear();
    m_staging.clear();
    m_start = std::move(start);
    m_end = std::move(end);
    m_completion = std::move(completion);
    m_running = true;
    const std::uint64_t run = ++m_run;
    m_inputPaths.clear();
    for (std::int64_t i = 0; i < itemCount(); ++i)
        for (const QUrl& url : itemAt(i).urls)
            m_inputPaths.insert(canonical(url.toLocalFile()));
    m_inFlightLimit = itemsInFlightLimit(itemCount() ? RVImageUtils::sizeForImageWithPath(itemAt(0).representative.toLocalFile()) : QSizeF());
    // The items share the cores: each render gets its part of them.
    RVVeskService::setThreadsPerRender(std::max(1, QThread::idealThreadCount() / m_inFlightLimit));
    RV_LOG_INFO(QStringLiteral("batch: %1 items, %2 at once").arg(itemCount()).arg(m_inFlightLimit));
    std::weak_ptr<RVCorvaneBatchProcessingController> weak = weak_from_this();
    RVScheduler::main().async([weak, run] {
        if (auto self = weak.lock(); self && self->m_run == run)
            self->dispatchItems();
    });
}

void RVCorvaneBatchProcessingController::dispatchItems()
{
    if (m_dispatching || !m_running)
        return;
    m_dispatching = true;
    const std::uint64_t run = m_run;
    while (m_running && m_run == run && !canceled() && m_stopBefore < 0 && !shouldStop() &&
           std::int64_t(m_processors.size()) < m_inFlightLimit && m_nextToStart < itemCount()) {
        if (!startItem(m_nextToStart++))
            break;
    }
    m_dispatching = false;
    if (m_running && m_run == run)
        commitReady();
}

bool RVCorvaneBatchProcessingController::startItem(std::int64_t index)
{
    const Item item = itemAt(index);
    bool stop = false;
    const QString outputPath = exportPathForImage(item.representative, index, &stop);
    if (canceled())
        return false;
    if (stop) {
        // Items before this one still end; the run then completes, not finished.
        m_stopBefore = index;
        m_shouldStop = true;
        return false;
    }
    if (m_start)
        m_start(item.representative.toLocalFile(), outputPath);
    if (!m_running || canceled())
        return false;

    Result result;
    result.outputPath = outputPath;
    const QString folder = QFileInfo(outputPath).absolutePath();
    if (outputPath.isEmpty()) {
        result.error = makeError(RVBatchErrorSystem, QStringLiteral("No folder is chosen for the results."));
    } else if (!QDir().mkpath(folder)) {
        result.error = makeError(RVBatchErrorSystem, QStringLiteral("The folder \"%1\" could not be created.").arg(folder));
    } else if (isInput(outputPath)) {
        result.error = makeError(RVBatchErrorOutputIsInput,
                                 QStringLiteral("\"%1\" is one of the images being processed and is not replaced.").arg(outputPath));
    }
    const QString source = item.representative.toLocalFile();
    const QSizeF size = result.error ? QSizeF() : RVImageUtils::sizeForImageWithPath(source);
    if (!result.error && (size.width() <= 0 || size.height() <= 0))
        result.error = cannotOpen();
    if (!result.error && RVBatchOptions::engineFormat(m_batchOptions.saveType).isEmpty())
        result.error = makeError(RVBatchErrorCannotSave, RVSLocalization::localizedStringForKey(QStringLiteral("Image can't be saved to the chosen path"), {}));
    QString staged;
    if (!result.error) {
        staged = stagingPathFor(outputPath, index);
        if (staged.isEmpty())
            result.error = makeError(RVBatchErrorSystem, QStringLiteral("The folder \"%1\" cannot be written.").arg(folder));
    }
    if (result.error) {
        m_results[index] = result;
        return true;
    }
    m_reservedOutputs.insert(canonicalTarget(outputPath));
    renderItem(index, m_run, targetSize(m_batchOptions, size), staged, outputPath);
    return true;
}

QString RVCorvaneBatchProcessingController::stagingPathFor(const QString& outputPath, std::int64_t index)
{
    const QString folder = QFileInfo(outputPath).absolutePath();
    auto& dir = m_staging[folder];
    if (!dir) {
        dir = std::make_shared<QTemporaryDir>(QDir(folder).filePath(QStringLiteral(".batch-XXXXXX")));
        if (!dir->isValid()) {
            m_staging.remove(folder);
            return {};
        }
    }
    return dir->filePath(QStringLiteral("%1.%2").arg(index).arg(QFileInfo(outputPath).suffix()));
}

QString RVCorvaneBatchProcessingController::exportPathForImage(const QUrl& url, std::int64_t index, bool* stop)
{
    const QFileInfo source(url.toLocalFile());
    // A chosen folder that names no place is no licence to write beside the original.
    if (m_batchOptions.chooseFolder && !QDir::isAbsolutePath(m_batchOptions.outputFolderPath))
        return {};
    const QString folder = m_batchOptions.chooseFolder ? m_batchOptions.outputFolderPath : source.absolutePath();
    const QString name = m_batchOptions.properFileNameFromName(source.completeBaseName(), index);
    const QString extension = RVBatchOptions::preferredExtension(m_batchOptions.saveType);
    const QString path = QDir(folder).filePath(name + QLatin1Char('.') + extension);
    // An output this run already writes counts as existing too.
    auto exists = [this](const QString& p) { return QFileInfo::exists(p) || m_reservedOutputs.contains(canonicalTarget(p)); };
    if (!m_batchOptions.askForPermission || !exists(path))
        return path;
    switch (askOverwrite(name)) {
    case RVBatchOverwriteStop:
        *stop = true;
        return {};
    case RVBatchOverwriteKeepBoth:
        for (int n = 2;; ++n) {
            const QString candidate = QDir(folder).filePath(QStringLiteral("%1 %2.%3").arg(name).arg(n).arg(extension));
            if (!exists(candidate))
                return candidate;
        }
    default:
        return path;
    }
}

std::int64_t RVCorvaneBatchProcessingController::askOverwrite(const QString& name)
{
    if (m_modalResultToUse != -1)
        return m_modalResultToUse;
    bool applyToAll = false;
    std::int64_t answer = RVBatchOverwriteReplace;
    if (m_overwriteBlock) {
        answer = m_overwriteBlock(name, &applyToAll);
    } else {
        QMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setText(RVSLocalization::localizedStringForKey(
            QStringLiteral("An item named \"%1\" already exists in this location. Do you want to replace it with the one you’re moving?"), {})
                        .arg(name));
        auto* replace = box.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("Replace"), {}), QMessageBox::AcceptRole);
        auto* stopButton = box.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("Stop"), {}), QMessageBox::RejectRole);
        auto* keep = box.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("Keep both"), {}), QMessageBox::ActionRole);
        auto* all = new QCheckBox(RVSLocalization::localizedStringForKey(QStringLiteral("Apply to all"), {}));
        box.setCheckBox(all);
        box.setDefaultButton(replace);
        RV_LOG_INFO(QStringLiteral("batch: asking about the existing \"%1\"").arg(name));
        box.exec();
        applyToAll = all->isChecked();
        answer = box.clickedButton() == stopButton ? RVBatchOverwriteStop
                 : box.clickedButton() == keep     ? RVBatchOverwriteKeepBoth
                                                   : RVBatchOverwriteReplace;
    }
    if (applyToAll)
        m_modalResultToUse = answer;
    return answer;
}

void RVCorvaneBatchProcessingController::renderItem(std::int64_t index, std::uint64_t run, const QSizeF& target, const QString& staged,
                                                    const QString& outputPath)
{
    auto processor = makeImageProcessor();
    if (!processor) {
        m_results[index] = Result{cannotOpen(), {}, outputPath};
        return;
    }
    m_processors[index] = processor;
    const Item item = itemAt(index);
    std::weak_ptr<RVCorvaneBatchProcessingController> weak = weak_from_this();
    Result base;
    base.stagedPath = staged;
    base.outputPath = outputPath;
    processor->loadImageFromURLs(item.urls, false, [weak, index, run, target, staged, item, base](bool ok, RVImagePtr, QString loadError) mutable {
        auto self = weak.lock();
        if (!self || self->m_run != run || self->canceled() || !self->m_processors.count(index))
            return;
        auto processor = self->m_processors[index];
        if (!ok) {
            RV_LOG_WARNING(QStringLiteral("batch: %1: %2").arg(item.representative.toLocalFile(), loadError));
            base.error = cannotOpen();
            self->itemEnded(index, run, base);
            return;
        }
        const RVBatchOptions& o = self->m_batchOptions;
        if (auto look = RVPresetService::extractPresetWithUUID(o.presetUUID())) {
            RVPresetHelpers::installBatchLayersCreatedWithPreset(look, processor->activeLayer(), processor.get());
            applyPresetAmount(o.presetAmount(), processor->activeLayer());
        }
        if (const int level = o.sharpeningLevel()) {
            const RVLayerList layers = processor->layers();
            const auto at = std::find(layers.begin(), layers.end(), processor->activeLayer());
            const std::int64_t position = at == layers.end() ? layers.size() : (at - layers.begin()) + 1;
            if (auto sharpen = processor->createSharpenLayerWithLevel(level, position))
                processor->setActiveLayer(sharpen);
        }
        RVExportFileRequest request;
        request.path = staged;
        request.format = RVBatchOptions::engineFormat(o.saveType);
        request.depth = request.format == QLatin1String("jpeg") ? 8 : int(o.depth == 16 ? 16 : 8);
        request.quality = std::clamp(int(std::lround(o.compressionQuality * 100)), 1, 100);
        request.colorSpace = RVExportHelper::engineColorSpace(RVExportHelper::colorSpaceForOptionsViewIndex(std::int64_t(o.colorSpaceType)));
        request.size = target;
        request.tiffCompression = RVBatchOptions::engineTiffCompression(o.tiffCompression);
        request.dpi = o.resolution();
        request.keepMetadata = true;
        request.metadataPath = item.representative.toLocalFile();
        processor->exportToFile(request, [weak, index, run, base](const RVRenderResult& r) mutable {
            auto self = weak.lock();
            if (!self || self->m_run != run || self->canceled())
                return;
            if (!r.error.isEmpty() || r.cancelled()) {
                RV_LOG_WARNING(QStringLiteral("batch: item %1: %2").arg(index).arg(r.error));
                base.error = r.errorKind == RVRenderErrorKind::Failed && r.error.contains(QLatin1String("writ"), Qt::CaseInsensitive)
                                 ? makeError(RVBatchErrorSystem, r.error) : cannotOpen();
            }
            self->itemEnded(index, run, base);
        });
    });
}

void RVCorvaneBatchProcessingController::itemEnded(std::int64_t index, std::uint64_t run, Result result)
{
    if (m_run != run || !m_running)
        return;
    if (auto it = m_processors.find(index); it != m_processors.end()) {
        it->second->cancelProcessingQueue();
        m_processors.erase(it);
    }
    m_results[index] = std::move(result);
    commitReady();
    dispatchItems();
}

void RVCorvaneBatchProcessingController::commitReady()
{
    const std::uint64_t run = m_run;
    while (m_running && m_run == run && !canceled() && m_results.count(m_nextToCommit)) {
        const std::int64_t index = m_nextToCommit;
        Result r = m_results[index];
        m_results.erase(index);
        // Item order first: the items after the current one may be ready, but their turn comes
        // only after its end (and a Stop then).
        if (!r.error && !r.stagedPath.isEmpty()) {
            if (isInput(r.outputPath)) {
                r.error = makeError(RVBatchErrorOutputIsInput, QStringLiteral("\"%1\" is one of the images being processed and is not replaced.").arg(r.outputPath));
            } else if (std::rename(QFile::encodeName(r.stagedPath).constData(), QFile::encodeName(r.outputPath).constData()) != 0) {
                r.error = makeError(RVBatchErrorSystem, QStringLiteral("\"%1\" could not be written: %2").arg(r.outputPath, QString::fromLocal8Bit(std::strerror(errno))));
            }
        }
        if (!r.stagedPath.isEmpty())
            QFile::remove(r.stagedPath);
        bool stop = shouldStop() && m_stopBefore < 0;
        if (m_end)
            m_end(itemAt(index).urls, index, !r.error, r.error, &stop);
        if (!m_running || m_run != run || canceled())
            return;
        if (stop && m_stopBefore < 0)
            m_shouldStop = true;
        m_currentIndex = index + 1;
        m_nextToCommit = index + 1;
        if (shouldStop() && m_stopBefore < 0) {
            completeBatchProcessing();
            return;
        }
    }
    if (!m_running || m_run != run || canceled())
        return;
    const std::int64_t last = m_stopBefore >= 0 ? m_stopBefore : itemCount();
    if (m_nextToCommit >= last && m_processors.empty())
        completeBatchProcessing();
}

void RVCorvaneBatchProcessingController::releaseProcessors()
{
    for (auto& [index, processor] : m_processors) {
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
    m_running = false;
    RVVeskService::setThreadsPerRender(0);
    releaseProcessors();
    m_results.clear();
    m_staging.clear();   // removes the staging folders with anything left in them
    m_thumbnailFolder.reset();
    const bool finished = !canceled() && !shouldStop();
    RV_LOG_INFO(QStringLiteral("batch: run ended, finished %1").arg(finished ? "yes" : "no"));
    if (auto completion = m_completion)
        completion(finished);
}

void RVCorvaneBatchProcessingController::cancelProcessing()
{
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
        if (auto self = weak.lock(); self && self->m_run == run)
            self->completeBatchProcessing();
    });
}
