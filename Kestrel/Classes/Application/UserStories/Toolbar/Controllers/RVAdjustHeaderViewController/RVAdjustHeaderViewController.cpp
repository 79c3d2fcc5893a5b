/*
 * Runs the header above the filter list: a title button that opens the menu for all filters, and
 * buttons for lens, transform, saving a look, resetting and adding filters. Most commands leave as
 * numeric marks through executeMark() to the document's reaction object, while the catalog's
 * visibility and preset creation go through the app state. Button states are not kept here but
 * recomputed from the document by the validate methods, which run after model, layer, mode and
 * catalog notifications. Those methods return early until the view is loaded, so loading runs them
 * once more. The document, its state and the active layer may each be absent, and the code checks
 * for that at each use.
 */
#include "Controllers/RVAdjustHeaderViewController/RVAdjustHeaderViewController.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "Application/DocumentActions/Reactions/RVDocumentRasterize.h"
#include "Common/Controls/RVButton.h"
#include "Common/Menus/RVASuperMenu.h"
#include "Common/Menus/RVMenuStyles.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVLayerWithLensProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVPresetHelpers.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVFoundation/RVLog.h"

#include <QEvent>
#include <QTimer>
#include "RVServices/RVSLocalization.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVModeService.h"
#include "Service/Services/RVImageProcessorViewModel.h"
#include "Service/Services/RVUIConst.h"

#include <QHBoxLayout>
#include <QTimer>

RVAdjustHeaderViewController::RVAdjustHeaderViewController(QObject* parent) : RVViewController(parent) {}

RVAdjustHeaderViewController::~RVAdjustHeaderViewController()
{
    // The model was given this object as a listener, so it must be taken off before the object
    // goes away.
    if (m_toolbarStateModel)
        m_toolbarStateModel->removeListener(this);
}

QWidget* RVAdjustHeaderViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("RVAdjustHeaderViewController"));
    view->setFixedHeight(30);
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(10, 2, 10, 2);
    // Each button joins the row as it is created, so the order of these calls is the order on
    // screen. The stretch after the title pushes the others to the right.
    auto button = [view, row](const QString& name, const QString& text, const QString& tip) {
        auto* b = new RVButton(view);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        row->addWidget(b);
        return b;
    };
    m_titleButton = button(QStringLiteral("titleButton"), tr("FILTERS"), tr("All filters"));
    row->addStretch(1);
    m_lensButton = button(QStringLiteral("lensButton"), tr("Lens"), tr("Lens correction"));
    m_transformButton = button(QStringLiteral("transformButton"), tr("Transform"), tr("Transform"));
    m_createPresetButton = button(QStringLiteral("createPresetButton"), QStringLiteral("\u2661"), tr("Save filters as a look"));
    m_restartEffectsButton = button(QStringLiteral("restartEffectsButton"), QStringLiteral("\u21ba"), tr("Reset all filters"));
    m_addFiltersButton = button(QStringLiteral("addFiltersButton"), tr("+ Add Filters"), tr("Add filters"));
    connect(m_titleButton, &QAbstractButton::clicked, this, [this] { btnNamePressed(); });
    connect(m_addFiltersButton, &QAbstractButton::clicked, this, [this] {
        // The pushed state is flipped before addFilters() because the
        // RVCorAdjustHeaderViewController override reads it as the wanted visibility.
        m_addFiltersButton->setPushed(!m_addFiltersButton->pushed());
        addFilters();
    });
    connect(m_createPresetButton, &QAbstractButton::clicked, this, [this] { createNewPreset(); });
    connect(m_restartEffectsButton, &QAbstractButton::clicked, this, [this] { executeMark(RVUIIdAllFiltersReset); });
    connect(m_lensButton, &QAbstractButton::clicked, this, [this] { executeMark(RVUIIdSpecialFilterLensCorrection); });
    connect(m_transformButton, &QAbstractButton::clicked, this, [this] { executeMark(RVUIIdSpecialFilterTransform); });
    // Lets eventFilter() see when the root view is shown.
    view->installEventFilter(this);
    return view;
}

bool RVAdjustHeaderViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == view())
        RVOptionBarKit::logControlBoxesWhenShown(view(), QStringLiteral("panel header"));
    // The event is passed on, so logging does not swallow it.
    return RVViewController::eventFilter(watched, event);
}

void RVAdjustHeaderViewController::viewDidLoad()
{
    auto& center = RVNotificationCenter::defaultCenter();
    auto changed = [this](const RVNotification&) { onLayersHaveBeenChanged(); };
    m_observations.push_back(center.observe(RVLayerDidChangeSublayersNotification, nullptr, changed));
    m_observations.push_back(center.observe(kRVImageProcessorActiveLayerDidChange, nullptr, changed));
    // Covers a model that was set before loading, when the same calls in setMainModel() returned
    // early.
    validateButtons();
    onLayersHaveBeenChanged();
}

void RVAdjustHeaderViewController::setMainModel(const std::shared_ptr<RVMainModelProtocol>& model)
{
    // The base class takes the model first; the two calls below read it back through mainModel().
    RVViewController::setMainModel(model);
    validateButtons();
    onLayersHaveBeenChanged();
}

RVNotificationObserverList RVAdjustHeaderViewController::notificationObserversForMainModel()
{
    RVNotificationObserverList records;
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    // Without an app state no record is made, not even the one for the image processor.
    if (!state)
        return records;
    records << RVNotificationObserver::instanceWithTarget(this, [this](const RVNotification&) { validateButtons(); },
                                                          kRVTransitEndNotification, state.get())
            << RVNotificationObserver::instanceWithTarget(this, [this](const RVNotification&) { validateFiltersButton(); },
                                                          kRVFilterCatalogDidChangeVisibility, state.get());
    // The processor is optional: without one the two records on the app state are still returned.
    if (const RVImageProcessorPtr processor = doc->imageProcessor())
        records << RVNotificationObserver::instanceWithTarget(
            this, [this](const RVNotification&) { observeActiveLayerDidChange(); }, kRVImageProcessorActiveLayerDidChange,
            processor.get());
    return records;
}

void RVAdjustHeaderViewController::setToolbarStateModel(const std::shared_ptr<RVToolbarStateModel>& model)
{
    // Setting the same model again must not add this object as a listener twice.
    if (model == m_toolbarStateModel)
        return;
    if (m_toolbarStateModel)
        m_toolbarStateModel->removeListener(this);
    m_toolbarStateModel = model;
    if (model)
        model->addListener(this);
    // The add button depends on the model's editing flag, so it is refreshed even when the model
    // becomes null, which counts as editing allowed.
    validateFiltersButton();
}

bool RVAdjustHeaderViewController::activeLayerHasLensAndTransform() const
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    // What decides is whether the layer object implements the lens interface; with no active layer
    // the answer is false.
    return active && dynamic_cast<RVLayerWithLensProtocol*>(active.get());
}

void RVAdjustHeaderViewController::observeActiveLayerDidChange()
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    // Modes 1007 and 1008 are those that show the lens and transform buttons pushed. When the
    // newly active layer supports neither tool, the mode is left for the one the mode service
    // reverts to; otherwise it stays as the layer changes.
    if (state && (state->currentMode() == 1007 || state->currentMode() == 1008) && !activeLayerHasLensAndTransform())
        state->transitStartWithRelease(state->modeService().revertMode());
    validateButtons();
}

void RVAdjustHeaderViewController::addFilters()
{
    showEffectsPopover(true);
}

// The argument is ignored: here the catalog is opened and never closed. A click while it is open
// flips the button, and validateFiltersButton() then sets it back to pushed from the visibility.
void RVAdjustHeaderViewController::showEffectsPopover(bool)
{
    const auto doc = mainModel();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->setFilterCatalogVisible(true);
    validateFiltersButton();
}

void RVCorAdjustHeaderViewController::addFilters()
{
    // The click handler has already flipped the button, so its state is the wanted one: with the
    // catalog closed it is now pushed and the catalog opens; with it open it is now released and
    // the catalog closes.
    showEffectsPopover(addFiltersButton()->pushed());
}

void RVCorAdjustHeaderViewController::showEffectsPopover(bool show)
{
    const auto doc = mainModel();
    if (const auto state = doc ? doc->appState() : nullptr)
        state->setFilterCatalogVisible(show);
    // The button is set again from the visibility the state reports, so it shows what really
    // happened and not just what was asked.
    validateFiltersButton();
}

bool RVAdjustHeaderViewController::validModeForFiltersMenu() const
{
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    if (!state)
        return false;
    static const QList<std::uint64_t> modes{2, 1, 9, 10, 1007, 1008};
    // In a mode outside this list the menu still opens, but its reset, delete, collapse, expand,
    // save and rasterize items are disabled.
    return modes.contains(state->currentMode());
}

bool RVAdjustHeaderViewController::hiddenMark(std::int64_t mark) const
{
    const auto doc = mainModel();
    const auto validator = doc ? doc->validator() : nullptr;
    // Without a validator nothing counts as hidden, so the menu keeps its optional items.
    return validator && validator->hiddenMarkForMode(mark, validator->currentMode());
}

bool RVAdjustHeaderViewController::hasFilters() const
{
    const auto doc = mainModel();
    const auto wrapper = doc ? doc->imageProcessorWrapper() : nullptr;
    return wrapper && wrapper->filtersCount() > 0;
}

void RVAdjustHeaderViewController::executeMark(std::int64_t mark)
{
    // A mark is dropped silently when there is no document or reaction object.
    const auto doc = mainModel();
    if (const auto reaction = doc ? doc->reaction() : nullptr)
        reaction->reactionMark(mark);
}

// Mode, filter count and active layer are read once while the menu is built, and the items keep
// that enabled state. btnNamePressed() therefore builds a new menu for each press.
std::unique_ptr<RVASuperMenu> RVAdjustHeaderViewController::makeAllFiltersMenu()
{
    auto menu = std::make_unique<RVASuperMenu>();
    menu->setSettings(RVSuperMenuSettingsApplicationStyle::applicationStyle());
    const bool menuMode = validModeForFiltersMenu();
    const bool filters = hasFilters();
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    const auto state = doc ? doc->appState() : nullptr;
    // For items whose whole action is a mark. Those that need a captured layer, a second step or a
    // check mark are built by hand below.
    auto add = [&menu, this](const QString& key, std::int64_t mark, bool enabled) {
        auto* item = RVAppStyleMenuItem::itemWithTitle(RVSLocalization::localizedStringForKey(key),
                                                       [this, mark](RVSuperMenuItem*) { executeMark(mark); });
        item->setEnabled(enabled);
        menu->addItem(item);
        return item;
    };
    add(QStringLiteral("Reset All"), RVUIIdAllFiltersReset, menuMode && filters);
    if (!hiddenMark(RVUIIdAllFiltersRemove)) {
        auto* remove = RVAppStyleMenuItem::itemWithTitle(RVSLocalization::localizedStringForKey(QStringLiteral("Delete All")),
                                                         [layer = std::weak_ptr(active)](RVSuperMenuItem*) {
                                                             deleteAllFilters(layer.lock());
                                                         });
        remove->setEnabled(menuMode && filters);
        menu->addItem(remove);
    }
    menu->addItem(RVAppStyleMenuItem::separatorItem());
    auto* single = RVAppStyleMenuItem::itemWithTitle(RVSLocalization::localizedStringForKey(QStringLiteral("Single View Mode")),
                                                     [this](RVSuperMenuItem*) {
                                                         RVEditImageScreenAction::singleViewMode().fire();
                                                         executeMark(RVUIIdSingleViewMode);
                                                     });
    // This item gets no enabled state of its own, so the mode and filter conditions of its
    // neighbours don't apply; its check mark shows whether single view is on.
    single->setState(state && state->isSingleViewMode());
    menu->addItem(single);
    menu->addItem(RVAppStyleMenuItem::separatorItem());
    // The key's first letter is the Cyrillic Es, as the localization tables spell it.
    add(QStringLiteral("\u0421ollapse All"), RVUIIdAllFiltersCollapse, menuMode && filters);
    add(QStringLiteral("Expand All"), RVUIIdAllFiltersExpand, menuMode && filters);
    menu->addItem(RVAppStyleMenuItem::separatorItem());
    auto* save = RVAppStyleMenuItem::itemWithTitle(
        RVSLocalization::localizedStringForKey(QStringLiteral("RVCustKeySaveFiltersPreset")),
        [this](RVSuperMenuItem*) { createNewPreset(); });
    save->setEnabled(menuMode && filters);
    menu->addItem(save);
    // Returning here also leaves out the separator, so the menu doesn't end in an empty section.
    // An item added below this point would vanish together with the rasterize item.
    if (hiddenMark(RVUIIdLayerRasterize))
        return menu;
    menu->addItem(RVAppStyleMenuItem::separatorItem());
    // True when the active layer is the first in the processor's list. With layers A and B, A
    // can't be rasterized from here, while B can if it has filters and the mode allows it.
    const bool initial = processor && active && !processor->layers().isEmpty() && processor->layers().first() == active;
    // Document and layer are both held weakly, and the click does nothing unless both still exist.
    std::weak_ptr<RVMainModelProtocol> weakDocument = doc;
    auto* rasterize = RVAppStyleMenuItem::itemWithTitle(
        RVSLocalization::localizedStringForKey(QStringLiteral("Rasterize All")),
        [weakDocument, layer = std::weak_ptr(active)](RVSuperMenuItem*) {
            const auto document = weakDocument.lock();
            if (const RVLayerPtr target = layer.lock(); document && target)
                RVDocumentRasterize::rasterizeLayer(*document, target);
        });
    rasterize->setEnabled(menuMode && active && !initial && !active->subLayers().isEmpty());
    menu->addItem(rasterize);
    return menu;
}

void RVAdjustHeaderViewController::createNewPreset()
{
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    // An active layer was reached through the document, so past this check `doc` is known to be
    // set and is used without another test.
    if (!active || active->subLayers().isEmpty())
        return;
    // The window's look creation asks for the name and saves on confirmation.
    if (const auto state = doc->appState())
        state->createNewPreset();
}

void RVAdjustHeaderViewController::deleteAllFilters(const RVLayerPtr& layer)
{
    // The empty workspace replaces the layer's filters; its develop filter stays.
    if (layer)
        RVWorkspaceService::applyWorkspace(RVWorkspaceService::loadEmptyWorkspace(), layer->processor(), layer);
}

void RVAdjustHeaderViewController::btnNamePressed()
{
    // The menu is kept in a member because it must outlive this call while it is on screen.
    // Assigning a new one destroys the previous menu.
    m_menu = makeAllFiltersMenu();
    QPointer<RVAbstractButton> button = m_titleButton;
    // The button is held through a guarded pointer, since the menu may close after the header's
    // view has been destroyed.
    m_menu->setCloseCallback([button] {
        if (button)
            button->setPushed(false);
    });
    m_menu->show(m_titleButton);
    // The menu is also the timer's context, so if it is destroyed within the 300 ms the call is
    // cancelled and the raw pointer is not used.
    QTimer::singleShot(300, m_menu.get(), [menu = m_menu.get()] { menu->logRows(); });
    // Where each row stands once the popover has placed them (for the on-screen tests).
    m_menu->logRowBoxes(QStringLiteral("all filters menu: "));
}

void RVAdjustHeaderViewController::onLayersHaveBeenChanged()
{
    // The buttons are created in loadView(), so before that there is nothing to update.
    if (!isViewLoaded())
        return;
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    // Saving a look and resetting both need at least one sublayer in the active layer.
    const bool filters = active && !active->subLayers().isEmpty();
    m_createPresetButton->setEnabled(filters);
    m_restartEffectsButton->setEnabled(filters);
    validateFiltersButton();
}

void RVAdjustHeaderViewController::validateFiltersButton()
{
    if (!isViewLoaded())
        return;
    const auto doc = mainModel();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const auto state = doc ? doc->appState() : nullptr;
    // Without a panel state model the panel edits.
    const bool editing = !m_toolbarStateModel || m_toolbarStateModel->editingEnabled();
    // Three conditions must hold: the panel allows editing, a processor exists, and it accepts new
    // filters. The pushed state below is independent of them and follows the catalog even while
    // the button is disabled.
    m_addFiltersButton->setEnabled(editing && processor && processor->canAddNewFilters());
    m_addFiltersButton->setPushed(state && state->isFilterCatalogVisible());
}

void RVAdjustHeaderViewController::validateButtons()
{
    if (!isViewLoaded())
        return;
    const auto doc = mainModel();
    const auto state = doc ? doc->appState() : nullptr;
    const bool lens = activeLayerHasLensAndTransform();
    // Both buttons are hidden rather than disabled when the active layer doesn't implement the
    // lens interface.
    m_lensButton->setVisible(lens);
    m_transformButton->setVisible(lens);
    // The pushed look follows the current mode, so the buttons also change when a mode is entered
    // or left by other means than a click here.
    m_lensButton->setPushed(state && state->currentMode() == 1007);
    m_transformButton->setPushed(state && state->currentMode() == 1008);
    validateFiltersButton();
}
