/*
 * Carries out the layer menu's commands on a document's layer stack and tells the menu which of
 * them apply. One controller is kept per document and refers to it weakly, so commands look up the
 * processor, history and application state when they run and return early, or skip a step, if one
 * is gone. Commands that make layers name their history step, and those made of several changes
 * group them into one. Adding a picture spans three stages: the progress sheet, layer creation on
 * a later main-queue turn, and a completion that applies or cancels the temporary history.
 */
#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"

#include "Application/DocumentActions/Reactions/RVDocumentRasterize.h"
#include "Application/Document/Model/RVDocument.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/RVQueValidateURLs.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"
#include "Service/Settings/RVBrushSettings.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"
#include "RVCore/RVImageUtils.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"
#include "RVServices/RVSLocalization.h"

#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <map>

namespace {

QString localized(const QString& key) { return RVSLocalization::localizedStringForKey(key); }

constexpr std::int64_t kMarkAllFiltersRemove = RVUIIdAllFiltersRemove;
constexpr std::int64_t kMarkMergeVisible = RVUIIdLayersMergeVisible;
constexpr std::int64_t kMarkMergeAll = RVUIIdLayersMergeAll;
constexpr std::int64_t kMarkStampedLayer = RVUIIdLayersCreateStampedLayer;
constexpr std::int64_t kMarkRasterize = RVUIIdLayerRasterize;
// Sent ahead of the commands here that save a preset, reset filters or set a blend mode.
constexpr std::int64_t kMarkChangeMode = RVUIIdChangeModeReaction;
constexpr std::int64_t kMarkOriginalImageLayer = RVUIIdAddOriginalImageLayer;

// One chooser for the whole process, shared by the controllers of all documents; while it is
// empty, addCustomTexture() asks through GXCommon instead.
std::function<QUrl()>& fileChooser()
{
    static std::function<QUrl()> chooser;
    return chooser;
}

QString fillName(const QString& format, const QString& name)
{
    // Works on a copy, since QString::replace changes the string it is called on: "New Image
    // Layer: %@" with "sky.png" gives "New Image Layer: sky.png".
    QString text = format;
    return text.replace(QStringLiteral("%@"), name);
}

} // namespace

RVLayerMenuController::RVLayerMenuController(std::weak_ptr<RVDocument> document, QObject* parent)
    : QObject(parent), m_document(std::move(document))
{
}

std::shared_ptr<RVLayerMenuController> RVLayerMenuController::forDocument(const std::shared_ptr<RVDocument>& document)
{
    struct Entry {
        std::weak_ptr<RVDocument> document;
        std::shared_ptr<RVLayerMenuController> controller;
    };
    static std::map<const RVDocument*, Entry> controllers;
    // Entries of closed documents go first, on every call. The map is keyed by address, and a new
    // document may be allocated where an old one was; without this sweep it could be handed the
    // old document's controller.
    for (auto it = controllers.begin(); it != controllers.end();)
        it = it->second.document.expired() ? controllers.erase(it) : std::next(it);
    if (!document)
        return nullptr;
    Entry& entry = controllers[document.get()];
    // The lookup above inserts an empty entry for an unknown document, so a missing controller
    // marks a first request.
    if (!entry.controller) {
        entry.document = document;
        entry.controller = std::make_shared<RVLayerMenuController>(document);
    }
    return entry.controller;
}

std::shared_ptr<RVLayerMenuController> RVLayerMenuController::forMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // A model that is not an RVDocument casts to null, and forDocument() answers null for that.
    return forDocument(std::dynamic_pointer_cast<RVDocument>(model));
}

void RVLayerMenuController::setFileChooser(std::function<QUrl()> chooser) { fileChooser() = std::move(chooser); }

RVImageProcessorPtr RVLayerMenuController::processor() const
{
    const auto doc = document();
    return doc ? doc->imageProcessor() : nullptr;
}

RVHistoryManagerPtr RVLayerMenuController::history() const
{
    const auto doc = document();
    return doc ? doc->historyManager() : nullptr;
}

void RVLayerMenuController::sendMark(std::int64_t mark) const
{
    if (const auto doc = document())
        doc->reactionMark(mark);
}

QList<int> RVLayerMenuController::selectedLayerIdxs() const
{
    // A list that is unset or is no selection source casts to null and counts as having no
    // selection, which the merge code reads as "choose by default".
    auto* source = dynamic_cast<RVLayerSelectionSource*>(m_list.data());
    return source ? source->selectedLayerIdxs() : QList<int>();
}

RVLayerList RVLayerMenuController::layers() const
{
    // The targets are held weakly; layers that have died since they were set drop out here, and
    // the rest keep their order.
    RVLayerList out;
    for (const auto& weak : m_layers)
        if (auto layer = weak.lock())
            out << layer;
    return out;
}

bool RVLayerMenuController::isOriginalLayer(const RVLayerPtr& layer) const
{
    const auto p = processor();
    // The base layer is the one at index 0. A null layer, a missing processor or an empty stack
    // answers false, so callers that need a real layer test for it separately.
    return layer && p && !p->layers().isEmpty() && p->layers().first() == layer;
}

bool RVLayerMenuController::validModeForLayersMenuItem() const
{
    const auto doc = document();
    const auto state = doc ? doc->applicationState() : nullptr;
    // Without a document or application state no mode matches, which disables the operations that
    // depend on this test.
    return state && state->isCurrentMode({2, 1, 9, 10, 1008, 1007});
}

void RVLayerMenuController::chooseLayer(const RVLayerPtr& layer)
{
    const auto p = processor();
    if (!p || !layer)
        return;
    // The layer becomes active in every mode, but the edited layer follows it only in the modes
    // listed below.
    p->setActiveLayer(layer);
    const auto doc = document();
    if (doc && doc->applicationState() && doc->applicationState()->isCurrentMode({1, 9, 10}))
        p->setEditedLayer(layer);
}

QString RVLayerMenuController::showHideTitle(const RVLayerPtr& layer)
{
    // The title names what a click will do, so an enabled layer reads "Hide Layer"; a null layer
    // reads "Show Layer".
    return (layer && layer->isEnabled() ? QStringLiteral("Hide") : QStringLiteral("Show")) + QStringLiteral(" Layer");
}

QString RVLayerMenuController::mergeStepName() { return localized(QStringLiteral("New Stamped Layer")); }

bool RVLayerMenuController::validate(Operation operation, const RVLayerPtr& layer) const
{
    const auto p = processor();
    const bool mode = validModeForLayersMenuItem();
    // Also true for a layer that is not in the stack at all, hence the separate membership test
    // below.
    const bool notBase = layer && !isOriginalLayer(layer);
    const bool inStack = layer && p && p->layers().contains(layer);
    switch (operation) {
    case Operation::Blend:
    case Operation::Mask:
        return notBase && inStack;
    case Operation::ImageMapping:
        // Membership is tested first, so the layer is known to be non-null when its content is
        // asked for; the last term demands a placed layer.
        return notBase && inStack && layer->hasPixelContent() && RVPlacedLayer(layer);
    case Operation::SelectTextureScaleMode:
        return true;
    case Operation::AddAdjustmentLayer:
    case Operation::AddImageLayer:
    case Operation::AddOriginalImageLayer:
    case Operation::MergeToStamped:
        return mode && p && p->canAddNewLayers();
    case Operation::MergeVisible: {
        if (!mode || !p)
            return false;
        // With no selection every layer is a candidate; otherwise only the selected indexes are.
        // Of three layers with 0 and 2 selected and layer 2 disabled, only layer 0 qualifies, so
        // the item is off.
        const QList<int> selected = selectedLayerIdxs();
        const RVLayerList all = p->layers();
        int qualifying = 0;
        for (int i = 0; i < all.size(); ++i)
            if ((selected.isEmpty() || selected.contains(i)) && all[i]->isEnabled() && !all[i]->hidden())
                ++qualifying;
        return qualifying >= 2;
    }
    case Operation::MergeAll:
        return mode && p && p->layers().size() > 1;
    case Operation::DeleteLayers: {
        // The base layer is never deleted, whatever the selection holds.
        const RVLayerList chosen = layers();
        // An empty list must be refused explicitly, because none_of is true for it.
        return mode && p && !chosen.isEmpty()
            && std::none_of(chosen.begin(), chosen.end(), [this](const RVLayerPtr& l) { return isOriginalLayer(l); });
    }
    case Operation::ShowHideLayer:
    case Operation::RenameLayer:
        return mode && notBase && inStack;
    case Operation::DeleteLayer:
        // The last remaining layer cannot be deleted, whatever the processor answers.
        return mode && p && p->layers().size() > 1 && p->canRemoveLayer(layer);
    case Operation::RasterizeLayer:
        // Rasterizing needs sublayers to work on, and the base layer is excluded; the filter
        // commands below accept the base layer.
        return layer && !layer->subLayers().isEmpty() && mode && notBase;
    case Operation::DuplicateLayer:
        return mode && p && p->canAddNewLayers() && p->canDuplicateLayer(layer);
    case Operation::CreatePreset:
    case Operation::ResetAllFilters:
    case Operation::DeleteAllFilters:
        return layer && !layer->subLayers().isEmpty() && mode;
    }
    return true;
}

// Operations ----------------------------------------------------------------------------------

void RVLayerMenuController::showHideLayer(const RVLayerPtr& layer)
{
    if (layer)
        layer->setEnabled(!layer->isEnabled());
}

void RVLayerMenuController::deleteLayer(const RVLayerPtr& layer)
{
    const auto p = processor();
    // Checked again here rather than relying on validate(), and before the event is fired, so a
    // refused removal is not counted.
    if (!p || !layer || !p->canRemoveLayer(layer))
        return;
    RVEditImageScreenAction::layerRemoved().fire();
    p->removeLayer(layer);
}

void RVLayerMenuController::deleteLayers()
{
    const auto p = processor();
    if (!p)
        return;
    // Holds strong references, so the layers stay alive while the loop takes them out of the
    // stack.
    const RVLayerList chosen = layers();
    // Unnamed: the engine names the step; one step for all of them.
    const auto h = history();
    if (h)
        h->beginContinuousChange();
    // canRemoveLayer() is asked for each layer in turn, because the stack may have shrunk since
    // the loop began; a layer that is refused is skipped and the rest still go.
    for (const RVLayerPtr& layer : chosen)
        if (!isOriginalLayer(layer) && p->canRemoveLayer(layer))
            p->removeLayer(layer);
    if (h)
        h->endContinuousChange();
}

void RVLayerMenuController::duplicateLayer(const RVLayerPtr& layer)
{
    const auto p = processor();
    if (!p || !layer || !p->canDuplicateLayer(layer))
        return;
    const auto doc = document();
    // May be null when there is no application state; the progress call is made all the same.
    QWidget* window = doc && doc->applicationState() ? doc->applicationState()->currentWindow() : nullptr;
    const auto request = RVProgress::beginProgressForWindow(window, localized(QStringLiteral("Loading...")));
    // The name is registered before the change it belongs to, as in the other commands that name
    // their step.
    if (auto h = history())
        h->registerHistoryWithActionName(localized(QStringLiteral("Duplicate Layer")));
    p->duplicateLayer(layer);
    RVProgress::endProgress(request);
}

void RVLayerMenuController::renameLayer(const RVLayerPtr& layer)
{
    // Only announces the wish, with the layer as the sender; the renaming itself is left to
    // whoever observes the notification.
    if (layer)
        RVNotificationCenter::defaultCenter().post(RVLayerShouldBeRenamedNotification, layer.get());
}

void RVLayerMenuController::rasterizeLayer(const RVLayerPtr& layer)
{
    if (const auto doc = document(); doc && layer)
        RVDocumentRasterize::rasterizeLayer(*doc, layer);
}

void RVLayerMenuController::createPreset(const RVLayerPtr& layer, QWidget* sender)
{
    Q_UNUSED(sender);
    const auto p = processor();
    const auto doc = document();
    if (!layer || !p || !doc || !doc->applicationState())
        return;
    sendMark(kMarkChangeMode);
    // The looks panel saves the active layer's filters through its name sheet.
    if (p->activeLayer() != layer && p->layers().contains(layer))
        p->setActiveLayer(layer);
    // Asked again after the switch: a layer outside the stack is never made active above, and
    // saving then would store another layer's filters.
    if (p->activeLayer() == layer)
        doc->applicationState()->createNewPreset();
}

void RVLayerMenuController::resetAllFilters(const RVLayerPtr& layer)
{
    if (!layer)
        return;
    sendMark(kMarkChangeMode);
    layer->resetAdjustmentLayers();
    RVEditImageScreenAction::filterResetAll().fire();
}

void RVLayerMenuController::deleteAllFilters(const RVLayerPtr& layer)
{
    // Applies an empty workspace through the layer's own processor, so this works without asking
    // for the document.
    if (layer)
        RVWorkspaceService::applyWorkspace(RVWorkspaceService::loadEmptyWorkspace(), layer->processor(), layer);
}

void RVLayerMenuController::selectTextureScaleMode(const RVLayerPtr& layer, int64_t mode)
{
    // The mode is set only on a placed layer that has pixel content; for other layers the call
    // does nothing.
    if (RVPlacedLayerProtocol* placed = RVPlacedLayer(layer); placed && layer->hasPixelContent())
        placed->setTextureScaleMode(mode);
}

void RVLayerMenuController::setBlendMode(const RVLayerPtr& layer, RVBlendModeType mode)
{
    // The base layer keeps its blend mode. The test comes before the mark, so a refused call
    // leaves the current mode alone.
    if (!layer || isOriginalLayer(layer))
        return;
    sendMark(kMarkChangeMode);
    layer->setBlendMode(mode);
}

void RVLayerMenuController::addAdjustmentLayer(bool showFilterCatalog)
{
    const auto p = processor();
    if (!p || !p->canAddNewLayers())
        return;
    RVEditImageScreenAction::layerAdded(QStringLiteral("New Adjustment Layer")).fire();
    // The new layer goes directly above the active one: active at 1 gives index 2. With no active
    // layer in the stack indexOf gives -1, and the new layer lands at 0.
    const qsizetype active = p->layers().indexOf(p->activeLayer());
    const auto h = history();
    if (h) {
        h->registerHistoryWithActionName(localized(QStringLiteral("New Adjustment Layer")));
        h->beginContinuousChange();   // one step whose state names the new active layer
    }
    const RVLayerPtr layer = p->createLayerAtIndex(active + 1);
    if (layer)
        chooseLayer(layer);
    // Reached even when no layer was created, so that the continuous change begun above is closed;
    // the early return must stay after it.
    if (h)
        h->endContinuousChange();
    if (!layer)
        return;
    if (showFilterCatalog)
        if (const auto doc = document(); doc && doc->applicationState())
            doc->applicationState()->setFilterCatalogVisible(true);
}

void RVLayerMenuController::addCustomTexture()
{
    RVEditImageScreenAction::layerAdded(QStringLiteral("New Image Layer")).fire();
    // An installed chooser replaces the file dialog entirely, and its empty URL is treated as a
    // cancel.
    const QUrl file = fileChooser() ? fileChooser()() : GXCommon::selectCustomTexture({});
    if (file.isEmpty())
        return;   // cancelled, or refused with its alert shown: nothing changes
    // Comes after the file is known, so a cancelled choice does not touch the history.
    if (auto h = history())
        h->saveCurrentSatateIfNeaded();
    addImage(file, QStringLiteral("Adding New Image Layer..."), QFileInfo(file.toLocalFile()).fileName(),
             QStringLiteral("New Image Layer: %@"));
}

void RVLayerMenuController::addOriginalImageLayer()
{
    const auto doc = document();
    const auto p = processor();
    if (!doc || !p)
        return;
    // A document without an original image URL adds nothing, and no progress sheet is opened.
    const QUrl file = doc->originalImageURL();
    if (file.isEmpty())
        return;
    if (auto h = history())
        h->saveCurrentSatateIfNeaded();
    const QString name = p->incrementedLayerName(QFileInfo(file.toLocalFile()).fileName(), 2);
    addImage(file, QStringLiteral("Adding New Original Image Layer..."), name, QStringLiteral("New Original Image Layer: %@"));
}

void RVLayerMenuController::addImage(const QUrl& file, const QString& progressTitle, const QString& layerName,
                                     const QString& historyFormat)
{
    const auto doc = document();
    if (file.isEmpty() || !doc || !processor())
        return;
    QWidget* window = doc->applicationState() ? doc->applicationState()->currentWindow() : nullptr;
    const auto request = RVProgress::beginProgressForWindow(window, localized(progressTitle));
    // Zero stands for "no timer" and is what finish() tests before cancelling.
    RVTaskToken rawTitle = 0;
    // Only a raw image gets the second title, and only if it is still loading after 10 seconds.
    if (RVImageUtils::isRawImage(file.toLocalFile()))
        rawTitle = RVScheduler::main().after(10.0, [window] {
            RVProgress::setTitle(localized(QStringLiteral("RAW Processing...")), window);
        });
    const QString fileName = QFileInfo(file.toLocalFile()).fileName();
    const QString stepName = fillName(localized(historyFormat), layerName);
    // Becomes null if the controller is destroyed while the work is waiting, which the two lambdas
    // below test before using it.
    QPointer<RVLayerMenuController> self(this);
    // Each path through the deferred work must call this, or the sheet stays up. The timer is
    // cancelled first so that it cannot retitle the window's progress after this request has
    // ended.
    auto finish = [request, rawTitle] {
        if (rawTitle)
            RVScheduler::main().cancel(rawTitle);
        RVProgress::endProgress(request);
    };
    // Deferred so that the progress sheet shows first.
    RVScheduler::main().async([self, file, layerName, stepName, fileName, finish] {
        // Looked up anew, since the document may have closed between the request and this turn of
        // the queue.
        const auto p = self ? self->processor() : nullptr;
        const auto h = self ? self->history() : nullptr;
        if (!p || !h) {
            finish();
            // Nothing has been changed yet, so closing the progress is enough.
            return;
        }
        // The history's state need not name the active layer of the moment: it is put back by hand.
        const QString activeUUID = p->activeLayer() ? p->activeLayer()->layerUUID() : QString();
        // From here on the changes are provisional: each later path must either apply or cancel
        // this mode.
        h->startTemporaryHistoryMode();
        // Placed directly above the active layer, which is why the active layer must not change
        // before this line.
        const RVLayerPtr layer = p->createImageLayerAtIndex(p->layers().indexOf(p->activeLayer()) + 1);
        if (!layer) {
            // The step has not been named yet on this path, so unlike in the completion there is
            // no name to clear.
            h->cancelTemporaryHistory();
            finish();
            return;
        }
        layer->setName(layerName);
        // Active before the picture's step, so that the step's state names it.
        self->chooseLayer(layer);
        // The picture's step comes last, so the session applies under this name.
        h->registerHistoryWithActionName(stepName);
        // Weak, so that the pending load does not keep alive a layer deleted in the meantime; the
        // completion then takes the failure path.
        std::weak_ptr<RVLayerProtocol> weakLayer = layer;
        p->setLayerImageFromURL(layer, file, [self, weakLayer, stepName, fileName, finish, activeUUID](bool ok, RVLayerImageError error) {
            const auto p = self ? self->processor() : nullptr;
            const auto h = self ? self->history() : nullptr;
            const RVLayerPtr added = weakLayer.lock();
            // A good load alone is not enough: the processor, the history and the layer must all
            // still exist for the step to be applied.
            if (ok && p && h && added) {
                // The layer and its picture become one step under the file's name.
                self->chooseLayer(added);
                h->applyTemporaryHistory();
                finish();
                return;
            }
            // The history is rolled back before the active layer is restored, so that the search
            // below runs over the stack without the failed layer.
            if (h) {
                h->cancelTemporaryHistory();
                h->registerHistoryWithActionName(QString());   // the name was for the layer that is gone
            }
            if (p)
                for (const RVLayerPtr& l : p->layers())
                    if (l->layerUUID() == activeUUID)
                        p->setActiveLayer(l);
            // Closed before the alert, so the progress sheet is not left up behind it.
            finish();
            // Only a picture below the minimum size has a message of its own; every other failure
            // shares the general one, which names the file.
            if (error == RVLayerImageError::TooSmall) {
                RVQueValidateURLs::showAlertWithMessageText(GXCommon::messageTextForAlertType(RVAlertTypeImageBelowMinimumSize),
                                                            GXCommon::informativeTextForAlertType(RVAlertTypeImageBelowMinimumSize));
            } else {
                RVQueValidateURLs::showAlertWithMessageText(
                    fillName(localized(QStringLiteral("The file \"%@\" could not be opened.")), fileName),
                    fillName(localized(QStringLiteral("It may be damaged or use a file format that %@ doesn’t recognize.")),
                             GXCommon::applicationName()));
            }
        });
    });
}

void RVLayerMenuController::mergeLayersWithLeaveState(int64_t leaveState)
{
    const auto p = processor();
    const auto h = history();
    const auto doc = document();
    if (!p || !h || !doc)
        return;
    QList<int> indexes = selectedLayerIdxs();
    if (indexes.isEmpty()) {
        // Used only without a selection. In a stack of five with layer 2 active, merging all takes
        // 0 to 4, while the other states take 0 to 2, the active layer and those below it. An
        // active layer that is not found gives -1 and an empty list.
        const int last = leaveState == RVMergeLeaveStateAll ? int(p->layers().size()) - 1
                                                            : int(p->layers().indexOf(p->activeLayer()));
        for (int i = 0; i <= last; ++i)
            indexes << i;
    }
    // Only this state is counted as adding a layer; the history name registered next is the same
    // for all of them.
    if (leaveState == RVMergeLeaveStateStamped)
        RVEditImageScreenAction::layerAdded(QStringLiteral("New Stamped Layer")).fire();
    // The engine applies the merge as one step; every merge makes the same kind of layer.
    h->registerHistoryWithActionName(mergeStepName());
    QWidget* window = doc->applicationState() ? doc->applicationState()->currentWindow() : nullptr;
    const auto request = RVProgress::beginProgressForWindow(window, localized(QStringLiteral("Merging...")));
    QPointer<RVLayerMenuController> self(this);
    // The history is captured by shared pointer and the controller by a guarded one, so the
    // progress ends and the step name is cleared even if the controller is gone.
    p->mergeLayersWithIndexes(indexes, leaveState, [self, request, h] {
        RVProgress::endProgress(request);
        h->registerHistoryWithActionName(QString());   // unused when nothing was merged
        const auto doc = self ? self->document() : nullptr;
        const auto state = doc ? doc->applicationState() : nullptr;
        const auto p = self ? self->processor() : nullptr;
        // Puts the mask display back to the brush setting after the merge, but only in these modes
        // and while the document still exists.
        if (state && p && state->isCurrentMode({10, 9, 1}))
            p->setShowMask(state->brushSettings().showMask());
    });
}
