/*
 * Listens to a document, its image processor, its application state and the active layer, and
 * forwards what it hears to a single observer. setMainModel is the way in: it drops the former
 * document's subscriptions, binds to the new document and then follows its active layer through
 * setActiveLayer. Document and layer subscriptions sit in separate lists, so a change of layer
 * leaves the document's in place. Both objects are held weakly, so the queries lock them first and
 * answer null or false once they are gone. An active-layer change in the processor is only
 * relayed; the layer subscriptions move when setActiveLayer is called.
 */
#include "RVPresetViewModel.h"

#include "Common/Controllers/RVMainModelProtocol.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Application/Commands/RVUIReaction.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVPresetModelProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"
#include "RVFoundation/RVScheduler.h"

namespace {
const QString kPanelVisibility = QStringLiteral("RVPresetsPanelDidChangeVisibilityNotification");
const QString kArrow = QStringLiteral("RVKeyLeftOrRightArrowDidPressNotification");
}

std::shared_ptr<RVAppStateProtocol> RVPresetViewModel::appState() const
{
    const auto doc = mainModel();
    return doc ? doc->appState() : nullptr;
}

RVImageProcessorPtr RVPresetViewModel::imageProcessor() const
{
    const auto doc = mainModel();
    return doc ? doc->imageProcessor() : nullptr;
}

bool RVPresetViewModel::isAnimating() const
{
    const auto state = appState();
    return state && state->isAnimating();
}

bool RVPresetViewModel::isPresetsVisible() const
{
    const auto state = appState();
    return state && state->isPresetsVisible();
}

bool RVPresetViewModel::isNeedValidatePresetGroup() const
{
    const auto state = appState();
    return state && state->isNeedValidatePresetGroup();
}

bool RVPresetViewModel::isFromOnboarding() const
{
    const auto state = appState();
    // Level 0 counts as no level chosen, so a window coming from onboarding at level 0 still gives
    // false.
    return state && state->fromMode() == RVModeOnboarding && state->userLevel() != 0;
}

bool RVPresetViewModel::shouldUpdateThumbnails() const
{
    const auto processor = imageProcessor();
    // Looks only at whether an image is loaded; allowThumbnailUpdating() adds the condition that
    // the panel is visible.
    return processor && processor->isLoaded();
}

void RVPresetViewModel::selectPreset(const RVPresetModelPtr& preset)
{
    // Null clears the mark. Only the stored UUID changes: neither the layer nor the observer is
    // told.
    m_selectedPresetUUID = preset ? preset->uuid() : QString();
}

void RVPresetViewModel::reactionPresetSelect()
{
    if (const auto doc = mainModel())
        if (const auto reaction = doc->reaction())
            reaction->reactionMark(RVUIIdPresetSelect);
}

void RVPresetViewModel::reactionOverlayPresetButton()
{
    // The layers panel is not built: a new image layer above the active one, made active.
    const auto processor = imageProcessor();
    if (!processor || !processor->canAddNewLayers())
        return;
    const auto layers = processor->layers();
    // indexOf gives -1 when the active layer is not in the list, so 0 here means "not found" and
    // the new layer goes to the end. With three layers and the active one at 1, the new layer is
    // created at 2; with no match, at 3.
    const int64_t index = layers.indexOf(processor->activeLayer()) + 1;
    // When creation yields null, the active layer stays as it was.
    if (const RVLayerPtr layer = processor->createLayerAtIndex(index > 0 ? index : layers.size()))
        processor->setActiveLayer(layer);
}

void RVPresetViewModel::setMainModel(const std::shared_ptr<RVMainModelProtocol>& document)
{
    if (document == mainModel())
        return;
    // The old handles go before bind() appends new ones, so the list never mixes the subscriptions
    // of two documents.
    m_registrations.clear();
    m_mainModel = document;
    bind();
    // Runs for a null document too: the null layer then drops the subscriptions to the former
    // document's layer.
    setActiveLayer(imageProcessor() ? imageProcessor()->activeLayer() : nullptr);
}

void RVPresetViewModel::bind()
{
    const auto doc = mainModel();
    if (!doc)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // These addresses only identify the sender to observe; they are not dereferenced and keep
    // nothing alive.
    const void* processor = doc->imageProcessor().get();
    const void* state = doc->appState().get();
    // Builds a handler for observer methods without arguments. The observer is read on delivery,
    // not on binding, so setObserver may come after setMainModel, and a notification that finds no
    // observer is dropped.
    auto relay = [this](void (RVPresetViewModelObserving::*call)()) {
        return [this, call](const RVNotification&) {
            if (m_observer)
                (m_observer->*call)();
        };
    };
    // Passes when no working processor is set or when it is the document's own. If the document
    // has processor A and a tool works on B, the call is held back. The handler also serves the
    // working-processor notification below, so the observer hears again once the working processor
    // returns to A or to null.
    auto onWorkingProcessor = [this](const RVNotification&) {
        const auto doc = mainModel();
        const auto working = doc ? doc->appState()->workingProcessor() : nullptr;
        if (!doc || !m_observer || (working && doc->imageProcessor() != working))
            return;   // a tool's working copy: not the panel's business
        m_observer->processorDidChangeActiveLayer();
    };
    m_registrations.push_back(center.observe(kPanelVisibility, doc.get(), relay(&RVPresetViewModelObserving::presetPanelVisibilityChanged)));
    m_registrations.push_back(center.observe(kRVTopbarPresetsVisibleChangeStateNotification, state,
                                             relay(&RVPresetViewModelObserving::presetPanelVisibilityChanged)));
    // A document without a processor still gets the document and state subscriptions.
    if (processor) {
        m_registrations.push_back(center.observe(kRVImageProcessorImageDidLoad, processor, relay(&RVPresetViewModelObserving::processorImageDidLoad)));
        // Every update refreshes the thumbnails, not only the first.
        m_registrations.push_back(center.observe(kRVImageProcessorDidUpdate, processor, relay(&RVPresetViewModelObserving::processorDidUpdate)));
        // State, arrangement, crop and orientation changes arrive as the same processorDidUpdate
        // call, so the observer cannot tell them apart.
        m_registrations.push_back(center.observe(kRVImageProcessorStateDidChange, processor, relay(&RVPresetViewModelObserving::processorDidUpdate)));
        m_registrations.push_back(center.observe(kRVImageProcessorLayersArrangementDidChange, processor,
                                                 relay(&RVPresetViewModelObserving::processorDidUpdate)));
        m_registrations.push_back(center.observe(kRVImageProcessorCropDescriptionDidChange, processor,
                                                 relay(&RVPresetViewModelObserving::processorDidUpdate)));
        m_registrations.push_back(center.observe(kRVImageProcessorImageOrientationDidChange, processor,
                                                 relay(&RVPresetViewModelObserving::processorDidUpdate)));
        m_registrations.push_back(center.observe(kRVImageProcessorActiveLayerDidChange, processor, onWorkingProcessor));
        m_registrations.push_back(center.observe(RVHistoryStateDidRestoreNotification, processor,
                                                 relay(&RVPresetViewModelObserving::historyStateDidRestore)));
    }
    m_registrations.push_back(center.observe(QStringLiteral("kRVWorkingProcessorDidChange"), state, onWorkingProcessor));
    // A notification without an index reaches the observer as -1, so its selectPresetByIndex must
    // cope with a negative value.
    m_registrations.push_back(center.observe(RVUIReactionNotification::kSelectPresetByIndex, state, [this](const RVNotification& n) {
        if (m_observer)
            m_observer->selectPresetByIndex(n.userInfo.value(RVUIReactionNotification::kPresetIndexKey, -1).toLongLong());
    }));
    m_registrations.push_back(center.observe(RVUIReactionNotification::kSelectPresetGroupByID, state, [this](const RVNotification& n) {
        if (m_observer)
            m_observer->selectPresetByGroupID(n.userInfo.value(RVUIReactionNotification::kPresetGroupIDKey).toString());
    }));
    // Posted when a user level has been chosen: the group picker invites a first choice.
    m_registrations.push_back(center.observe(RVPresetsShowGroupsPopoverNotification, state,
                                             relay(&RVPresetViewModelObserving::showGroupsPopover)));
    m_registrations.push_back(center.observe(kArrow, state, [this](const RVNotification& n) {
        if (m_observer)
            m_observer->leftOrRightArrowDidPress(n.userInfo.value(QStringLiteral("kRVNotificationUserInfo")).toBool());
    }));
    // The amount commands of this window's document.
    m_registrations.push_back(center.observe(RVUIReactionNotification::kPresetAmountDidChange, state, [this](const RVNotification& n) {
        if (m_observer)
            m_observer->presetAmountStep(n.userInfo.value(RVUIReactionNotification::kStepKey).toDouble());
    }));
    m_registrations.push_back(center.observe(RVUIReactionNotification::kPresetAmountDidReset, state, [this](const RVNotification&) {
        if (m_observer)
            m_observer->presetAmountReset();
    }));
    m_registrations.push_back(center.observe(kRVToolbarCreateNewPresetNotification, state,
                                             relay(&RVPresetViewModelObserving::createNewPreset)));
}

void RVPresetViewModel::setActiveLayer(const RVLayerPtr& layer)
{
    // An unchanged live layer keeps its subscriptions. Null needs the second test: when the
    // followed layer has been destroyed, activeLayer() is already null and equals the argument,
    // yet its registrations remain and must still be cleared.
    if (layer == activeLayer() && (layer || m_layerRegistrations.empty()))
        return;
    m_layerRegistrations.clear();
    m_activeLayer = layer;
    if (!layer)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    // Senders are matched by address, and under multiple inheritance a base's address can differ
    // from the object's. The cast pins it to the RVLayerProtocol part.
    const void* sender = static_cast<const RVLayerProtocol*>(layer.get());
    m_layerRegistrations.push_back(center.observe(kRVImageLayerEffectsAmountDidChange, sender, [this](const RVNotification&) {
        if (m_observer)
            m_observer->layerPresetAmountDidChange();
    }));
    // The layer names its look after its filters change; read it once the change is complete.
    auto alive = std::weak_ptr<int>(m_alive);
    m_layerRegistrations.push_back(center.observe(RVLayerDidChangeSublayersNotification, sender, [this, alive](const RVNotification&) {
        // Read now, while the notification is being delivered, because the state's answer may have
        // changed by the time the queued task runs.
        const bool validateGroup = isNeedValidatePresetGroup();
        RVScheduler::main().async([this, alive, validateGroup] {
            // Clearing the registrations does not withdraw a task already queued, so it may run
            // after this model is destroyed. The weak token expires with the model, and this test
            // must come before any use of a member.
            if (!alive.lock())
                return;
            // Takes the layer active when the task runs, which may no longer be the one that
            // posted. With no layer left the old UUID stays, but the observer is still called.
            if (const auto active = activeLayer())
                m_selectedPresetUUID = active->presetUUID();
            if (m_observer)
                m_observer->layerPresetDidChange(validateGroup);
        });
    }));
}
