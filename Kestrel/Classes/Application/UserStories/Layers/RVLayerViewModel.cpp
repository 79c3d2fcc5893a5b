/*
 * Turns the notices posted by one layer, its mask and the document's image processor into calls on
 * the model's observers, and passes the row's clicks back to the engine. The constructor
 * subscribes to the processor; observeLayer subscribes to the layer and its mask, and setLayer
 * runs it again for a new layer. Document and layer are held weakly, so the methods lock them
 * first and answer false, or do nothing, once they are gone. State questions are answered by
 * asking the processor at the time of the call, while selection and hover are flags kept here.
 */
#include "RVLayerViewModel.h"

#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Common/Controllers/RVMainModelProtocol.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVCoreNotifications.h"

namespace {
constexpr std::int64_t kMarkLayerDisable = RVUIIdLayerDisable;
}

std::shared_ptr<RVLayerViewModel> RVLayerViewModel::make(const std::shared_ptr<RVMainModelProtocol>& document, const RVLayerPtr& layer)
{
    if (!layer)
        return nullptr;
    return std::make_shared<RVLayerViewModel>(document, layer);
}

// The processor is looked up once, here. Without a document or a processor the model follows just
// its layer and mask.
RVLayerViewModel::RVLayerViewModel(const std::shared_ptr<RVMainModelProtocol>& document, const RVLayerPtr& layer)
    : m_document(document), m_layer(layer)
{
    const auto processor = imageProcessor();
    const void* sender = processor.get();
    auto& center = RVNotificationCenter::defaultCenter();
    if (sender) {
        // The handlers capture this, so the registrations are kept as members and go when the
        // model goes.
        m_processorObservations.push_back(center.observe(kRVImageProcessorActiveLayerDidChange, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelSelectedLayerDidChange);
        }));
        // A change of the edited layer has no selector of its own; it arrives as the general
        // updateWithViewModel.
        m_processorObservations.push_back(center.observe(kRVImageProcessorEditedLayerDidChange, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::updateWithViewModel);
        }));
        m_processorObservations.push_back(center.observe(kRVImageProcessorCropDescriptionDidChange, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelCropDescriptionDidChange);
        }));
        m_processorObservations.push_back(center.observe(kRVImageProcessorImageOrientationDidChange, sender, [this](const RVNotification&) {
            notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelImageOrientationDidChange);
        }));
    }
    observeLayer();
}

// Clearing comes first, so running this again leaves no handler on the previous layer and no
// doubled ones on the same layer. Without a layer the list stays empty.
void RVLayerViewModel::observeLayer()
{
    m_layerObservations.clear();
    const RVLayerPtr l = layer();
    if (!l)
        return;
    auto& center = RVNotificationCenter::defaultCenter();
    const void* sender = l.get();
    // Pairs a notification name with a selector that takes the model alone. The mask notices carry
    // user info as well, so they are registered separately below.
    auto forward = [this, &center, sender](const QString& name, void (RVLayerViewModelObservingProtocol::*selector)(RVLayerViewModel*)) {
        m_layerObservations.push_back(center.observe(name, sender, [this, selector](const RVNotification&) {
            notifyObserversWithSelector(selector);
        }));
    };
    forward(kRVImageLayerEnableStateDidChange, &RVLayerViewModelObservingProtocol::viewModelLayerEnableStateDidChange);
    forward(kRVLayerDidChangeNameNotification, &RVLayerViewModelObservingProtocol::viewModelLayerDidChangeName);
    forward(RVLayerShouldBeRenamedNotification, &RVLayerViewModelObservingProtocol::viewModelLayerShouldBeRenamed);
    // Changed sublayers and a changed transform share one selector, so an observer handles both as
    // changed content.
    forward(RVLayerDidChangeSublayersNotification, &RVLayerViewModelObservingProtocol::viewModelLayerDidChangeContent);
    forward(kRVLayerDidChangeTransformNotification, &RVLayerViewModelObservingProtocol::viewModelLayerDidChangeContent);
    // The mask posts with itself as sender.
    const void* mask = l->mask().get();
    m_layerObservations.push_back(center.observe(kRVLayerMaskDidChangeNotification, mask, [this](const RVNotification& n) {
        notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelLayerMaskDidChange, n.userInfo);
    }));
    m_layerObservations.push_back(center.observe(RVLayerMaskDidChangeEnabledStateNotification, mask, [this](const RVNotification& n) {
        notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelLayerMaskDidChange, n.userInfo);
    }));
}

// The order matters: observeLayer reads m_layer, so it is stored first, and observers are told
// last so that layer() already gives them the new one.
void RVLayerViewModel::setLayer(const RVLayerPtr& next)
{
    if (next == layer())
        return;
    m_layer = next;
    observeLayer();
    notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelDidChangeLayer);
}

RVImageProcessorPtr RVLayerViewModel::imageProcessor() const
{
    const auto doc = mainModel();
    return doc ? doc->imageProcessor() : nullptr;
}

bool RVLayerViewModel::isEnabled() const
{
    const RVLayerPtr l = layer();
    return l && l->isEnabled();
}

// The test of l is needed: without it, a layer that is gone would equal a null active layer and
// count as active. isEdited and isInitialLayer guard against the same match.
bool RVLayerViewModel::isActivated() const
{
    const auto p = imageProcessor();
    const RVLayerPtr l = layer();
    return l && p && p->activeLayer() == l;
}

// The active layer counts as selected whatever the stored flag says, so setSelected(false) on it
// leaves this true.
bool RVLayerViewModel::isSelected() const { return m_selected || isActivated(); }

bool RVLayerViewModel::isEdited() const
{
    const auto p = imageProcessor();
    const RVLayerPtr l = layer();
    return l && p && p->editedLayer() == l;
}

bool RVLayerViewModel::isInitialLayer() const
{
    const auto p = imageProcessor();
    const RVLayerPtr l = layer();
    return l && p && p->initialLayer() == l;
}

// Compares with the stored flag, not with isSelected(), so observers are also told when the flag
// of the active layer changes.
void RVLayerViewModel::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelSelectedLayerDidChange);
}

void RVLayerViewModel::setIsOverLayerStateView(bool over)
{
    if (over == m_overStateView)
        return;
    m_overStateView = over;
    notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelIsOverLayerStateView);
}

void RVLayerViewModel::setIsOverBrushButton(bool over)
{
    if (over == m_overBrushButton)
        return;
    m_overBrushButton = over;
    notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelIsOverBrushButton);
}

// Sends the reaction mark, if there is a reaction object, before flipping the state; the same mark
// serves for both directions. Observers are not called here: the enable-state subscription is
// their way to hear of it.
void RVLayerViewModel::enableButtonClick()
{
    const auto doc = mainModel();
    const RVLayerPtr l = layer();
    if (!doc || !l)
        return;
    if (const auto reaction = doc->reaction())
        reaction->reactionMark(kMarkLayerDisable);
    l->setEnabled(!l->isEnabled());
}

// In the listed modes repeated clicks step through states. With another layer active, the first
// click activates this layer, the second makes it the edited one and the third ends editing.
void RVLayerViewModel::brushButtonClick(QWidget* sender, bool shiftUp)
{
    const auto doc = mainModel();
    const auto p = imageProcessor();
    const RVLayerPtr l = layer();
    if (!doc || !p || !l)
        return;
    const auto state = doc->appState();
    if (state && state->isCurrentMode({1, 9, 10})) {
        // Edited is tested before active because a layer can be both; the other way round, a click
        // could not end editing.
        if (p->editedLayer() == l)
            p->setEditedLayer(nullptr);
        else if (p->activeLayer() == l)
            p->setEditedLayer(l);
        else
            p->setActiveLayer(l);
        return;
    }
    if (shiftUp)
        return;
    // The model opens no menu itself. It hands the clicked widget to the observer, which does the
    // showing.
    notifyObserversWithSelector(&RVLayerViewModelObservingProtocol::viewModelNeedShowBrushToolPopover, sender);
}
