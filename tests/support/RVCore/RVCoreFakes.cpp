/*
 * Gives the engine doubles their default behaviour through ON_CALL, so a test needs to override
 * only what it cares about. In the processor, asynchronous calls become closures handed to
 * deliver(), which runs, queues or drops them by the answer mode set at the time of the call. The
 * closure learns how to answer only when it runs and builds its result then. answerPending() and
 * failPending() drain the queue. The parameter double is a clamped number without any engine
 * behind it.
 */
#include "RVCoreFakes.h"

#include "RVCore/RVImage.h"

#include <algorithm>

using ::testing::_;
using ::testing::Invoke;
using ::testing::Return;
using ::testing::ReturnPointee;
using ::testing::ReturnRef;

namespace rvtest {

ScriptedImageProcessor::ScriptedImageProcessor()
{
    // The picture's 64x48 is independent of the reported image size, 400x300 by default; both are
    // 4:3, so scaling one to the other keeps its shape.
    m_picture = QImage(64, 48, QImage::Format_RGB888);
    m_picture.fill(Qt::gray);

    // ReturnPointee reads the member at each call. Return(m_invalid) would freeze the value it had
    // during construction.
    ON_CALL(*this, isInvalid()).WillByDefault(ReturnPointee(&m_invalid));
    ON_CALL(*this, setInvalid(_)).WillByDefault([this](bool v) { m_invalid = v; });
    ON_CALL(*this, isLoaded()).WillByDefault(ReturnPointee(&m_loaded));
    ON_CALL(*this, imageSize()).WillByDefault(ReturnPointee(&m_imageSize));
    ON_CALL(*this, orientation()).WillByDefault(Return(1));
    ON_CALL(*this, notify()).WillByDefault(Return(true));
    ON_CALL(*this, showMask()).WillByDefault(ReturnPointee(&m_showMask));
    ON_CALL(*this, setShowMask(_)).WillByDefault([this](bool v) { m_showMask = v; });
    ON_CALL(*this, layers()).WillByDefault(ReturnPointee(&m_layers));
    ON_CALL(*this, initialLayer()).WillByDefault([this] { return m_layers.isEmpty() ? nullptr : m_layers.first(); });
    ON_CALL(*this, activeLayer()).WillByDefault(ReturnPointee(&m_active));
    ON_CALL(*this, setActiveLayer(_)).WillByDefault([this](const RVLayerPtr& l) { m_active = l; });
    ON_CALL(*this, editedLayer()).WillByDefault(ReturnPointee(&m_edited));
    ON_CALL(*this, setEditedLayer(_)).WillByDefault([this](const RVLayerPtr& l) { m_edited = l; });
    ON_CALL(*this, historyManager()).WillByDefault(ReturnPointee(&m_history));
    ON_CALL(*this, setHistoryManager(_)).WillByDefault([this](const RVHistoryManagerPtr& h) { m_history = h; });
    ON_CALL(*this, canAddNewFilters()).WillByDefault(ReturnPointee(&m_loaded));
    ON_CALL(*this, canAddNewLayers()).WillByDefault(ReturnPointee(&m_loaded));

    // Shared by both load overloads. The URLs are ignored and no file is read; only the answer
    // mode decides the outcome.
    auto load = [this](RVLoadCompletion completion) {
        deliver([this, completion](ScriptedAnswer how) {
            const bool ok = how == ScriptedAnswer::Immediately || how == ScriptedAnswer::Later;
            // Set before the completion runs, so code inside it already sees a loaded processor. A
            // failed load leaves the flag as it was.
            if (ok)
                m_loaded = true;
            if (completion)
                completion(ok, ok ? RVImage::make(m_picture) : nullptr,
                           ok ? QString() : (how == ScriptedAnswer::Failure ? QStringLiteral("failed") : QStringLiteral("cancelled")));
        });
    };
    ON_CALL(*this, loadImageFromURLs(_, _, _, _, _))
        .WillByDefault([load](const QList<QUrl>&, const QList<QUrl>&, bool, bool, RVLoadCompletion c) { load(std::move(c)); });
    ON_CALL(*this, loadImageFromURLs(_, _, _))
        .WillByDefault([load](const QList<QUrl>&, bool, RVLoadCompletion c) { load(std::move(c)); });

    // Captures rect and fit by value because the closure may run long after the call. The picture
    // is read when answering, so one set in between is the one rendered.
    auto render = [this](const QRectF& rect, const QSizeF& fit, RVRenderCompletion completion) {
        deliver([this, rect, fit, completion](ScriptedAnswer how) {
            if (completion)
                completion(renderResult(how, rect, fit));
        });
    };
    ON_CALL(*this, processImageRect(_, _, _, _, _))
        .WillByDefault([render](const QRectF& r, const QSizeF& f, bool, bool, RVRenderCompletion c) { render(r, f, std::move(c)); });
    ON_CALL(*this, processImageRect(_, _, _, _))
        .WillByDefault([render](const QRectF& r, const QSizeF& f, bool, RVRenderCompletion c) { render(r, f, std::move(c)); });
    ON_CALL(*this, processLowResImageRect(_, _, _))
        .WillByDefault([render](const QRectF& r, const QSizeF& f, RVRenderCompletion c) { render(r, f, std::move(c)); });
    // Fits the whole image into 1024x1024; the default 64x48 picture comes out as 1024x768.
    ON_CALL(*this, processLowResWithCompletionHandler(_)).WillByDefault([this, render](RVRenderCompletion c) {
        render(QRectF(QPointF(), m_imageSize), QSizeF(1024, 1024), std::move(c));
    });
    ON_CALL(*this, processFullSizeImage(_, _, _, _, _, _, _, _, _))
        .WillByDefault([this, render](const QString&, const QSizeF& size, int, bool, bool, bool, bool, bool, RVRenderCompletion c) {
            // An empty size must be replaced here: renderResult() would take it as the picture's
            // own size, 64x48 by default, and not the image size, 400x300.
            render(QRectF(QPointF(), m_imageSize), size.isEmpty() ? m_imageSize : size, std::move(c));
        });
    // An export answers like a render, without its picture.
    ON_CALL(*this, exportToFile(_, _)).WillByDefault([this, render](const RVExportFileRequest& request, RVRenderCompletion c) {
        // Size and error stay as the render reported them. An empty request size is passed on
        // unchanged, so the result then has the picture's own size.
        render(QRectF(QPointF(), m_imageSize), request.size, [c](RVRenderResult r) {
            r.image = nullptr;
            if (c)
                c(r);
        });
    });

    // The twin starts with a fresh script: it answers immediately, is valid and has no history,
    // whatever the source is set to. Failure and cancellation hand over a null copy.
    auto copy = [this](RVProcessorCompletion completion) {
        deliver([this, completion](ScriptedAnswer how) {
            std::shared_ptr<ScriptedImageProcessor> twin;
            if (how == ScriptedAnswer::Immediately || how == ScriptedAnswer::Later) {
                twin = std::make_shared<ScriptedImageProcessor>();
                twin->m_picture = m_picture;
                twin->m_imageSize = m_imageSize;
                twin->m_loaded = m_loaded;
                // Makes the first layer active and edited in the twin, even if the source has
                // another one selected.
                twin->setLayers(m_layers);
            }
            if (completion)
                completion(twin);
        });
    };
    ON_CALL(*this, obtainSyncronizedCopy(_)).WillByDefault(copy);
    ON_CALL(*this, obtainSyncronizedCopyForExport(_)).WillByDefault(copy);
    ON_CALL(*this, obtainCopyAndDisableShowMask(_, _)).WillByDefault([copy](bool, RVProcessorCompletion c) { copy(std::move(c)); });
    ON_CALL(*this, obtainMaskPreview(_, _, _))
        .WillByDefault([this](const RVLayerPtr&, const QSizeF& size, std::function<void(RVImagePtr)> completion) {
            deliver([size, completion](ScriptedAnswer how) {
                // A QImage without width or height is null, so each side is raised to at least 1:
                // a size of 0x20 gives a 1x20 mask.
                QImage mask(size.toSize().expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
                mask.fill(255);
                const bool ok = how == ScriptedAnswer::Immediately || how == ScriptedAnswer::Later;
                if (completion)
                    completion(ok ? RVImage::make(mask) : nullptr);
            });
        });
    ON_CALL(*this, obtainLuminosityMask(_)).WillByDefault([this](std::function<void(RVMaskBufferPtr)> completion) {
        deliver([this, completion](ScriptedAnswer how) {
            RVMaskBufferPtr mask;
            if (how == ScriptedAnswer::Immediately || how == ScriptedAnswer::Later)
                mask = vesk::makeMask(int(m_imageSize.width()), int(m_imageSize.height()), 128);
            if (completion)
                completion(mask);
        });
    });
    // The completion carries no status, so it runs for failure and cancellation as well; only
    // Never withholds it. The layer list is left unmerged.
    ON_CALL(*this, mergeLayersWithIndexes(_, _, _))
        .WillByDefault([this](const QList<int>&, int64_t, std::function<void()> completion) {
            deliver([completion](ScriptedAnswer) {
                if (completion)
                    completion();
            });
        });
}

// Writes the members directly and not through the mocked setters, so it does not count as a call
// against a test's expectations.
void ScriptedImageProcessor::setLayers(const RVLayerList& layers)
{
    m_layers = layers;
    m_active = layers.isEmpty() ? nullptr : layers.first();
    m_edited = m_active;
}

// Failure is checked before invalidity, so failPending() reports Failed even on an invalid
// processor. The requested rect is returned in all cases.
RVRenderResult ScriptedImageProcessor::renderResult(ScriptedAnswer how, const QRectF& rect, const QSizeF& fitSize) const
{
    RVRenderResult r;
    r.rect = rect;
    if (how == ScriptedAnswer::Failure) {
        r.error = r.info = QStringLiteral("failed");
        r.errorKind = RVRenderErrorKind::Failed;
        return r;
    }
    // An invalid processor cancels renders even in the Immediately mode. Loads and copies look
    // only at the answer they are given.
    if (how == ScriptedAnswer::AfterInvalidation || m_invalid) {
        r.error = r.info = QStringLiteral("cancelled");
        r.errorKind = RVRenderErrorKind::Cancelled;
        return r;
    }
    const QSize fit = fitSize.isEmpty() ? m_picture.size() : fitSize.toSize();
    r.image = RVImage::make(m_picture.scaled(fit, Qt::KeepAspectRatio));
    // The size after scaling, which can be smaller than the fit size on one side because the
    // aspect ratio is kept.
    r.size = r.image ? r.image->size() : QSizeF();
    return r;
}

void ScriptedImageProcessor::deliver(std::function<void(ScriptedAnswer how)> answer)
{
    switch (m_answer) {
    case ScriptedAnswer::Immediately:
    case ScriptedAnswer::Failure:
        // Counted before the answer runs, so a completion that reads answeredCount() finds itself
        // included.
        ++m_answered;
        answer(m_answer);
        break;
    case ScriptedAnswer::Later:
        m_pending.push_back(std::move(answer));
        break;
    case ScriptedAnswer::Never:
        break;
    case ScriptedAnswer::AfterInvalidation:
        // Set first, so the completion already sees the processor as invalid. It stays so for
        // later calls until setInvalid(false).
        m_invalid = true;
        ++m_answered;
        answer(m_answer);
        break;
    }
}

void ScriptedImageProcessor::answerPending()
{
    // The queue is tested anew each round: a request made by a completion in Later mode joins the
    // end and is answered in this same call. A completion that always asks again would keep the
    // loop going.
    while (!m_pending.empty()) {
        auto answer = std::move(m_pending.front());
        // Removed before it runs, so a completion may add requests or drain the queue itself
        // without being answered twice.
        m_pending.pop_front();
        ++m_answered;
        // Decided per entry: once one completion invalidates the processor, those still waiting
        // are answered as cancelled.
        answer(m_invalid ? ScriptedAnswer::AfterInvalidation : ScriptedAnswer::Later);
    }
}

void ScriptedImageProcessor::failPending()
{
    while (!m_pending.empty()) {
        auto answer = std::move(m_pending.front());
        m_pending.pop_front();
        ++m_answered;
        answer(ScriptedAnswer::Failure);
    }
}

// The default is taken as given, without clamping. min must not exceed max, or the clamp in
// setValue() is undefined.
FakeEffectParameter::FakeEffectParameter(QString identifier, double min, double max, double def)
    : current(def), m_identifier(std::move(identifier)), m_min(min), m_max(max), m_def(def)
{
    ON_CALL(*this, identifier()).WillByDefault(ReturnPointee(&m_identifier));
    ON_CALL(*this, name()).WillByDefault(ReturnPointee(&m_identifier));
    ON_CALL(*this, kind()).WillByDefault(Return(Kind::Scalar));
    ON_CALL(*this, value()).WillByDefault(ReturnPointee(&current));
    // With a range of 0 to 100, setting 150 stores 100. Tests that write current directly bypass
    // this.
    ON_CALL(*this, setValue(_)).WillByDefault([this](double v) { current = std::clamp(v, m_min, m_max); });
    ON_CALL(*this, minValue()).WillByDefault(Return(min));
    ON_CALL(*this, maxValue()).WillByDefault(Return(max));
    ON_CALL(*this, defaultValue()).WillByDefault(Return(def));
    ON_CALL(*this, visibleMin()).WillByDefault(Return(min));
    ON_CALL(*this, visibleMax()).WillByDefault(Return(max));
    ON_CALL(*this, visibleValue()).WillByDefault(ReturnPointee(&current));
    ON_CALL(*this, numberFormat()).WillByDefault(Return(QStringLiteral("%.0f")));
    ON_CALL(*this, numberMultiplier()).WillByDefault(Return(1.0));
    // Exact comparison suffices, since reset() copies the very same number and no arithmetic
    // touches it.
    ON_CALL(*this, isDefault()).WillByDefault([this] { return current == m_def; });
    ON_CALL(*this, reset()).WillByDefault([this] { current = m_def; });
    ON_CALL(*this, setInContinuousChange(_)).WillByDefault([this](bool c) { continuous = c; });
    ON_CALL(*this, isInContinuousChange()).WillByDefault(ReturnPointee(&continuous));
}

} // namespace rvtest
