// The layers panel's operations of the processor: image layers from files, duplicates, names, and
// merges into one layer.
#include "RVCore/RVImageProcessor.h"

#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVImage.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QThreadPool>

#include <algorithm>

namespace {
// Null for a null layer as well as for one of another type, so callers cover both with one check.
RVAdjustmentLayer* adjustment(const RVLayerPtr& layer) { return dynamic_cast<RVAdjustmentLayer*>(layer.get()); }

RVLayerImageError imageError(vesk::LayerImageError error)
{
    // Failed leaves the switch and shares the final return with any value outside the listed
    // cases, so the function returns an error even for a value it doesn't know.
    switch (error) {
    case vesk::LayerImageError::None: return RVLayerImageError::None;
    case vesk::LayerImageError::Unreadable: return RVLayerImageError::Unreadable;
    case vesk::LayerImageError::TooSmall: return RVLayerImageError::TooSmall;
    case vesk::LayerImageError::Failed: break;
    }
    return RVLayerImageError::Failed;
}

// Several changes of the stack as one history step.
class OneStep {
public:
    // The destructor ends what the constructor begins, so the step closes on any way out of the
    // scope. Without a history manager both do nothing.
    explicit OneStep(const RVHistoryManagerPtr& history) : m_history(history)
    {
        if (m_history)
            m_history->beginContinuousChange();
    }
    ~OneStep()
    {
        if (m_history)
            m_history->endContinuousChange();
    }
    // A copy would end the same continuous change twice for one begin.
    OneStep(const OneStep&) = delete;
    OneStep& operator=(const OneStep&) = delete;

private:
    RVHistoryManagerPtr m_history;
};
} // namespace

RVLayerPtr RVImageProcessor::createImageLayerAtIndex(int64_t index)
{
    return createLayerAtIndex(index);
}

// Checks run at once, the file is decoded on the thread pool, and the layer is touched back on the
// main scheduler. Each path answers exactly once and through the main scheduler, so the completion
// doesn't run inside this call, even for bad arguments.
void RVImageProcessor::setLayerImageFromURL(const RVLayerPtr& layer, const QUrl& url,
                                            std::function<void(bool ok, RVLayerImageError error)> completion)
{
    auto answer = [completion](bool ok, RVLayerImageError error) {
        if (completion)
            completion(ok, error);
    };
    const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
    if (!layer || !m_layers.contains(layer) || !m_source || path.isEmpty()) {
        // An empty path decides the error first: a web URL gives Unreadable even when the layer is
        // null too, while a local file with an unknown layer or no source gives Failed.
        const RVLayerImageError error = path.isEmpty() ? RVLayerImageError::Unreadable : RVLayerImageError::Failed;
        RVScheduler::main().async([answer, error] { answer(false, error); });
        return;
    }
    // The size is copied here so that the pool job doesn't reach into the processor. The same
    // numbers go to the decoder and later to setTexture.
    const int width = m_source->width();
    const int height = m_source->height();
    auto cancel = newCancelFlag();
    // Weak references, so a slow decode does not keep a closed processor or a dropped layer alive.
    std::weak_ptr<RVImageProcessor> weakSelf = weak_from_this();
    std::weak_ptr<RVLayerProtocol> weakLayer = layer;
    QThreadPool::globalInstance()->start([path, width, height, cancel, weakSelf, weakLayer, answer] {
        vesk::LayerImage image = vesk::layerImageFromFile(path, width, height, cancel);
        RVScheduler::main().async([image, weakSelf, weakLayer, answer, width, height] {
            auto self = weakSelf.lock();
            auto target = weakLayer.lock();
            // Decoding errors are reported before the layer is looked at, so the caller learns the
            // file's own problem even if the layer has gone meanwhile.
            if (!image.texture) {
                RV_LOG_ERROR(QStringLiteral("!vesk::layerImageFromFile: %1").arg(image.message));
                answer(false, imageError(image.error));
                return;
            }
            auto* a = adjustment(target);
            // An expired layer gives a null `a`. A layer may also outlive its removal from the
            // stack through other owners, hence the separate look into m_layers.
            if (!self || !a || !self->m_layers.contains(target)) {
                answer(false, RVLayerImageError::Failed);
                return;
            }
            if (!a->setTexture(image.texture, QSize(width, height))) {
                answer(false, RVLayerImageError::Failed);
                return;
            }
            answer(true, RVLayerImageError::None);
        });
    });
}

void RVImageProcessor::obtainLayerThumbnail(const RVLayerPtr& layer, const QSizeF& size,
                                            std::function<void(RVImagePtr image)> completion)
{
    auto answer = [completion](RVImagePtr image) {
        if (completion)
            completion(std::move(image));
    };
    // Shared ownership keeps the pixels alive for the pool job, whatever happens to the layer in
    // the meantime.
    std::shared_ptr<const vesk::Source> pixels;
    if (layer && layer == initialLayer())
        pixels = m_source;
    else if (auto* a = adjustment(layer); a && m_layers.contains(layer))
        pixels = a->content();
    const QSize fit = size.toSize();
    // toSize rounds, so a request of 0.4×50 becomes 0×50 and is answered with null, as is a layer
    // without pixels of its own.
    if (!pixels || fit.isEmpty()) {
        RVScheduler::main().async([answer] { answer(nullptr); });
        return;
    }
    QThreadPool::globalInstance()->start([pixels, fit, answer] {
        // The empty stack renders the layer's bare pixels, with no adjustment from this or other
        // layers.
        vesk::RenderRequest request;
        request.fitSize = fit;
        request.lowResolution = true;
        auto picture = vesk::render(*pixels, vesk::Stack{}, request);
        RVImagePtr image = picture ? RVImage::make(vesk::toQImage(*picture.value)) : nullptr;
        RVScheduler::main().async([answer, image] { answer(image); });
    });
}

bool RVImageProcessor::canRemoveLayer(const RVLayerPtr& layer) const
{
    // indexOf gives -1 for a layer outside the stack, so the one comparison refuses both strangers
    // and index 0.
    return layer && m_layers.indexOf(layer) > 0;   // the initial layer stays
}

bool RVImageProcessor::canDuplicateLayer(const RVLayerPtr& layer) const
{
    // The initial layer's picture is the source itself, which a layer cannot hold twice.
    return canAddNewLayers() && layer && m_layers.indexOf(layer) > 0 && adjustment(layer);
}

RVLayerPtr RVImageProcessor::duplicateLayer(const RVLayerPtr& layer)
{
    if (!canDuplicateLayer(layer))
        return nullptr;
    auto copy = adjustment(layer)->duplicate();
    // With "copy" as the localized word, "Sky" becomes "Sky copy", and a second duplicate becomes
    // "Sky copy 2".
    copy->setName(incrementedLayerName(layer->name() + QLatin1Char(' ')
                                       + RVSLocalization::localizedStringForKey(QStringLiteral("copy")), 2));
    OneStep step(m_history);
    // Directly above the original: a layer at index 2 gets its copy at 3.
    insertLayer(copy, m_layers.indexOf(layer) + 1);
    setActiveLayer(copy);
    return copy;
}

QString RVImageProcessor::incrementedLayerName(const QString& name, int64_t startIndex) const
{
    auto taken = [this](const QString& candidate) {
        return std::any_of(m_layers.begin(), m_layers.end(), [&](const RVLayerPtr& l) { return l->name() == candidate; });
    };
    if (!taken(name))
        return name;
    // A start below 1 is raised to 1. The stack is finite, so some number is free and the loop
    // ends.
    for (int64_t i = std::max<int64_t>(startIndex, 1);; ++i) {
        const QString candidate = name + QLatin1Char(' ') + QString::number(i);
        if (!taken(candidate))
            return candidate;
    }
}

void RVImageProcessor::mergeIntoOneLayer(const QList<int>& indexes, int64_t leaveState, std::function<void()> completion)
{
    auto done = [completion] {
        if (completion)
            completion();
    };
    QList<int> merged;
    for (int index : indexes) {
        // The range test must come before m_layers is indexed below. A repeated index would
        // otherwise count twice towards the layers needed.
        if (index < 0 || index >= m_layers.size() || merged.contains(index))
            continue;
        const RVLayerPtr& layer = m_layers[index];
        // Disabled and hidden layers are dropped in this state alone; the other states take them
        // as given.
        if (leaveState == RVMergeLeaveStateVisible && (!layer->isEnabled() || layer->hidden()))
            continue;
        merged << index;
    }
    // Later code relies on ascending order: last() is the topmost layer and first() the lowest.
    std::sort(merged.begin(), merged.end());
    // Merging needs two layers; a stamp copies what one or more show.
    const int needed = leaveState == RVMergeLeaveStateStamped ? 1 : 2;
    if (merged.size() < needed || !m_source) {
        RVScheduler::main().async(done);
        return;
    }
    const vesk::Stack full = engineStack();
    vesk::Stack upTo;
    // Cuts the stack just above the topmost merged layer: indexes 3 and 1 of five layers keep the
    // first four. The minimum guards against an engine stack shorter than the layer list.
    upTo.layers.assign(full.layers.begin(), full.layers.begin() + std::min<qsizetype>(merged.last() + 1, full.layers.size()));
    // The layers themselves travel with the job, since their indexes may shift before it returns.
    RVLayerList layers;
    for (int index : merged)
        layers << m_layers[index];

    auto source = m_source;
    auto cancel = newCancelFlag();
    std::weak_ptr<RVImageProcessor> weakSelf = weak_from_this();
    QThreadPool::globalInstance()->start([source, upTo, cancel, weakSelf, layers, leaveState, done] {
        auto baked = vesk::rasterize(*source, upTo, cancel);
        RVScheduler::main().async([baked, weakSelf, layers, leaveState, done] {
            auto self = weakSelf.lock();
            if (!baked)
                RV_LOG_ERROR(QStringLiteral("!vesk::rasterize: %1").arg(baked.error));
            if (self && baked) {
                // One missing layer abandons the whole merge. The check comes before OneStep, so
                // no history step is opened for it.
                for (const RVLayerPtr& l : layers)
                    if (!self->m_layers.contains(l)) {   // the stack changed meanwhile
                        done();
                        return;
                    }
                OneStep step(self->m_history);
                if (leaveState == RVMergeLeaveStateStamped) {
                    // The position is looked up again now, as layers may have moved during the
                    // bake.
                    const int above = int(self->m_layers.indexOf(layers.last())) + 1;
                    auto stamped = RVAdjustmentLayer::make(
                        RVAdjustmentLayerCatalog::kImageLayerIdentifier,
                        self->incrementedLayerName(RVSLocalization::localizedStringForKey(QStringLiteral("Stamped Layer")), 2),
                        false, {});
                    stamped->rasterizeWithContent(*baked.value);
                    self->insertLayer(stamped, above);
                    self->setActiveLayer(stamped);
                } else {
                    // The lowest layer takes the composite as it stood; the others go.
                    const RVLayerPtr target = layers.first();
                    auto* a = adjustment(target);
                    // The composite already contains the effect of amount, blend mode and mask, so
                    // these are reset; an old amount of 0.5 would otherwise be applied a second
                    // time.
                    a->rasterizeWithContent(*baked.value);
                    a->setAmount(1);
                    a->setBlendMode(RVBlendModeType::Normal);
                    a->setEnabled(true);
                    a->mask()->clear();
                    // Stops at 1 because layer 0 of this list is the target: of three layers, the
                    // third and then the second are removed.
                    for (qsizetype i = layers.size() - 1; i >= 1; --i)
                        self->removeLayer(layers[i]);
                    self->setActiveLayer(target);
                }
            }
            // Reached after a failed bake too. OneStep has gone out of scope by now, so the
            // completion finds the history step closed.
            done();
        });
    });
}
