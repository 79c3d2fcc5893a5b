/*
 * Answers export requests from a kept image where it can, and otherwise drives the image engine. A
 * request passes through generateImageForExport, then render when nothing kept fits, then finish
 * and didEndExportHandler, which hands over the result. Change notifications from the document's
 * processor discard the kept image and advance a generation counter, so that a render overtaken by
 * an edit is delivered but not kept. Asynchronous steps hold a weak reference to a shared flag and
 * test it before they touch the service.
 */
#include "Application/Document/Export/RVExportService.h"

#include "Application/Document/Model/RVDocument.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImage.h"
#include "RVCore/RVImageUtils.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <utility>

RVExportService::RVExportService(std::weak_ptr<RVDocument> mainModel) : m_mainModel(std::move(mainModel)) {}

// Dropping the flag is what turns callbacks still held elsewhere into no-ops; they would otherwise
// use a destroyed object. A progress request still open is ended here, since no later step would
// do it.
RVExportService::~RVExportService()
{
    *m_alive = false;
    if (m_progressRequest)
        RVProgress::endProgress(m_progressRequest, false);
}

void RVExportService::setNewSize(QSizeF size)
{
    if (size != m_newSize) {
        m_newSize = size;
        dropExportImage();
    }
}

void RVExportService::setSharpenLevel(std::uint64_t level)
{
    if (level != m_sharpenLevel) {
        m_sharpenLevel = level;
        dropExportImage();
    }
}

void RVExportService::dropExportImage()
{
    m_exportImage.reset();
    m_keptFrom = nullptr;
}

// The counter advances even when no image is kept, because a render may be under way whose result
// must not be stored.
void RVExportService::imageProcessorStateDidChange()
{
    ++m_generation;
    dropExportImage();
}

void RVExportService::observe(const RVImageProcessorPtr& processor)
{
    // Called on each request, so an unchanged processor keeps its registrations. A null processor
    // leaves the former ones in place.
    if (!processor || processor.get() == m_observed)
        return;
    m_observers.clear();
    m_observed = processor.get();
    // What the processor renders changes with its layers and parameters, its crop and its turn.
    auto& center = RVNotificationCenter::defaultCenter();
    const auto changed = [alive = std::weak_ptr<bool>(m_alive), this](const RVNotification&) {
        if (alive.lock())
            imageProcessorStateDidChange();
    };
    for (const QString& name : {kRVImageProcessorStateDidChange, kRVImageProcessorCropDescriptionDidChange,
                                kRVImageProcessorImageOrientationDidChange})
        m_observers.push_back(center.observe(name, processor.get(), changed));
}

void RVExportService::generateImageForExport(Callback callback, QSizeF newSize, std::int64_t colorSpace, std::uint64_t depth)
{
    generateImageForExport(std::move(callback), newSize, colorSpace, depth, 0, false, nullptr);
}

// Works on the document's own processor for observing and for judging the kept image, even when
// the caller hands in another one to render with.
void RVExportService::generateImageForExport(Callback callback, QSizeF newSize, std::int64_t colorSpace, std::uint64_t depth,
                                             std::uint64_t sharpenLevel, bool silent, const RVImageProcessorPtr& processor)
{
    const auto document = m_mainModel.lock();
    const RVImageProcessorPtr own = document ? document->imageProcessor() : nullptr;
    observe(own);
    // Both setters drop the kept image if their value differs, so the checks further down need to
    // compare only depth, colour space and source processor.
    setSharpenLevel(sharpenLevel);
    setNewSize(newSize);
    m_processCallback = std::move(callback);
    // A request already open is reused, so overlapping calls show one progress display and not
    // several.
    if (!silent && document && !m_progressRequest) {
        m_progressWindow = document->applicationState() ? document->applicationState()->currentWindow() : nullptr;
        m_progressRequest = RVProgress::beginProgressForWindow(m_progressWindow, RVSLocalization::localizedStringForKey(QStringLiteral("Processing...")));
    }
    // The former values describe the kept image and have to be read before the members are
    // overwritten below.
    const std::uint64_t heldDepth = m_depth;
    const std::int64_t heldSpace = m_colorSpace;
    // The depth and code asked for are what the next image will have, rendered or converted.
    m_depth = depth;
    m_colorSpace = colorSpace;
    // An image made from a processor the document has since replaced must not answer for the new
    // one.
    if (m_exportImage && m_keptFrom != own.get())
        dropExportImage();
    if (m_exportImage && heldSpace == colorSpace && heldDepth == depth) {
        RV_LOG_INFO(QStringLiteral("export renderer: kept image reused"));
        m_delivered = m_exportImage;
        finish(silent);
        return;
    }
    // Works in one direction only: 16 bits held and 8 asked is converted, while 8 held and 16
    // asked renders anew. The converted image replaces the 16-bit one, so a later request for 16
    // bits renders again.
    if (m_exportImage && heldSpace == colorSpace && heldDepth == 16 && depth == 8) {
        // Fewer bits lose nothing the kept image holds.
        RV_LOG_INFO(QStringLiteral("export renderer: kept image converted to 8 bits"));
        const QString name = RVImageUtils::colorSpaceNameForCode(colorSpace);
        m_exportImage = RVImage::make(RVImageUtils::cgImageFromCGImage(m_exportImage->CGImage(), QSizeF(), name, 8),
                                      m_exportImage->iccProfile());
        m_delivered = m_exportImage;
        finish(silent);
        return;
    }
    dropExportImage();
    if (processor) {
        render(processor, depth, colorSpace, silent);
        return;
    }
    // Without a document or processor the callback still runs, with no image and an empty reason.
    if (!own) {
        m_delivered.reset();
        finish(silent);
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // The copy may arrive after the service is gone, hence the flag is tested first. Export mode
    // is set on this copy alone; a processor handed in by the caller is used as it was set up.
    own->obtainSyncronizedCopyForExport([this, alive, depth, colorSpace, silent](RVImageProcessorPtr copy) {
        if (!alive.lock())
            return;
        if (!copy) {
            m_delivered.reset();
            finish(silent);
            return;
        }
        copy->setExportMode(true);
        render(copy, depth, colorSpace, silent);
    });
}

// Starts the engine and returns; the result is taken up in the lambda. Any depth above 8 is
// rendered with 16 bits.
void RVExportService::render(const RVImageProcessorPtr& processor, std::uint64_t depth, std::int64_t colorSpace, bool silent)
{
    m_exportProcessor = processor;
    const auto document = m_mainModel.lock();
    const RVImageProcessorPtr own = document ? document->imageProcessor() : nullptr;
    // Taken before the render starts. If it is 4 here and an edit raises the member to 5
    // meanwhile, the result is delivered but not kept.
    const std::uint64_t generation = m_generation;
    const void* from = own.get();
    RV_LOG_INFO(QStringLiteral("export renderer: rendering %1×%2, %3 bits, colour space %4")
                    .arg(m_newSize.width())
                    .arg(m_newSize.height())
                    .arg(depth)
                    .arg(colorSpace));
    const std::weak_ptr<bool> alive = m_alive;
    // The engine turns the picture upright and enlarges it when more than the image is asked.
    processor->processFullSizeImage(RVImageUtils::colorSpaceNameForCode(colorSpace), m_newSize, depth > 8 ? 16 : 8, true, true,
                                    true, true, true, [this, alive, processor, generation, from, silent](const RVRenderResult& result) {
                                        if (!alive.lock())
                                            return;
                                        if (!result.image)
                                            RV_LOG_ERROR(QStringLiteral("export renderer: no image: %1").arg(result.error));
                                        m_delivered = result.image;
                                        m_deliveredError = result.image ? QString() : result.error;
                                        // An edit made while it rendered: the image no longer shows it.
                                        if (result.image && generation == m_generation) {
                                            m_exportImage = result.image;
                                            m_keptFrom = from;
                                        }
                                        // The result goes out before the processor's memory is
                                        // cleared. The callback may start another render in here,
                                        // so the member is reset only if it still names this
                                        // processor.
                                        finish(silent);
                                        processor->clearMemory();
                                        if (m_exportProcessor == processor)
                                            m_exportProcessor.reset();
                                    });
}

// Silent requests, and those without open progress, deliver at once. Otherwise delivery waits for
// the window's end-of-progress notification, or follows directly when there is no window.
void RVExportService::finish(bool silent)
{
    if (silent || !m_progressRequest) {
        didEndExportHandler();
        return;
    }
    // The request ends once the sheet has gone.
    const RVProgressRequestID request = m_progressRequest;
    // Zeroed before the request is ended, so that an export started from the callback opens its
    // own progress and the destructor does not end this one again.
    m_progressRequest = 0;
    const std::weak_ptr<bool> alive = m_alive;
    if (m_progressWindow) {
        // Registered before endProgress is called, so the notification cannot be missed if it is
        // posted during that call.
        m_progressObserver = RVNotificationCenter::defaultCenter().observe(
            kRVProgressEndProgressForWindow, m_progressWindow.data(), [this, alive](const RVNotification&) {
                if (alive.lock())
                    didEndExportHandler();
            });
        RVProgress::endProgress(request);
    } else {
        RVProgress::endProgress(request);
        didEndExportHandler();
    }
}

// Callback, image and reason are moved out of the members first, which leaves the service free for
// a new request made from inside the callback.
void RVExportService::didEndExportHandler()
{
    m_progressObserver.reset();
    Callback callback = std::move(m_processCallback);
    m_processCallback = nullptr;
    RVImagePtr image = std::move(m_delivered);
    m_delivered.reset();
    const QString error = std::exchange(m_deliveredError, QString());
    if (callback)
        callback(image, image ? QString() : error);
}
