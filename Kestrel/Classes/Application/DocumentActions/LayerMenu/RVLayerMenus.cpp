// The menus of the layer menu controller. Items carry the operation's name as object name and hold
// their layer weakly; each is enabled by validate() when the menu is built.
#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"

#include "Service/Services/RVUIConst.h"

#include "Application/DocumentActions/RVDocumentBrushMenus.h"
#include "Application/Document/Model/RVDocument.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVCore/Protocols/RVPlacedLayerProtocol.h"
#include "RVServices/RVSLocalization.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>

namespace {
QString localized(const QString& key) { return RVSLocalization::localizedStringForKey(key); }

constexpr int kBlendTag = 162;

// Shared by the previews and the final choice, so both register under the same text; localized at
// each call, not once at start-up.
QString blendStepName() { return localized(QStringLiteral("Blend Mode")); }
constexpr int kMaskTag = 700;
constexpr int kImageMappingTag = 4709;

// The returned text becomes the item's object name, so it works as an identifier and is not shown
// to the user. The switch has no default, which lets compilers that check enum switches point out
// an operation added without a name; a value outside the enum falls through to the empty string.
// "blend", "mask" and "imageMapping" are also written out as literals where those submenus are
// built, so change both places together.
const char* operationName(RVLayerMenuController::Operation operation)
{
    using O = RVLayerMenuController::Operation;
    switch (operation) {
    case O::ShowHideLayer: return "showHideLayer:";
    case O::DeleteLayer: return "deleteLayer:";
    case O::DeleteLayers: return "menuItemDeleteLayersPressed:";
    case O::RasterizeLayer: return "menuItemRasterizeLayerPressed:";
    case O::DuplicateLayer: return "duplicateLayer:";
    case O::RenameLayer: return "renameLayer:";
    case O::CreatePreset: return "createPreset:";
    case O::ResetAllFilters: return "resetAllFilters:";
    case O::DeleteAllFilters: return "deleteAllFilters:";
    case O::Blend: return "blend";
    case O::AddAdjustmentLayer: return "addAdjustmentLayerAction:";
    case O::AddImageLayer: return "addCustomTextureAction:";
    case O::AddOriginalImageLayer: return "menuItemAddOriginalImageLayerPressed:";
    case O::MergeToStamped: return "menuItemMergeToStampedLayerPressed:";
    case O::MergeVisible: return "menuItemMergeVisibleLayersPressed:";
    case O::MergeAll: return "menuItemMergeAllLayersPressed:";
    case O::Mask: return "mask";
    case O::ImageMapping: return "imageMapping";
    case O::SelectTextureScaleMode: return "selectTextureScaleMode:";
    }
    return "";
}
} // namespace

// Shared by the items of these menus that run an Operation. The enabled state is a snapshot:
// validate() is asked once, here, and nothing refreshes it later, so a menu kept for a second
// showing could offer stale choices.
QAction* RVLayerMenuController::addItem(QMenu* menu, const QString& title, Operation operation, const RVLayerPtr& layer,
                                        std::function<void()> run)
{
    QAction* item = menu->addAction(title);
    item->setObjectName(QString::fromLatin1(operationName(operation)));
    item->setEnabled(validate(operation, layer));
    // The controller is the context object, so Qt drops the connection when the controller is
    // destroyed. The wrapper also swallows the checked flag that triggered() carries, which lets
    // run take no arguments.
    connect(item, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return item;
}

// A list of exactly one layer gets the full single-layer menu; an empty list or two and more get
// the short menu below. With three rows selected, for example, the user sees the two merges and
// Delete Layers.
QMenu* RVLayerMenuController::contextMenuForLayers(const RVLayerList& chosen, QWidget* parent)
{
    if (chosen.size() == 1)
        return contextMenuForLayer(chosen.first(), MenuTypeContext, parent);
    // deleteLayers() takes no argument and finds its targets through this list, so it is replaced
    // before the items are made and validated. The entries are weak: remembering a layer here does
    // not keep it alive.
    m_layers.clear();
    for (const RVLayerPtr& l : chosen)
        m_layers << l;
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("RVLayersMenu"));
    QPointer<RVLayerMenuController> self(this);
    addItem(menu, localized(QStringLiteral("Merge All Layers")), Operation::MergeAll, nullptr,
            [self] { if (self) self->mergeLayersWithLeaveState(RVMergeLeaveStateAll); });
    addItem(menu, localized(QStringLiteral("Merge All Visible Layers")), Operation::MergeVisible, nullptr,
            [self] { if (self) self->mergeLayersWithLeaveState(RVMergeLeaveStateVisible); });
    addItem(menu, localized(QStringLiteral("Delete Layers")), Operation::DeleteLayers, nullptr,
            [self] { if (self) self->deleteLayers(); });
    return menu;
}

QMenu* RVLayerMenuController::contextMenuForLayer(const RVLayerPtr& layer, int type, QWidget* parent)
{
    // An unknown type returns null before m_layers is touched, so the layers remembered from the
    // last menu stay as they were. Callers that pass their own type must expect the null.
    if (type != MenuTypeMain && type != MenuTypeContext)
        return nullptr;
    // A null layer leaves the list empty, but the menu is still built; validate() then decides
    // about each item with a null layer.
    m_layers.clear();
    if (layer)
        m_layers << layer;
    const auto doc = document();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("RVLayerMenu"));
    std::weak_ptr<RVLayerProtocol> weak = layer;
    QPointer<RVLayerMenuController> self(this);
    // Turns a member function that takes a layer into the parameterless callback addItem() wants.
    // The layer is locked only when the item is clicked, so a click does nothing if the layer or
    // the controller has gone meanwhile. data() is needed because QPointer offers no ->* operator.
    auto on = [self, weak](void (RVLayerMenuController::*operation)(const RVLayerPtr&)) {
        return [self, weak, operation] {
            if (auto l = weak.lock(); self && l)
                (self.data()->*operation)(l);
        };
    };
    // Without a document no mark counts as hidden, so the optional items are then shown.
    auto hidden = [doc](std::int64_t mark) { return doc && doc->hiddenMark(mark); };

    QAction* showHide = addItem(menu, showHideTitle(layer), Operation::ShowHideLayer, layer, on(&RVLayerMenuController::showHideLayer));
    Q_UNUSED(showHide);
    menu->addSeparator();
    addItem(menu, localized(QStringLiteral("Delete Layer")), Operation::DeleteLayer, layer, on(&RVLayerMenuController::deleteLayer));
    if (!hidden(160))
        addItem(menu, localized(QStringLiteral("Rasterize Layer")), Operation::RasterizeLayer, layer,
                on(&RVLayerMenuController::rasterizeLayer));
    addItem(menu, localized(QStringLiteral("Duplicate Layer")), Operation::DuplicateLayer, layer,
            on(&RVLayerMenuController::duplicateLayer));
    addItem(menu, localized(QStringLiteral("Rename Layer…")), Operation::RenameLayer, layer, on(&RVLayerMenuController::renameLayer));
    menu->addSeparator();
    // The preset and filter items belong to the main menu's variant only; the context variant goes
    // straight on to Blend.
    if (type == MenuTypeMain) {
        // createPreset() receives this menu as its sender widget. The raw pointer can be captured
        // because the item is a child of the menu and cannot trigger after the menu is destroyed.
        addItem(menu, localized(QStringLiteral("RVCustKeySaveFiltersPreset")), Operation::CreatePreset, layer, [self, weak, menu] {
            if (auto l = weak.lock(); self && l)
                self->createPreset(l, menu);
        });
        addItem(menu, localized(QStringLiteral("Reset All Filters")), Operation::ResetAllFilters, layer,
                on(&RVLayerMenuController::resetAllFilters));
        if (!hidden(147))
            addItem(menu, localized(QStringLiteral("Delete All Filters")), Operation::DeleteAllFilters, layer,
                    on(&RVLayerMenuController::deleteAllFilters));
        menu->addSeparator();
    }
    // Only the context variant hands over the history, and with it come the hover previews and the
    // temporary mode. The main variant passes null, so there the layer changes on a click alone.
    // The first callback does the change and the second only reports it: resting on Multiply, then
    // on Screen, then clicking Screen calls setBlendMode() three times and sends one event.
    QMenu* blend = blendModeMenuForLayer(
        layer, type == MenuTypeContext && doc ? doc->historyManager() : nullptr, menu,
        [self, weak](RVBlendModeType mode) {
            if (auto l = weak.lock(); self && l)
                self->setBlendMode(l, mode);
        },
        [weak](RVBlendModeType) {
            // The name is read back from the layer, not taken from the argument, so the event
            // tells the mode the layer really has. This relies on the choice having been applied
            // before this callback runs.
            if (auto l = weak.lock())
                RVEditImageScreenAction::layerBlendSelection(RVBlendMode::nameForBlendMode(l->blendMode())).fire();
        });
    blend->setTitle(localized(QStringLiteral("Blend")));
    // The submenu's action does not come from addItem(), so its tag, object name and enabled state
    // are set by hand here.
    blend->menuAction()->setData(kBlendTag);
    blend->menuAction()->setObjectName(QStringLiteral("blend"));
    blend->menuAction()->setEnabled(validate(Operation::Blend, layer));
    menu->addMenu(blend);
    menu->addSeparator();
    addTextureMappingMenu(menu, layer);
    menu->addSeparator();
    addMaskMenu(menu, layer, type);
    return menu;
}

// The submenu is added for every layer, and validate() decides whether it can be opened. The check
// mark shows the mode at build time; the items form no exclusive group, so a click does not move
// the mark off the others.
void RVLayerMenuController::addTextureMappingMenu(QMenu* menu, const RVLayerPtr& layer)
{
    QMenu* mapping = menu->addMenu(localized(QStringLiteral("Image Mapping")));
    mapping->setObjectName(QStringLiteral("RVImageMappingMenu"));
    mapping->menuAction()->setData(kImageMappingTag);
    mapping->menuAction()->setObjectName(QStringLiteral("imageMapping"));
    mapping->menuAction()->setEnabled(validate(Operation::ImageMapping, layer));
    const RVPlacedLayerProtocol* placed = RVPlacedLayer(layer);
    // A layer that is not a placed layer counts as mode 0 for the check marks.
    const int64_t current = placed ? placed->textureScaleMode() : 0;
    std::weak_ptr<RVLayerProtocol> weak = layer;
    QPointer<RVLayerMenuController> self(this);
    const std::pair<int64_t, const char*> modes[] = {{RVTextureScaleModeFill, "Fill"},
                                                     {RVTextureScaleModeScaleToFit, "Scale To Fit"},
                                                     {RVTextureScaleModeFit, "Fit"}};
    for (const auto& [mode, title] : modes) {
        // The init-capture copies the mode out of the structured binding, whose names cannot be
        // captured plainly before C++20.
        QAction* item = addItem(mapping, localized(QString::fromLatin1(title)), Operation::SelectTextureScaleMode, layer,
                                [self, weak, mode = mode] {
                                    if (auto l = weak.lock(); self && l)
                                        self->selectTextureScaleMode(l, mode);
                                });
        item->setData(qint64(mode));
        item->setCheckable(true);
        item->setChecked(current == mode);
    }
}

// Only the submenu's own action is set up here. Its entries come from the helper shared with the
// mask thumbnail, so a change to them belongs there and shows in both places.
void RVLayerMenuController::addMaskMenu(QMenu* menu, const RVLayerPtr& layer, int type)
{
    QMenu* mask = menu->addMenu(localized(QStringLiteral("Mask")));
    mask->setObjectName(QStringLiteral("RVMaskMenu"));
    mask->menuAction()->setData(kMaskTag);
    mask->menuAction()->setObjectName(QStringLiteral("mask"));
    mask->menuAction()->setEnabled(validate(Operation::Mask, layer));
    // The document's mask menu, as the mask thumbnail's right click shows it.
    RVDocumentBrushMenus::fillMaskMenu(*mask, document(), layer, type);
}

// None of these operations concerns an existing layer, so validate() gets null for each, and the
// layers remembered in m_layers are left alone.
QMenu* RVLayerMenuController::addLayerContextMenu(QWidget* parent)
{
    const auto doc = document();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("RVAddLayerMenu"));
    QPointer<RVLayerMenuController> self(this);
    addItem(menu, localized(QStringLiteral("Add New Adjustment Layer")), Operation::AddAdjustmentLayer, nullptr,
            [self] { if (self) self->addAdjustmentLayer(false); });
    addItem(menu, localized(QStringLiteral("Add New Image Layer...")), Operation::AddImageLayer, nullptr,
            [self] { if (self) self->addCustomTexture(); });
    if (!(doc && doc->hiddenMark(RVUIIdAddOriginalImageLayer)))
        addItem(menu, localized(QStringLiteral("Add New Original Image Layer")), Operation::AddOriginalImageLayer, nullptr, [self] {
            if (!self)
                return;
            // Fired before the layer is added, so the event records the request and not its
            // outcome.
            RVEditImageScreenAction::layerAdded(QStringLiteral("New Original Image Layer")).fire();
            self->addOriginalImageLayer();
        });
    if (!(doc && doc->hiddenMark(RVUIIdLayersCreateStampedLayer))) {
        // Added together with the item it sets apart, so a hidden stamped-layer item leaves no
        // separator dangling at the end.
        menu->addSeparator();
        addItem(menu, localized(QStringLiteral("Create New Stamped Layer")), Operation::MergeToStamped, nullptr,
                [self] { if (self) self->mergeLayersWithLeaveState(RVMergeLeaveStateStamped); });
    }
    return menu;
}

// Each merge has its own mark, so with both hidden the caller gets an empty menu, not null.
QMenu* RVLayerMenuController::layersMenu(QWidget* parent)
{
    const auto doc = document();
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("RVMergeMenu"));
    QPointer<RVLayerMenuController> self(this);
    if (!(doc && doc->hiddenMark(RVUIIdLayersMergeAll)))
        addItem(menu, localized(QStringLiteral("Merge All Layers")), Operation::MergeAll, nullptr,
                [self] { if (self) self->mergeLayersWithLeaveState(RVMergeLeaveStateAll); });
    if (!(doc && doc->hiddenMark(RVUIIdLayersMergeVisible)))
        addItem(menu, localized(QStringLiteral("Merge All Visible Layers")), Operation::MergeVisible, nullptr,
                [self] { if (self) self->mergeLayersWithLeaveState(RVMergeLeaveStateVisible); });
    return menu;
}

// With a history the menu runs as one session: showing it starts the temporary mode, each hover
// applies a mode, and then either a click folds the changes into one step or closing without a
// click cancels them. With a null history only clicks act and no session is opened. The function
// is static and changes no layer itself; that is left to `highlighted`.
QMenu* RVLayerMenuController::blendModeMenuForLayer(const RVLayerPtr& layer, const RVHistoryManagerPtr& history, QWidget* parent,
                                                    std::function<void(RVBlendModeType)> highlighted,
                                                    std::function<void(RVBlendModeType)> chosen)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("RVBlendMenu"));
    // Shared between the show, trigger and hide handlers and the queued check. It lives on the
    // heap because that check may run after the menu has been deleted.
    auto choice = std::make_shared<bool>(false);
    // Modes in the engine's order, grouped as their effect is: normal; darkening; lightening;
    // contrast; difference; the components.
    const QList<QList<RVBlendModeType>> groups = {
        {RVBlendModeType::Normal},
        {RVBlendModeType::Darken, RVBlendModeType::Multiply, RVBlendModeType::ColorBurn},
        {RVBlendModeType::Lighten, RVBlendModeType::Screen},
        {RVBlendModeType::Overlay, RVBlendModeType::SoftLight, RVBlendModeType::HardLight},
        {RVBlendModeType::Difference, RVBlendModeType::Subtract},
        {RVBlendModeType::Hue, RVBlendModeType::Color, RVBlendModeType::Luminosity},
    };
    for (const auto& group : groups) {
        // The menu is empty only before the first group, so the six groups give fourteen modes
        // with five separators between them.
        if (!menu->isEmpty())
            menu->addSeparator();
        for (RVBlendModeType mode : group) {
            QAction* item = menu->addAction(RVBlendMode::nameForBlendMode(mode));
            item->setObjectName(QStringLiteral("menuItemBlendPressed:"));
            item->setData(int(mode));
            item->setCheckable(true);
            item->setChecked(layer && layer->blendMode() == mode);
            // Previews are connected only where a history can take them back; without one, merely
            // passing over an item would change the layer for good.
            if (history)
                QObject::connect(item, &QAction::hovered, menu, [item, highlighted, history] {
                    if (!highlighted || !item->isEnabled())
                        return;
                    // Previews and the choice collapse into one step of this name.
                    history->registerHistoryWithActionName(blendStepName());
                    highlighted(RVBlendModeType(item->data().toInt()));
                });
            QObject::connect(item, &QAction::triggered, menu, [menu, item, highlighted, chosen, history, choice] {
                // Exclusivity is done by hand. Qt has already toggled the clicked item when
                // triggered() arrives, so choosing the current mode again would leave it unchecked
                // without this loop.
                for (QAction* other : menu->actions())
                    other->setChecked(other == item);
                *choice = true;
                const auto mode = RVBlendModeType(item->data().toInt());
                // The mode is applied once more even if a hover has just previewed it, so the
                // result does not depend on a preview having run.
                if (history)
                    history->registerHistoryWithActionName(blendStepName());
                if (highlighted)
                    highlighted(mode);
                // Has to follow the last `highlighted` call, so that the chosen mode is part of
                // what gets folded. Hovering Darken, then Multiply, then clicking Multiply
                // registers three changes under one name and leaves a single step.
                if (history)
                    history->applyTemporaryAndRemoveSameLogicSteps(true);
                if (chosen)
                    chosen(mode);
            });
        }
    }
    if (history) {
        // The flag is cleared at every showing; a choice left over from an earlier one would keep
        // the next dismissal from being rolled back.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [history, choice] {
            *choice = false;
            history->startTemporaryHistoryMode();
        });
        // A choice arrives after the menu hides: the roll-back waits for the events of this turn.
        QObject::connect(menu, &QMenu::aboutToHide, menu, [history, choice] {
            // Posted to the application object and not to the menu: a call queued for the menu
            // would be lost if its owner deletes it right after closing, and the temporary mode
            // would stay on.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [history, choice] {
                    // After Escape the flag is still false and the previews are cancelled. After a
                    // click it is true, so the finished step stays. The mode is asked as well
                    // because something else may have ended it before this call runs.
                    if (!*choice && history->isInTemporaryHistoryMode())
                        history->cancelTemporaryHistory();
                },
                Qt::QueuedConnection);
        });
    }
    return menu;
}
