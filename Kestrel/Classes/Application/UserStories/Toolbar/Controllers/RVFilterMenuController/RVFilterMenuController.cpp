/*
 * Builds a filter's menu from the current state of its model and layer, pops it up below a view
 * and cleans up after it closes. Showing does not block: showMenuOn sets m_menuShown and returns,
 * and menuDidClose later clears the flag, disposes of the menu and tells the state handler.
 * Enabled states are worked out once, in buildMenu, so an open menu does not follow later changes.
 * Blend and mask actions work on the layer directly, the others go to the model.
 */
#include "Controllers/RVFilterMenuController/RVFilterMenuController.h"

#include "Controllers/RVAdjustListHeaderController/RVAdjustListHeaderViewModel.h"

#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Application/Document/Model/RVDocument.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include "RVFoundation/RVLog.h"

#include <QCursor>
#include <QMenu>

namespace {
// Needs a menu already laid out and placed, as the boxes are in screen coordinates: an item at
// (0,26) in a menu at (100,200) is logged at 100,226.
void logItems(const QMenu& menu)
{
    QStringList items;
    for (QAction* item : menu.actions())
        if (!item->isSeparator() && item->isVisible()) {
            const QRect box(menu.mapToGlobal(menu.actionGeometry(item).topLeft()), menu.actionGeometry(item).size());
            items << QStringLiteral("%1 [%2,%3 %4x%5]").arg(item->text()).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        }
    RV_LOG_DEBUG(QStringLiteral("filter menu items: ") + items.join(QStringLiteral("; ")));
}
} // namespace

RVFilterMenuController::RVFilterMenuController(std::shared_ptr<RVFilterModel> model, QObject* parent)
    : QObject(parent), m_model(std::move(model))
{
}

RVFilterMenuController::~RVFilterMenuController()
{
    // The QPointer is null if the parent view has already destroyed the menu, and then nothing is
    // deleted here.
    delete m_menu;
}

QMenu* RVFilterMenuController::buildMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("RVFilterMenu"));
    const RVLayerPtr layer = m_model->layer();
    const RVImageProcessorPtr processor = m_model->imageProcessor();
    const bool enabled = m_model->layerEnabled();

    QAction* reset = menu->addAction(tr("Reset"), this, &RVFilterMenuController::resetFilter);
    reset->setObjectName(QStringLiteral("resetFilter"));
    reset->setEnabled(m_model->hasChanges() || m_model->hasMask());
    QAction* remove = menu->addAction(tr("Delete"), this, &RVFilterMenuController::deleteFilter);
    remove->setObjectName(QStringLiteral("deleteFilter"));
    menu->addSeparator();

    // The develop filter of the base layer offers no blend modes.
    const bool baseDevelop = layer && layer->superlayer() && m_model->isDevelopFilter() && processor
        && !processor->layers().isEmpty() && processor->layers().first().get() == layer->superlayer();
    // Resting on a mode previews it in the document's temporary history; closing the submenu
    // without a choice rolls the preview back.
    const auto document = m_model->mainModel();
    // Held weakly so that the menu's callbacks do not keep the layer alive; once it is gone they
    // do nothing.
    std::weak_ptr<RVLayerProtocol> weakLayer = layer;
    QMenu* blend = RVLayerMenuController::blendModeMenuForLayer(
        layer, document ? document->historyManager() : nullptr, menu,
        [weakLayer](RVBlendModeType mode) {
            if (const auto l = weakLayer.lock())
                l->setBlendMode(mode);
        },
        [weakLayer](RVBlendModeType) {
            // The mode is read back from the layer, so the event names what the layer holds now.
            if (const auto l = weakLayer.lock())
                RVEditImageScreenAction::filterBlendSelection(RVBlendMode::nameForBlendMode(l->blendMode())).fire();
        });
    blend->setTitle(tr("Blend"));
    menu->addMenu(blend);
    blend->menuAction()->setData(int(kBlendTag));
    blend->menuAction()->setObjectName(QStringLiteral("blend"));
    // The modes are disabled one by one and the submenu's own action is left alone.
    for (QAction* item : blend->actions())
        if (!item->isSeparator())
            item->setEnabled(enabled && !baseDevelop);
    menu->addSeparator();

    const bool isDevelopOfParent = layer && layer->superlayer() && layer->superlayer()->developLayer() == layer;
    if (!isDevelopOfParent) {
        QMenu* mask = menu->addMenu(QStringLiteral("Mask"));
        mask->menuAction()->setData(int(kMaskTag));
        mask->menuAction()->setObjectName(QStringLiteral("mask"));
        mask->menuAction()->setEnabled(enabled);
        // The mask is taken once, while building; without one the three actions below are
        // disabled.
        const RVMaskPtr layerMask = layer ? layer->mask() : nullptr;
        QAction* fill = mask->addAction(tr("Fill Mask"), this, [layerMask] { if (layerMask) layerMask->fill(255); });
        QAction* invert = mask->addAction(tr("Invert Mask"), this, [layerMask] { if (layerMask) layerMask->invert(); });
        QAction* clear = mask->addAction(tr("Clear Mask"), this, [layerMask] { if (layerMask) layerMask->clear(); });
        for (QAction* action : {fill, invert, clear})
            action->setEnabled(layerMask != nullptr);
        menu->addSeparator();
    }

    QAction* duplicate = menu->addAction(tr("Duplicate"), this, &RVFilterMenuController::duplicate);
    duplicate->setObjectName(QStringLiteral("duplicate"));
    duplicate->setData(int(kDuplicateTag));
    // The processor answers for its image layers: a filter can be edited when the layer holding it can.
    RVLayerPtr holder = layer;
    // Climbs to the outermost layer: for a filter in layer G inside layer L, top ends at L, and
    // holder becomes L if the processor lists it. Otherwise holder stays the filter's own layer.
    if (processor && layer) {
        RVLayerProtocol* top = layer.get();
        while (top->superlayer())
            top = top->superlayer();
        for (const RVLayerPtr& candidate : processor->layers())
            if (candidate.get() == top)
                holder = candidate;
    }
    duplicate->setEnabled(processor && processor->canAddNewFilters()
                          && (processor->canEditLayer(holder) || m_model->isDodgeBurnEffectLayer()));
    return menu;
}

void RVFilterMenuController::showMenuOn(QWidget* view)
{
    if (m_menuShown || !m_model->layerExists())
        return;
    m_menuShown = true;
    m_menu = buildMenu(view);
    // The cleanup is queued because QMenu hides before it triggers the chosen action; disposing of
    // the menu at once could lose the choice. Until it runs, m_menuShown still turns new requests
    // away.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(this, [this] { menuDidClose(); }, Qt::QueuedConnection);
    });
    const QPoint at = view ? view->mapToGlobal(QPoint(0, view->height())) : QCursor::pos();
    // Where the items are, for reading a session's log (the blend modes when their menu opens).
    for (QMenu* shown : QList<QMenu*>{m_menu} + m_menu->findChildren<QMenu*>())
        connect(shown, &QMenu::aboutToShow, shown, [shown] {
            // aboutToShow comes before the menu is on screen, so the logging waits for the event
            // loop. With the menu as context, the call is dropped if the menu is destroyed first.
            QMetaObject::invokeMethod(shown, [shown] { logItems(*shown); }, Qt::QueuedConnection);
        });
    m_menu->popup(at);
}

void RVFilterMenuController::menuDidClose()
{
    // Cleared before the handler is told, so menuShown() is already false when it runs.
    m_menuShown = false;
    if (m_menu)
        m_menu->deleteLater();
    if (m_stateHandler)
        m_stateHandler->filterMenuDidClose();
}

// Applies the mode stored as a number in the item's data; a null or disabled item changes nothing.
void RVFilterMenuController::menuItemBlendHighlighted(QAction* item)
{
    const RVLayerPtr layer = m_model->layer();
    if (layer && item && item->isEnabled())
        layer->setBlendMode(RVBlendModeType(item->data().toInt()));
}

void RVFilterMenuController::menuItemBlendPressed(QAction* item)
{
    if (!item)
        return;
    // Leaves the check mark on the pressed item alone before its mode is applied.
    if (QMenu* parentMenu = qobject_cast<QMenu*>(item->parent()))
        for (QAction* other : parentMenu->actions())
            other->setChecked(other == item);
    menuItemBlendHighlighted(item);
}
