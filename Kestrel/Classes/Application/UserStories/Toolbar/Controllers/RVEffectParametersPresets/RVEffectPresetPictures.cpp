/*
 * Renders a thumbnail for each preset of an effect on a private copy of its processor. The copy
 * has its own layer and effect objects, so request notes the effect's position as a path of
 * indexes and looks it up again in the copy. renderNext then applies one preset, renders, delivers
 * and calls itself for the next. The Job is shared by all these callbacks, and its cancelled flag
 * is how a dropped request stops them.
 */
#include "Controllers/RVEffectParametersPresets/RVEffectPresetPictures.h"

#include "RVCore/Protocols/RVEffectPresetProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"

#include <QList>

// The callbacks hold this by shared pointer and not the requester, so it outlives cancel() and the
// requester for as long as a render still refers to it.
struct RVEffectPresetPictures::Job {
    bool cancelled = false;
    QSize size;
    Delivery delivery;
    RVImageProcessorPtr copy;
    RVImageEffectPtr effect;   // the copy's effect
};

namespace {
// Where `effect` sits in `processor`: the top-level layer's index, then one index per sublayer
// level down to the effect's layer, then the effect's index in that layer. Empty when detached.
QList<int> pathOf(const RVImageEffectPtr& effect, RVImageProcessorProtocol& processor)
{
    // Built from the inside out by prepending. Effect 2 in sublayer 1 of top-level layer 0 goes
    // from {2} to {1, 2} to {0, 1, 2}.
    QList<int> path;
    RVLayerProtocol* layer = effect ? effect->parent() : nullptr;
    if (!layer)
        return {};
    const auto effects = layer->effects();
    for (int i = 0; i < effects.size(); ++i)
        if (effects[i] == effect)
            path.prepend(i);
    if (path.isEmpty())
        return {};
    while (RVLayerProtocol* super = layer->superlayer()) {
        const RVLayerList siblings = super->subLayers();
        int at = -1;
        for (int i = 0; i < siblings.size(); ++i)
            if (siblings[i].get() == layer)
                at = i;
        // A layer that its parent does not list among its sublayers can't be found by index, so
        // there is no path.
        if (at < 0)
            return {};
        path.prepend(at);
        layer = super;
    }
    const RVLayerList top = processor.layers();
    for (int i = 0; i < top.size(); ++i)
        if (top[i].get() == layer) {
            path.prepend(i);
            return path;
        }
    return {};
}

RVImageEffectPtr effectAt(const QList<int>& path, RVImageProcessorProtocol& processor)
{
    // A usable path has at least one layer index and the effect index. For {0, 1, 2} the loop
    // takes layer 0, then its sublayer 1, and the last entry picks effect 2. Each index is
    // checked, as the copy need not match the path.
    if (path.size() < 2)
        return nullptr;
    RVLayerList level = processor.layers();
    RVLayerPtr layer;
    for (int i = 0; i + 1 < path.size(); ++i) {
        if (path[i] < 0 || path[i] >= level.size())
            return nullptr;
        layer = level[path[i]];
        level = layer->subLayers();
    }
    const auto effects = layer->effects();
    return path.last() >= 0 && path.last() < effects.size() ? effects[path.last()] : nullptr;
}

void renderNext(const std::shared_ptr<RVEffectPresetPictures::Job>& job, int index);
} // namespace

RVEffectPresetPictures::~RVEffectPresetPictures()
{
    cancel();
}

void RVEffectPresetPictures::cancel()
{
    if (!m_job)
        return;
    // The flag is set before the queue is cancelled, so a callback that this sets off already sees
    // it and starts nothing new.
    m_job->cancelled = true;
    if (m_job->copy)
        m_job->copy->cancelProcessingQueue();
    m_job.reset();
}

void RVEffectPresetPictures::request(const RVImageEffectPtr& effect, QSize size, Delivery delivery)
{
    // Comes before the checks, so a request that can't be met still ends the earlier one.
    cancel();
    RVLayerProtocol* layer = effect ? effect->parent() : nullptr;
    RVImageProcessorProtocol* processor = layer ? layer->processor() : nullptr;
    if (!processor || !processor->isLoaded() || effect->presets().isEmpty() || size.isEmpty())
        return;
    const QList<int> path = pathOf(effect, *processor);
    if (path.isEmpty())
        return;
    auto job = std::make_shared<Job>();
    job->size = size;
    job->delivery = std::move(delivery);
    m_job = job;
    processor->obtainCopyAndDisableShowMask(true, [job, path](RVImageProcessorPtr copy) {
        if (job->cancelled || !copy)
            return;
        // The copy is silenced before any preset touches it: no notifications and no history
        // entries from the renders.
        copy->setNotify(false);
        if (const auto history = copy->historyManager())
            history->setDisableHistoryRegistration(true);
        copy->setLowResMode(true);
        job->copy = copy;
        job->effect = effectAt(path, *copy);
        if (!job->effect) {
            RV_LOG_WARNING(QStringLiteral("preset pictures: the effect is not in the processor's copy"));
            return;
        }
        renderNext(job, 0);
    });
}

namespace {
void renderNext(const std::shared_ptr<RVEffectPresetPictures::Job>& job, int index)
{
    if (job->cancelled)
        return;
    const auto presets = job->effect->presets();
    if (index >= presets.size()) {
        job->copy.reset();   // done: the copy goes
        return;
    }
    // All presets are applied to the same effect of the copy, so the next one has to wait until
    // this picture is rendered.
    job->effect->activatePreset(presets[index]);
    const QSizeF canvas = job->copy->canvasSize();
    if (canvas.isEmpty())
        return;
    // The picture's middle at the swatch's shape, as a thumbnail crops.
    const double scale = std::min(canvas.width() / job->size.width(), canvas.height() / job->size.height());
    const QSizeF part(job->size.width() * scale, job->size.height() * scale);
    const QRectF rect(QPointF((canvas.width() - part.width()) / 2, (canvas.height() - part.height()) / 2), part);
    job->copy->processImageRect(rect, QSizeF(job->size), true, [job, index](const RVRenderResult& result) {
        RVScheduler::main().async([job, index, result] {
            // Checked again on the main thread, since the request may have been cancelled while
            // the render ran or this call was queued.
            if (job->cancelled)
                return;
            if (result.image)
                job->delivery(index, result.image->CGImage());
            else
                RV_LOG_WARNING(QStringLiteral("preset pictures: preset %1 did not render: %2").arg(index).arg(result.error));
            renderNext(job, index + 1);
        });
    });
}
} // namespace
