/*
 * Backs one filter row with the state and commands of a single layer, and reaches the image
 * processor and app state through a main model it holds only weakly. Changing the layer or the
 * main model rebuilds the subscriptions and then tells the observers. Incoming notifications of
 * the layer, its mask, the processor and the app state are translated into observer selectors,
 * while the commands act on the layer or the processor. Any of these objects may be absent, so the
 * queries have an answer for that case and the commands return early when something they need is
 * missing.
 */
#include "Models/RVFilterModel.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Controllers/RVMainModelProtocol.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Services/RVActiveFilterModel.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Settings/RVFilterSettingsProtocol.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVDodgeBurnDispatchGroup.h"
#include "RVFoundation/RVScheduler.h"

namespace {

const QString kDevelopIdentifier = QStringLiteral("DevelopAdjustmentLayer");
const QString kDodgeBurnIdentifier = QStringLiteral("DodgeBurnAdjustmentLayer");
const RVModeList kMaskModes{RVModeBrush, RVModeGradient, RVModeRadial};

// `layer` or one of its sublayers, at any depth.
bool belongsTo(const RVLayerPtr& candidate, const RVLayerPtr& layer)
{
    // Null on either side is no match, so a processor without an edited layer never looks as if it
    // were editing this one.
    if (!candidate || !layer)
        return false;
    if (candidate == layer)
        return true;
    for (const RVLayerPtr& sub : layer->subLayers())
        if (belongsTo(candidate, sub))
            return true;
    return false;
}

// The parameter values, enabled flag and blend mode of `source` on `target`, effect by effect.
void copyParamsFromLayer(const RVLayerPtr& target, const RVLayerPtr& source)
{
    // Only the layer's own settings and effects are copied here; its sublayers and mask are not
    // visited.
    target->setEnabled(source->isEnabled());
    target->setBlendMode(source->blendMode());
    target->setAmount(source->amount());
    for (const RVImageEffectPtr& effect : source->effects()) {
        // Effects pair up by identifier, not by position, so the two lists may differ in order or
        // length; an effect the target lacks is skipped, as is a parameter below.
        const RVImageEffectPtr copy = target->effectWithIdentifier(effect->identifier());
        if (!copy)
            continue;
        copy->setEnabled(effect->isEnabled());
        for (const RVEffectParameterPtr& parameter : effect->parameters()) {
            const RVEffectParameterPtr into = copy->parameterWithIdentifier(parameter->identifier());
            if (!into)
                continue;
            into->setValue(parameter->value());
            // An empty list or text on the source leaves what the target already holds, instead of
            // overwriting it with nothing.
            if (!parameter->listValue().isEmpty())
                into->setListValue(parameter->listValue());
            if (!parameter->textValue().isEmpty())
                into->setTextValue(parameter->textValue());
            if (parameter->optionalDataType() != kRVOptionalDataTypeNone)
                into->setOptionalData(parameter->optionalData(), parameter->optionalDataType());
        }
    }
}

} // namespace

RVFilterModel::~RVFilterModel() = default;

RVImageProcessorPtr RVFilterModel::imageProcessor() const
{
    const auto doc = m_mainModel.lock();
    return doc ? doc->imageProcessor() : nullptr;
}

std::shared_ptr<RVAppStateProtocol> RVFilterModel::appState() const
{
    const auto doc = m_mainModel.lock();
    return doc ? doc->appState() : nullptr;
}

void RVFilterModel::setLayer(const RVLayerPtr& layer)
{
    // Setting the same layer again is a no-op. A null layer is accepted: the layer's subscriptions
    // go, while those of the processor and app state are made anew.
    if (layer == m_layer)
        return;
    m_layer = layer;
    configNotifications();
    notifyAboutChanges();
}

void RVFilterModel::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // The raw pointer remembers which model was set even after it has died. Without it, passing
    // null after that would equal the expired weak reference and return early, leaving the
    // subscriptions of the dead model. The lock in turn tells a new model that reuses the old
    // address from the old one.
    if (model.get() == m_mainModelIdentity && model == m_mainModel.lock())
        return;
    m_mainModel = model;
    m_mainModelIdentity = model.get();
    configNotifications();
    notifyAboutChanges();
}

void RVFilterModel::observe(const QString& name, const void* sender, std::function<void(const RVNotification&)> block)
{
    // Each registration is kept in m_observations, so the next configNotifications can drop it;
    // the blocks capture this and must not outlive the model.
    m_observations.push_back(RVNotificationCenter::defaultCenter().observe(name, sender, std::move(block)));
}

void RVFilterModel::configNotifications()
{
    // Starting from an empty list keeps repeated calls from piling up subscriptions, which would
    // tell observers twice or pass on events of a former layer.
    m_observations.clear();
    if (m_layer) {
        const void* layer = m_layer.get();
        observe(kRVLayerEffectDidChanged, layer, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelDidChangeEffect);
        });
        observe(kRVImageLayerEnableStateDidChange, layer, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelDidChangeEnableState);
        });
        observe(kRVImageLayerBlendModeDidChange, layer, [this](const RVNotification&) { notifyAboutChanges(); });
        observe(RVLayerDidChangeSublayersNotification, layer, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelHeaderObserving::filterModelEffectListDidChange);
        });
        observe(kRVLayerDidChangeNameNotification, layer, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelHeaderObserving::filterModelNameDidChange);
        });
        observe(kRVLayerDidUpdateStateNotification, layer, [this](const RVNotification&) { notifyAboutChanges(); });
        if (const RVMaskPtr mask = m_layer->mask())
            observe(kRVLayerMaskDidChangeNotification, mask.get(), [this](const RVNotification&) {
                notifyObserversWithSelector(&RVFilterModelHeaderObserving::filterModelMaskNeedsScheduleUpdate);
                notifyObserversWithSelector(&RVFilterModelHeaderObserving::filterModelNeedsUpdateMaskVisibility);
            });
    }
    if (const RVImageProcessorPtr processor = imageProcessor()) {
        const void* sender = processor.get();
        observe(kRVImageProcessorEditedLayerDidChange, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelHeaderObserving::filterModelNeedsUpdateMaskVisibility);
            notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelUpdateBorder);
            notifyAboutChanges();
        });
        for (const QString& name : {kRVImageProcessorCropDescriptionDidChange, kRVImageProcessorImageOrientationDidChange})
            observe(name, sender, [this](const RVNotification&) {
                notifyObserversWithSelector(&RVFilterModelHeaderObserving::filterModelMaskNeedsUpdate);
            });
        // A reset runs with the processor's notifications off; its redisplay tells the row.
        observe(kRVImageProcessorDidUpdate, sender, [this](const RVNotification&) {
            if (m_layer)
                notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelDidChangeEffect);
        });
    }
    if (const auto state = appState()) {
        const void* sender = state.get();
        observe(kRVCollapseAllFiltersNotification, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelCollapseAllFilters);
        });
        observe(kRVExpandAllFiltersNotification, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelExpandAllFilters);
        });
        observe(kRVSingleViewModeNotification, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelSingleViewMode);
        });
        observe(kRVTransitStartNotification, sender, [this](const RVNotification&) {
            if (isToModeBrush())
                notifyAboutChanges();
        });
        observe(kRVTransitEndNotification, sender, [this](const RVNotification&) {
            const RVImageProcessorPtr processor = imageProcessor();
            // Leaving the mask modes ends mask editing, but only the model whose layer is being
            // edited clears it, so rows of other layers don't interfere. It is done before the
            // border update, which then sees the layer as no longer selected.
            if (!isToModeBrush() && processor && m_layer && processor->editedLayer() == m_layer)
                processor->setEditedLayer(nullptr);
            notifyObserversWithSelector(&RVFilterModelCommonObserving::filterModelUpdateBorder);
        });
    }
}

QString RVFilterModel::filterName() const { return m_layer ? m_layer->name() : QString(); }
bool RVFilterModel::layerEnabled() const { return m_layer && m_layer->isEnabled(); }
bool RVFilterModel::hasChanges() const { return m_layer && m_layer->hasChanges(); }
bool RVFilterModel::hasMask() const { return m_layer && m_layer->hasMask(); }

bool RVFilterModel::maskIsEmpty() const
{
    const RVMaskPtr mask = m_layer ? m_layer->mask() : nullptr;
    return !mask || mask->isEmpty();
}

QString RVFilterModel::blendName() const
{
    return m_layer ? RVBlendMode::nameForBlendMode(m_layer->blendMode()) : QString();
}

bool RVFilterModel::blendModeModified() const { return m_layer && m_layer->blendMode() != RVBlendModeType::Normal; }

bool RVFilterModel::isSingleViewMode() const
{
    const auto state = appState();
    return state && state->isSingleViewMode();
}

bool RVFilterModel::isCurrentModeMask() const
{
    const auto state = appState();
    return state && state->isCurrentMode(kMaskModes);
}

bool RVFilterModel::isToModeBrush() const
{
    const auto state = appState();
    return state && state->isToMode(kMaskModes);
}

bool RVFilterModel::isSelected() const
{
    const RVImageProcessorPtr processor = imageProcessor();
    // The m_layer test matters: with no layer here and none edited, the comparison of two nulls
    // would report a selection.
    return m_layer && processor && processor->editedLayer() == m_layer;
}

bool RVFilterModel::effectInBrushMode() const
{
    return isSelected() && (isCurrentModeMask() || isToModeBrush());
}

bool RVFilterModel::isDevelopFilter() const
{
    const RVImageProcessorPtr processor = imageProcessor();
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    return m_layer && active && active->developLayer() == m_layer;
}

bool RVFilterModel::isDodgeBurnEffectLayer() const { return m_layer && m_layer->identifier() == kDodgeBurnIdentifier; }

bool RVFilterModel::isControlActivated() const
{
    if (!m_layer)
        return false;
    if (isSelected())
        return true;
    const auto state = appState();
    if (!state
        || !state->isCurrentMode({RVModeVingette, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient, RVModePipette,
                                  RVModeSunLightRays}))
        return false;
    // The current mode admits the check, while the target mode chooses how the layer is found; the
    // two can differ during a transition.
    const std::uint64_t to = state->toMode();
    if (to == RVModeBiColor || to == RVModeAdjGradient) {
        const RVImageEffectPtr effect = state->activeFilterModel()->topBottomEffect();
        return effect && effect->parent() == m_layer.get();
    }
    const auto settings = state->currentModeFilterSettings();
    const RVLayerPtr tuned = settings ? settings->layer() : nullptr;
    if (!tuned)
        return false;
    // In this mode the settings' layer is expected one level below the filter's, so its superlayer
    // is compared: settings on sublayer B of filter layer A activate A's control, not one for B.
    if (to == RVModeDodgeBurn)
        return tuned->superlayer() == m_layer.get();
    return tuned == m_layer;
}

void RVFilterModel::switchEnable()
{
    if (!m_layer)
        return;
    m_layer->setEnabled(!layerEnabled());
    if (const auto doc = m_mainModel.lock(); doc && doc->reaction())
        doc->reaction()->reactionMark(RVUIIdFilterEnable);
}

void RVFilterModel::removeFilter()
{
    const RVImageProcessorPtr processor = imageProcessor();
    if (!m_layer || !processor)
        return;
    const RVLayerPtr layer = m_layer;   // the removal may re-point this model
    // Asked before the removal, while the sublayer tree is intact, and for the whole subtree: the
    // edited layer may be a sublayer of the removed filter.
    const bool maskEdited = belongsTo(processor->editedLayer(), layer);
    if (const RVLayerPtr active = processor->activeLayer()) {
        active->removeLayer(layer);
        RVEditImageScreenAction::filterRemoved().fire();
    }
    if (maskEdited) {
        // The processor must not keep editing a layer that has been removed, so editing ends first
        // and the app then goes to the hand mode.
        processor->setEditedLayer(nullptr);
        if (const auto state = appState())
            state->transitStartWithRelease(RVModeHand);
    }
}

void RVFilterModel::resetFilter()
{
    const RVImageProcessorPtr processor = imageProcessor();
    const auto doc = m_mainModel.lock();
    if (!m_layer || !processor || !doc)
        return;
    // Switched off before the reset changes anything, so its many steps don't each reach the
    // observers. The early returns lie above this line, since from here on it takes the restore
    // callback to turn notifications on again.
    processor->setNotify(false);
    RVEditImageScreenAction::filterReset(m_layer->name()).fire();
    if (const auto reaction = doc->reaction())
        reaction->reactionMarkWithObject(RVUIIdFilterReset, QVariant::fromValue(m_layer));
    else
        m_layer->resetAll();
    // Notifications come back once, when the dodge-and-burn work has finished or, should it never
    // answer, after the wait limit; the model may be gone by then.
    auto restored = std::make_shared<bool>(false);
    std::weak_ptr<RVImageProcessorProtocol> weakProcessor = processor;
    auto restore = [restored, weakProcessor] {
        // Both copies of the lambda share the flag, so whichever of the two callers comes first
        // does the work and the later one returns.
        if (*restored)
            return;
        *restored = true;
        if (const RVImageProcessorPtr p = weakProcessor.lock()) {
            // Notifications go on before the redisplay, otherwise the update it causes would pass
            // unheard by the rows.
            p->setNotify(true);
            p->setNeedsDisplay();
        }
    };
    RVDodgeBurnDispatchGroup::shared().notifyOnQueue(restore);
    RVScheduler::main().after(kResetWaitLimit, restore);
}

void RVFilterModel::duplicateFilter()
{
    const RVImageProcessorPtr processor = imageProcessor();
    if (!m_layer || !processor)
        return;
    const RVLayerPtr source = m_layer;
    RVLayerProtocol* topLevel = source->superlayer();
    while (topLevel && topLevel->superlayer())
        topLevel = topLevel->superlayer();
    const RVLayerPtr copy = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(source->identifier(), topLevel);
    // Leaving here before history is registered avoids an undo entry for a copy that was never
    // made.
    if (!copy)
        return;
    if (const RVHistoryManagerPtr history = processor->historyManager())
        history->registerHistoryWithActionName(QStringLiteral("%1: Duplicated").arg(source->name()));
    copyParamsFromLayer(copy, source);
    const RVLayerPtr active = processor->activeLayer();
    if (!active)
        return;
    // The copy lands right after its source: index 2 gives 3. A source that is not a direct
    // sublayer gives -1, and the copy goes to 0.
    const int64_t index = active->subLayers().indexOf(source);
    active->insertLayer(copy, index < 0 ? 0 : index + 1);
}

void RVFilterModel::updateEditedLayer()
{
    const RVImageProcessorPtr processor = imageProcessor();
    if (!processor)
        return;
    // Toggles: a second call for the same layer ends the editing. With no layer set, the result is
    // null in either case.
    processor->setEditedLayer(processor->editedLayer() == m_layer ? nullptr : m_layer);
}

void RVFilterModel::collapseAllFilters()
{
    // Forwarded only in single view mode; otherwise the call has no effect.
    if (const auto state = appState(); state && state->isSingleViewMode())
        state->collapseAllFilters();
}
