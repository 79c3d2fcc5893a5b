/*
 * Builds and runs a popup menu of three checkable tool modes and one luminosity command, bound to
 * one document and, if given, one layer. Document and layer are held weakly, so each action locks
 * them again and gives up when the document is gone. Each mode item carries its mode in its data,
 * which validateMenu compares with the mode machine's current mode when the menu opens. Choosing a
 * mode item asks that machine for a transition; the luminosity item marks a reaction on the
 * document instead.
 */
#include "RVBrushToolSelectionController.h"

#include "Application/DocumentActions/Reactions/RVDocumentReactions.h"
#include "Common/Controllers/RVMainModelProtocol.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVSLocalization.h"

#include <QPixmap>

RVBrushToolSelectionController* RVBrushToolSelectionController::selectionControllerWithMainModel(
    const std::shared_ptr<RVMainModelProtocol>& document, const RVLayerPtr& layer, QObject* parent)
{
    auto* controller = new RVBrushToolSelectionController(parent);
    controller->m_document = document;
    controller->m_representedLayer = layer;
    // Made without a parent, because a QMenu takes only a widget as parent and this controller is
    // none; the destructor has to delete it.
    controller->m_menu = new QMenu;
    struct Item {
        const char* title;
        std::uint64_t mode;
        const char* image;
    };
    for (const Item& item : {Item{"Brush", RVModeBrush, "brush_mask"}, Item{"Radial Mask", RVModeRadial, "radial_mask"},
                             Item{"Gradient Mask", RVModeGradient, "gradient_mask"}}) {
        QAction* action = controller->m_menu->addAction(RVSLocalization::localizedStringForKey(QString::fromLatin1(item.title)));
        // Stored as qulonglong so that the full 64-bit mode survives the QVariant; validateMenu
        // reads it back with toULongLong.
        action->setData(qulonglong(item.mode));
        action->setCheckable(true);
        const QImage image = properImageNamed(QString::fromLatin1(item.image));
        if (!image.isNull())
            action->setIcon(QPixmap::fromImage(image));
        const std::uint64_t mode = item.mode;
        connect(action, &QAction::triggered, controller, [controller, mode] { controller->changeModeAction(mode); });
    }
    controller->m_menu->addSeparator();
    // Left uncheckable on purpose of the check in validateMenu: that loop skips it, so it stays
    // enabled and shows no mode.
    QAction* luminosity = controller->m_menu->addAction(RVSLocalization::localizedStringForKey(QStringLiteral("Luminosity")));
    const QImage image = properImageNamed(QStringLiteral("luminosity_mask"));
    if (!image.isNull())
        luminosity->setIcon(QPixmap::fromImage(image));
    connect(luminosity, &QAction::triggered, controller, [controller] { controller->luminosityMaskAction(); });
    connect(controller->m_menu, &QMenu::aboutToShow, controller, [controller] { controller->validateMenu(); });
    return controller;
}

RVBrushToolSelectionController::~RVBrushToolSelectionController()
{
    // The QPointer is null if the menu has already been destroyed elsewhere, and deleting null
    // does nothing.
    delete m_menu.data();
}

void RVBrushToolSelectionController::show(QWidget* anchor)
{
    if (!anchor || !m_menu)
        return;
    // An anchor 30 pixels high gives the local point (0, 30), so the menu starts right under its
    // left edge. popup() returns at once, without waiting for a choice.
    m_menu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
    // Where each item is on the screen, for reading a session's log.
    QStringList items;
    for (QAction* action : m_menu->actions())
        if (!action->isSeparator()) {
            const QRect r = m_menu->actionGeometry(action).translated(m_menu->pos());
            items << QStringLiteral("%1 [%2,%3 %4x%5]").arg(action->text()).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
    RV_LOG_DEBUG(QStringLiteral("mask tool menu: ") + items.join(QStringLiteral("; ")));
}

void RVBrushToolSelectionController::validateMenu()
{
    const auto document = m_document.lock();
    const auto state = modeMachineOf(document ? document->appState() : nullptr);
    const std::uint64_t current = state ? state->currentMode() : RVModeUnknown;
    for (QAction* action : m_menu->actions()) {
        if (!action->isCheckable())
            continue;
        const bool on = action->data().toULongLong() == current;
        action->setChecked(on);
        // Without a mode machine no switch is possible, so an item that is not the current one is
        // greyed.
        action->setEnabled(on || state);
    }
}

void RVBrushToolSelectionController::changeModeAction(std::uint64_t mode)
{
    const auto document = m_document.lock();
    const auto state = modeMachineOf(document ? document->appState() : nullptr);
    if (!state)
        return;
    if (const RVLayerPtr layer = m_representedLayer.lock()) {
        if (const RVImageProcessorPtr processor = document->imageProcessor()) {
            // The layer becomes active only if the processor still lists it, but it becomes the
            // edited one either way.
            if (processor->layers().contains(layer))
                processor->setActiveLayer(layer);
            processor->setEditedLayer(layer);
        }
    }
    state->transitStartWithRelease(mode);
}

void RVBrushToolSelectionController::luminosityMaskAction()
{
    const auto document = m_document.lock();
    if (!document)
        return;
    // A menu opened without a layer, or whose layer has gone, falls back to the layer being
    // edited.
    RVLayerPtr layer = m_representedLayer.lock();
    if (!layer)
        if (const RVImageProcessorPtr processor = document->imageProcessor())
            layer = processor->editedLayer();
    if (const auto reaction = document->reaction())
        reaction->reactionMarkWithObject(RVDocumentReactions::kMaskCreateLuminosity, RVDocumentReactions::layerObject(layer));
}
