/*
 * Builds the application's menu bar from the layout table and keeps its menus in step with the
 * current document. Opening a menu first lets menuNeedsUpdate rebuild or retitle its contents,
 * then validates the resulting items. A choice made through perform repeats both steps if its menu
 * is not visible, then goes either to the document's command path, for identifiers starting with
 * "RVUI", or to the command table entry of the item's action. Recent documents and plug-ins bypass
 * perform and carry their own handlers. Menus and items are found by tag, so tags must stay in
 * agreement with the layout.
 */
#include "RVMainMenuController.h"

#include "RVMainMenuLayout.h"
#include "RVMenuCommandPath.h"

#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Application/DocumentActions/RVDocumentFilterPlugin.h"
#include "Application/DocumentActions/RVDocumentMaskMenus.h"
#include "Application/DocumentActions/RVDocumentSaveCommands.h"
#include "Application/DocumentActions/RVRecentDocuments.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/UserStories/Topbar/RVChromeGeometryLog.h"
#include "Application/UserStories/Share/RVCorShareModel.h"
#include "Application/UserStories/Preview/Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/GXCommonLayers.h"
#include "Common/Helpers/RVMenuText.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>

#include <optional>

using namespace RVMainMenuTag;

namespace RVMainMenuItem {
// Identifier and action live in dynamic properties and the tag in the action's data, so plain
// QAction objects suffice. A property that was never set reads as an empty string or 0.
QString identifier(const QAction* item) { return item ? item->property("rvIdentifier").toString() : QString(); }
RVMenuAction action(const QAction* item)
{
    return item ? RVMenuAction(item->property("rvAction").toInt()) : RVMenuAction::None;
}
// Separators and items without data read as 0, the same as a null item, so 0 cannot be used to
// look up one particular item.
qint64 tag(const QAction* item) { return item ? item->data().toLongLong() : 0; }
void setIdentifier(QAction* item, const QString& identifier) { item->setProperty("rvIdentifier", identifier); }
void setAction(QAction* item, RVMenuAction action) { item->setProperty("rvAction", int(action)); }
void setTag(QAction* item, qint64 tag) { item->setData(tag); }
} // namespace RVMainMenuItem

namespace {

QString localized(const QString& key) { return RVSLocalization::localizedStringForKey(key); }
// A menu item's title as shown: localized, its ampersands kept.
QString itemTitle(const QString& key) { return RVMenuText::plain(localized(key)); }

// Both conditions must hold: launched as a plug-in, and owned by one of the two Photoshop hosts. A
// plug-in launch from another owner keeps the items that removeMenuItemForPSPluginMode would take
// out.
bool isPhotoshopLaunch()
{
    const uint64_t owner = RVSPluginModeManager::sharedManager().pluginOwner();
    return RVSApplication::launchMode() == RVLaunchModePlugin
        && (owner == RVPluginOwnerPhotoshop || owner == RVPluginOwnerPhotoshopElements);
}

QMenu* menuOf(const QAction* item)
{
    // An action may be shown by several widgets at once; the first QMenu among them is taken. With
    // no menu the result is null, and perform then runs the item without updating or validating it
    // first.
    for (QObject* owner : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    return nullptr;
}

} // namespace

RVMainMenuController::RVMainMenuController(DocumentProvider currentDocument, QObject* parent)
    : QObject(parent), m_currentDocument(std::move(currentDocument)), m_hooks(standardHooks())
{
}

RVMainMenuController::~RVMainMenuController() = default;

RVMainMenuController::Hooks RVMainMenuController::standardHooks()
{
    Hooks hooks;
    hooks.openLink = [](const QString& url) { GXCommon::openLink(url); };
    return hooks;
}

std::shared_ptr<RVDocument> RVMainMenuController::document() const
{
    // The provider is asked on each call, so the answer follows the current document. Callers keep
    // the returned pointer in a local, which holds the document alive for the length of their
    // work.
    return m_currentDocument ? m_currentDocument() : nullptr;
}

std::shared_ptr<RVAppStateService> RVMainMenuController::appState() const
{
    const auto doc = document();
    return doc ? doc->appStateService() : nullptr;
}

// Without a document or state the answer is false. A caller that must also refuse when there is no
// document has to test for that separately, as actionContext does.
bool RVMainMenuController::isCurrentMode(std::initializer_list<std::int32_t> modes) const
{
    const auto state = appState();
    return state && state->isCurrentMode(modeArray(modes));
}

bool RVMainMenuController::validModeForFiltersMenu() const { return isCurrentMode({2, 1, 9, 10, 1007, 1008}); }
bool RVMainMenuController::validModeForViewMenu() const { return isCurrentMode({2, 1, 9, 10}); }

void RVMainMenuController::awakeFromNib(QMenuBar* bar)
{
    // A second call, or one with no bar, changes nothing, so the menus and their connections are
    // made once.
    if (m_bar || !bar)
        return;
    // Must be set before build, which parents the menus to it. The two configure calls further
    // down search the finished bar by tag and so have to follow build.
    m_bar = bar;
    build();
    bar->installEventFilter(this);
    if (RVSApplication::launchMode() == RVLaunchModePlugin)
        configureFileMenuForPluginMode();
    configurePluginsMenuAvailability();
}

bool RVMainMenuController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == m_bar)   // the type first: a bar being freed is no QMenuBar
        QMetaObject::invokeMethod(this, [this] {
            // Checked again because the queued call runs after the event handler has returned,
            // when the bar may already be gone.
            if (m_bar)
                RVChromeGeometryLog::logMenuBar(*m_bar);
        }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void RVMainMenuController::build()
{
    // Recursive, so it is held in a std::function that captures itself by reference; it is called
    // only while build is running. An entry with an empty title stands for a separator.
    std::function<void(QMenu*, const QList<RVMainMenuLayout::Item>&)> fill = [&](QMenu* menu, const QList<RVMainMenuLayout::Item>& items) {
        for (const RVMainMenuLayout::Item& entry : items) {
            if (entry.title.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction* item = nullptr;
            if (entry.hasSubmenu) {
                auto* submenu = new QMenu(itemTitle(entry.title), menu);
                // Submenus get the same show and hide handling as top-level menus, so opening a
                // menu validates its own items and leaves nested ones to their own opening.
                connectMenu(submenu);
                fill(submenu, entry.submenu);
                item = menu->addMenu(submenu);
            } else {
                item = menu->addAction(itemTitle(entry.title));
            }
            // For a submenu, item is the submenu's own menu action. The tag therefore lands where
            // itemWithTag and menuAction() both find it.
            RVMainMenuItem::setTag(item, entry.tag);
            if (entry.action != RVMenuAction::None)
                RVMainMenuItem::setAction(item, entry.action);
            if (!entry.identifier.isEmpty())
                RVMainMenuItem::setIdentifier(item, entry.identifier);
            if (!entry.key.isEmpty()) {
                if (entry.alternateKey.isEmpty())
                    item->setShortcut(entry.key);
                else
                    item->setShortcuts({entry.key, entry.alternateKey});
                // With the widget context the shortcut responds only when a widget holding the
                // action has the focus, so the key is displayed without being claimed for the
                // whole window.
                if (entry.keyShownOnly)
                    item->setShortcutContext(Qt::WidgetShortcut);
            }
            item->setCheckable(entry.checkable);
            // Items that open a submenu are not connected, because they have no command of their
            // own to run.
            if (!entry.hasSubmenu)
                connect(item, &QAction::triggered, this, [this, item] { perform(item); });
            // These three are remembered because updateLensMenu takes them out of the menu and
            // puts them back; a search by tag would not find them while they are out.
            if (entry.action == RVMenuAction::FixLensDistortion)
                m_lensDistortionItem = item;
            else if (entry.action == RVMenuAction::RemoveChromaticAberration)
                m_chromaticAberrationItem = item;
            else if (entry.action == RVMenuAction::Defringe)
                m_defringeItem = item;
        }
    };
    for (const RVMainMenuLayout::Menu& entry : RVMainMenuLayout::menus()) {
        auto* menu = new QMenu(itemTitle(entry.title), m_bar);
        connectMenu(menu);
        fill(menu, entry.items);
        RVMainMenuItem::setTag(m_bar->addMenu(menu), entry.tag);
    }
    // The lens items stay alive while out of their menu.
    for (QAction* item : {m_lensDistortionItem.data(), m_chromaticAberrationItem.data(), m_defringeItem.data()})
        if (item)
            item->setParent(this);
}

void RVMainMenuController::connectMenu(QMenu* menu)
{
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // Must come before validation: the update may add, remove or replace items, and the list
        // walked below has to be the new one.
        menuNeedsUpdate(menu);
        // The current layer's submenu comes validated by the layer menu controller.
        if (!menu->property("rvValidatedByItsBuilder").toBool())
            for (QAction* item : menu->actions())
                if (!item->isSeparator())
                    validateMenuItem(item);
        QMetaObject::invokeMethod(menu, [menu] { RVChromeGeometryLog::logMenu(*menu); }, Qt::QueuedConnection);
    });
    // Outside an open menu the key equivalents stay live; each is validated when it is typed.
    connect(menu, &QMenu::aboutToHide, this, [menu] {
        if (menu->property("rvValidatedByItsBuilder").toBool())
            return;
        // Qt does not fire the shortcut of a disabled action, so leaving the items as validated
        // would silence keys whose commands become available later. The check is made in perform
        // instead.
        for (QAction* item : menu->actions())
            item->setEnabled(true);
    });
}

// Searches the top level of the bar only. A menu that was removed from the bar gives null, which
// callers have to expect.
QMenu* RVMainMenuController::menuWithTag(qint64 tag) const
{
    if (!m_bar)
        return nullptr;
    for (QAction* item : m_bar->actions())
        if (RVMainMenuItem::tag(item) == tag)
            return item->menu();
    return nullptr;
}

// Depth-first search: an item is tested before the contents of its submenu, so the first match in
// menu order wins when a tag occurs twice. The null test also ends the recursion at items without
// a submenu.
QAction* RVMainMenuController::itemWithTag(const QMenu* menu, qint64 tag)
{
    if (!menu)
        return nullptr;
    for (QAction* item : menu->actions()) {
        if (RVMainMenuItem::tag(item) == tag)
            return item;
        if (QAction* inner = itemWithTag(item->menu(), tag))
            return inner;
    }
    return nullptr;
}

// Made on first use, when the export or share submenu is first filled, and owned by this
// controller through its QObject parent.
RVCorShareModel* RVMainMenuController::shareModel()
{
    if (!m_shareModel)
        m_shareModel = new RVCorShareModel(m_currentDocument, this);
    return m_shareModel;
}

// Reduces the File menu to two items. Save As stays in place but is retitled Save and given
// Ctrl+S; everything else is removed, then Close is appended again, so it ends up last wherever it
// stood before.
void RVMainMenuController::configureFileMenuForPluginMode()
{
    QMenu* file = menuWithTag(kFile);
    if (!file)
        return;
    QAction* close = nullptr;
    QAction* save = nullptr;
    // actions() returns a copy of the list, which is why items can be removed from the menu inside
    // the loop.
    for (QAction* item : file->actions()) {
        const RVMenuAction action = RVMainMenuItem::action(item);
        if (action == RVMenuAction::SaveAs) {
            item->setText(itemTitle(QStringLiteral("Save")));
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
            save = item;
            continue;
        }
        if (action == RVMenuAction::Close)
            close = item;
        file->removeAction(item);
    }
    if (close)
        file->addAction(close);
    (void)save;
}

// Takes the whole plug-ins menu off the bar when it is not available. From then on
// menuWithTag(kPlugins) is null and updatePluginsMenu is no longer reached.
void RVMainMenuController::configurePluginsMenuAvailability()
{
    if (GXCommon::pluginsMenuAvailable() || !m_bar)
        return;
    for (QAction* item : m_bar->actions())
        if (RVMainMenuItem::tag(item) == kPlugins)
            m_bar->removeAction(item);
}

// Removal detaches the item without deleting it, and repeating it on a later update has no effect.
// Outside a Photoshop launch the menu is left alone.
void RVMainMenuController::removeMenuItemForPSPluginMode(QAction* item, QMenu* menu)
{
    if (item && menu && isPhotoshopLaunch())
        menu->removeAction(item);
}

// Runs before a menu is shown and also from perform when the menu is not visible. It changes
// contents, titles and check marks; validateMenuItem follows it in both cases.
void RVMainMenuController::menuNeedsUpdate(QMenu* menu)
{
    if (!menu)
        return;
    const auto state = appState();
    // Export and Share are submenus inside File, so they are compared through the item that holds
    // them rather than through the bar. In plug-in mode those items have been removed and the
    // search finds nothing.
    for (const qint64 tag : {kExport, kShare}) {
        if (QAction* item = itemWithTag(menuWithTag(kFile), tag); item && item->menu() == menu) {
            if (tag == kExport)
                shareModel()->fillOpenInMenu(menu);
            else
                shareModel()->fillShareMenu(menu);
            return;
        }
    }
    // The recent documents submenu is recognized by the tag on its own menu action, the same tag
    // by which the File branch below finds its item.
    if (menu->menuAction() && RVMainMenuItem::tag(menu->menuAction()) == kOnboardingDisabled) {
        updateOpenRecentMenu(menu);
        return;
    }
    if (menu == menuWithTag(kFile)) {
        if (QAction* item = itemWithTag(menu, kOnboardingDisabled))
            item->setEnabled(!(state && state->currentMode() == RVModeOnboarding));
    } else if (menu == menuWithTag(kTools)) {
        updateToolsMenu(menu);
    } else if (menu == menuWithTag(kView)) {
        updateViewMenu(menu);
    } else if (menu == menuWithTag(kApplication)) {
        if (RVSApplication::launchMode() == RVLaunchModePlugin)
            for (QAction* item : menu->actions())
                if (RVMainMenuItem::action(item) == RVMenuAction::InstallPlugins)
                    menu->removeAction(item);
    } else if (menu == menuWithTag(kMask)) {
        updateMaskMenu(menu);
    } else if (menu == menuWithTag(kLens)) {
        updateLensMenu(menu);
    } else if (menu == menuWithTag(kLayers)) {
        updateLayersMenu(menu);
    } else if (menu == menuWithTag(kPlugins)) {
        updatePluginsMenu(menu);
    }
}

// The check mark follows the current mode: each checkable item's tag is translated into a mode and
// compared. With no state nothing is checked.
void RVMainMenuController::updateToolsMenu(QMenu* menu)
{
    const auto state = appState();
    for (QAction* item : menu->actions()) {
        if (RVMainMenuItem::tag(item) == toolSubmenuItemTagForOptionSegmentMode(RVModeCrop))
            removeMenuItemForPSPluginMode(item, menu);
        if (item->isCheckable())
            item->setChecked(state && optionSegmentModeForToolSubmenuItemTag(RVMainMenuItem::tag(item)) == state->currentMode());
    }
}

void RVMainMenuController::updateViewMenu(QMenu* menu)
{
    const auto state = appState();
    const bool histogram = state && state->histogramVisible();
    const bool layers = state && state->layersVisible();
    const bool adjusters = state && state->isAdjustersVisible();
    const bool presets = state && state->isPresetsVisible();
    for (QAction* item : menu->actions()) {
        switch (RVMainMenuItem::tag(item)) {
        case kShowHistogram: item->setText(itemTitle(histogram ? QStringLiteral("Hide Histogram") : QStringLiteral("Show Histogram"))); break;
        case kShowLayers: item->setText(itemTitle(layers ? QStringLiteral("Hide Layers") : QStringLiteral("Show Layers"))); break;
        case kShowSideToolbar: item->setText(itemTitle(adjusters ? QStringLiteral("RVCustKeyHideSideToolbar") : QStringLiteral("RVCustKeyShowSideToolbar"))); break;
        case kShowPresets: item->setText(itemTitle(presets ? QStringLiteral("RVCustKeyHidePresets") : QStringLiteral("RVCustKeyShowPresets"))); break;
        // One visible panel is enough for the hide title: with the adjusters shown and the presets
        // hidden the item reads as hide, and it reads as show only when both are hidden.
        case kShowAllToolbars: item->setText(itemTitle(adjusters || presets ? QStringLiteral("RVCustKeyHideAllToolbars") : QStringLiteral("RVCustKeyShowAllToolbars"))); break;
        default: break;
        }
    }
    addBackgroundSubMenuIfNeeded(menu);
}

void RVMainMenuController::addBackgroundSubMenuIfNeeded(QMenu* menu)
{
    // The submenu and its separator from the previous showing go first, so repeated openings do
    // not pile up copies and a menu without a document ends up with neither.
    for (qint64 tag : {kBackground, kBackgroundSeparator})
        if (QAction* item = itemWithTag(menu, tag)) {
            menu->removeAction(item);
            item->deleteLater();
        }
    const auto doc = document();
    if (!doc || isCurrentMode({100, 99, 200}))
        return;
    const QList<QAction*> items = menu->actions();
    int anchor = -1;
    for (int i = 0; i < items.size(); ++i)
        if (RVMainMenuItem::tag(items[i]) == kBackgroundAnchor)
            anchor = i;
    // Covers both a missing anchor, -1, and an anchor in first place, 0, since the code below
    // needs the item just before it.
    if (anchor < 1)
        return;
    // The canvas's own background menu, with the canvas as its delegate: a choice paints it. With
    // no canvas yet, a choice is only remembered.
    RVColorSelectionMenuDelegate* canvas = RVPreviewViewController::backgroundMenuDelegateOfWindow(doc->appState()->currentWindow());
    RVColorSelectionMenu* background = RVBackgroundColorSelectionMenu::menuWithType(0, canvas, menu);
    background->setTitle(itemTitle(QStringLiteral("Background")));
    background->selectItemWithIndex(canvas ? doc->appState()->selectedBackgroundColorIdx() : RVColorSelectionMenu::kSavedIndex);
    // Insertion is before the anchor's predecessor, not the anchor. With A, B, anchor the index is
    // 2 and the predecessor is B, which gives A, separator, Background, B, anchor.
    QAction* before = items[anchor - 1];
    QAction* item = menu->insertMenu(before, background);
    RVMainMenuItem::setTag(item, kBackground);
    QAction* separator = menu->insertSeparator(item);
    RVMainMenuItem::setTag(separator, kBackgroundSeparator);
}

// Rebuilds the editing part of the menu and leaves the fixed items at its end. The fixed items are
// detached and added back, so their connections and properties survive.
void RVMainMenuController::updateMaskMenu(QMenu* menu)
{
    QList<QAction*> kept;
    for (QAction* item : menu->actions()) {
        // An item tagged 709 is rebuilt and one tagged 710 is kept. Separators carry tag 0, so the
        // one added below the editing items is dropped each time instead of accumulating. The
        // unsigned cast would also keep a negative tag.
        if (quint64(RVMainMenuItem::tag(item)) > 709)
            kept.push_back(item);
        menu->removeAction(item);
        // Deletion has to be deferred: perform may have been called by this very item and still
        // uses it after the update returns.
        if (!kept.contains(item))
            item->deleteLater();
    }
    const auto entries = RVDocumentMaskMenus::editMaskMenu(0, false);
    // No answer is treated as an empty list, which leaves just the kept items after a separator.
    for (const RVDocumentMaskMenus::Entry& entry : entries.value_or(QList<RVDocumentMaskMenus::Entry>())) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        const QString identifier = RVMenuCommandPath::identifierForMark(entry.mark);
        static const QHash<std::int64_t, QString> titles = {
            {RVDocumentMaskMenus::kMaskFill, QStringLiteral("Fill Mask")},
            {RVDocumentMaskMenus::kMaskInvert, QStringLiteral("Invert Mask")},
            {RVDocumentMaskMenus::kMaskClear, QStringLiteral("Clear Mask")},
            {RVDocumentMaskMenus::kMaskCopy, QStringLiteral("Copy Mask")},
            {RVDocumentMaskMenus::kMaskPaste, QStringLiteral("Paste Mask")},
        };
        QAction* item = menu->addAction(itemTitle(titles.value(entry.mark)));
        RVMainMenuItem::setIdentifier(item, identifier);
        // The mark is stored on the item so that handlingUI can use it directly; it takes
        // precedence over the one derived from the identifier.
        item->setProperty("rvMark", qint64(entry.mark));
        connect(item, &QAction::triggered, this, [this, item] { perform(item); });
    }
    if (!kept.isEmpty()) {
        menu->addSeparator();
        menu->addActions(kept);
    }
}

// Shows the three lens items according to the active layer: none for an adjustment layer, defringe
// alone for a layer that is not raw, all three for a raw one. Without an active layer the menu
// stays as it was last arranged.
void RVMainMenuController::updateLensMenu(QMenu* menu)
{
    for (qint64 tag : {kLensFilter, kTransformFilter})
        if (QAction* item = itemWithTag(menu, tag))
            removeMenuItemForPSPluginMode(item, menu);
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr layer = processor ? processor->activeLayer() : nullptr;
    if (!layer)
        return;
    const bool adjustment = layer->isAdjustmentLayer();
    const bool raw = layer->isRaw();
    QAction* lens = m_lensDistortionItem;
    QAction* aberration = m_chromaticAberrationItem;
    QAction* defringe = m_defringeItem;
    auto inMenu = [menu](QAction* item) { return item && menu->actions().contains(item); };
    if (adjustment || !raw) {
        if (inMenu(lens)) {
            // Lens distortion and chromatic aberration enter and leave together, so the presence
            // of the first decides for both.
            menu->removeAction(lens);
            if (aberration)
                menu->removeAction(aberration);
        }
        if (adjustment && inMenu(defringe))
            menu->removeAction(defringe);
        if (!adjustment && defringe && !inMenu(defringe))
            menu->insertAction(menu->actions().value(0), defringe);
    } else {
        if (lens && !inMenu(lens)) {
            // Both items go before the same neighbor, which keeps their order. From defringe, X
            // the result is lens, aberration, defringe, X. In an empty menu the neighbor is null
            // and Qt appends.
            QAction* before = inMenu(defringe) ? defringe : menu->actions().value(0);
            menu->insertAction(before, lens);
            if (aberration)
                menu->insertAction(before, aberration);
        }
        // Defringe belongs right after aberration. After an adjustment layer the menu X has just
        // become lens, aberration, X; aberration is at 1, so defringe goes in before index 2,
        // ahead of X.
        if (defringe && !inMenu(defringe))
            menu->insertAction(menu->actions().value(inMenu(aberration) ? menu->actions().indexOf(aberration) + 1 : 0), defringe);
    }
    // The marks are read from the layer, so they replace whatever toggle Qt made on the item when
    // it was triggered.
    if (lens)
        lens->setChecked(GXCommonLayers::fixLensDistortionEnabledForLayer(layer));
    if (aberration)
        aberration->setChecked(GXCommonLayers::removeChromaticAberrationEnabledForLayer(layer));
    if (defringe)
        defringe->setChecked(GXCommonLayers::defringeEnabledForLayer(layer));
}

void RVMainMenuController::updateLayersMenu(QMenu* menu)
{
    // No layer of bracketed images is offered from the menu bar: its holder stays out of sight.
    if (QAction* brackets = itemWithTag(menu, kHDRBrackets))
        brackets->setVisible(false);
    // The current layer's submenu is the layer menu of the active layer, made anew for each showing.
    QAction* current = itemWithTag(menu, kCurrentLayer);
    const auto doc = document();
    const RVImageProcessorPtr processor = doc ? doc->imageProcessor() : nullptr;
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    if (!current)
        return;
    // The item's own submenu holds the built menu's items: replacing the submenu would take the
    // item with it (a menu deletes its own action).
    QMenu* holder = current->menu();
    if (!holder)
        return;
    // The menus built for earlier showings are found by object name and deleted before the holder
    // is refilled, otherwise one would remain for each opening.
    for (QMenu* built : holder->findChildren<QMenu*>(QStringLiteral("RVLayerMenu"), Qt::FindDirectChildrenOnly))
        delete built;
    holder->clear();
    QMenu* layerMenu = doc && active ? RVLayerMenuController::forDocument(doc)->menuForLayer(active, holder) : nullptr;
    if (layerMenu) {
        layerMenu->hide();
        // The holder shows the built menu's own actions rather than copies, so the built menu has
        // to stay alive as long as they are shown; it is deleted at the next update.
        holder->addActions(layerMenu->actions());
    }
    // Read by connectMenu: validation is skipped on showing, and items are not enabled wholesale
    // on hiding, which would undo the states set by the layer menu.
    holder->setProperty("rvValidatedByItsBuilder", true);
    // This method runs again for each showing, so the property keeps the connection from being
    // made more than once.
    if (!holder->property("rvLogsRows").toBool()) {
        holder->setProperty("rvLogsRows", true);
        connect(holder, &QMenu::aboutToShow, holder, [holder] {
            QMetaObject::invokeMethod(holder, [holder] { RVChromeGeometryLog::logMenu(*holder); }, Qt::QueuedConnection);
        });
    }
}

void RVMainMenuController::updateOpenRecentMenu(QMenu* menu)
{
    // The recent documents, then "Clear Menu"; an item opens its file as Open does.
    menu->clear();
    const QList<QUrl> urls = RVRecentDocuments::recentDocumentURLs();
    // The titles are used by index alongside the URLs, so both lists must have the same length and
    // order.
    const QStringList titles = RVRecentDocuments::menuTitles(urls);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        QAction* item = menu->addAction(titles[i]);
        RVMainMenuItem::setAction(item, RVMenuAction::OpenRecentDocument);
        item->setToolTip(urls[i].toLocalFile());
        // The URL is captured by value because the list is gone by the time the item is chosen.
        connect(item, &QAction::triggered, this, [url = urls[i]] {
            if (RVDocumentController* documents = RVDocumentController::sharedDocumentController())
                documents->openDocumentsWithContentsOfURLs({url});
        });
    }
    if (!urls.isEmpty())
        menu->addSeparator();
    QAction* clear = menu->addAction(localized(QStringLiteral("Clear Menu")));
    RVMainMenuItem::setAction(clear, RVMenuAction::ClearRecentDocuments);
    connect(clear, &QAction::triggered, this, [] { RVRecentDocuments::clearRecentDocuments(); });
}

void RVMainMenuController::updatePluginsMenu(QMenu* menu)
{
    // The maker's products, the recent plug-ins inline, then "Other" with "Open Plugin..." and the
    // plug-ins found; a choice goes to the document.
    menu->clear();
    // Looks the document up when the choice is made, not when the menu is filled, and does nothing
    // if there is none by then.
    const auto launch = [this](std::int64_t tag, std::int64_t index) {
        const auto doc = document();
        if (!doc)
            return;
        // launchPlugin receives just the tag, so for recent and other plug-ins the chosen index
        // has to be stored before the call.
        if (tag == RVDocumentFilterPlugin::kRecentPluginTag)
            RVPSPluginsHelper::setSelectedRecentPluginMenuIndex(index);
        else if (tag == RVDocumentFilterPlugin::kOtherPluginTag)
            RVPSPluginsHelper::setSelectedPhotoshopPluginMenuIndex(index);
        // The document's commands keep the run while they wait for editing mode.
        RVDocumentSaveCommands::forDocument(doc)->launchPlugin(tag);
    };
    std::function<void(QMenu*, const QList<RVPSPluginsHelper::MenuEntry>&)> fill =
        [&](QMenu* into, const QList<RVPSPluginsHelper::MenuEntry>& entries) {
            for (const RVPSPluginsHelper::MenuEntry& entry : entries) {
                if (entry.isSeparator()) {
                    into->addSeparator();
                    continue;
                }
                const QString title = entry.localized ? itemTitle(entry.title) : RVMenuText::plain(entry.title);
                if (!entry.submenu.isEmpty()) {
                    QMenu* submenu = into->addMenu(title);
                    RVMainMenuItem::setTag(submenu->menuAction(), entry.tag);
                    // Submenus are connected as in build, so their items are validated on opening
                    // too; carrying no identifier, they are judged through the command table and
                    // the default rule.
                    connectMenu(submenu);
                    fill(submenu, entry.submenu);
                    continue;
                }
                QAction* item = into->addAction(title);
                RVMainMenuItem::setTag(item, entry.tag);
                const std::int64_t tag = entry.tag;
                const std::int64_t index = entry.index;
                connect(item, &QAction::triggered, this, [launch, tag, index] { launch(tag, index); });
            }
        };
    fill(menu, RVPSPluginsHelper::pluginsMenuEntries());
}

// Applies the document's rules for one mark to the item: visibility, title, key, check mark and
// enabled state. Without a validator the item is disabled and its other properties are left as
// they are.
bool RVMainMenuController::handlingUI(QAction* item)
{
    const auto doc = document();
    const std::int64_t mark = item->property("rvMark").isValid()
        ? item->property("rvMark").toLongLong()
        : RVMenuCommandPath::markForIdentifier(RVMainMenuItem::identifier(item));
    const auto validator = doc ? doc->validator() : nullptr;
    if (!validator) {
        item->setEnabled(false);
        return false;
    }
    item->setVisible(!validator->hiddenMark(mark));
    if (const QString title = validator->titleMark(mark); !title.isEmpty())
        item->setText(RVMenuText::plain(RVSLocalization::localizedStringForKey(title)));
    if (const QString key = validator->keyEquivalentMark(mark); !key.isEmpty()) {
        // The rules name the key; the item keeps its modifiers.
        const QKeySequence own = item->shortcut();
        // An item with Ctrl+S given the key E becomes Ctrl+E. An item that had no shortcut gets
        // the bare key.
        const Qt::KeyboardModifiers modifiers = own.isEmpty() ? Qt::NoModifier : own[0].keyboardModifiers();
        const QKeySequence given(key);
        if (!given.isEmpty())
            item->setShortcut(QKeySequence(QKeyCombination(modifiers, given[0].key())));
    }
    const auto state = doc->appState();
    if (mark == RVUIIdBatch && state)
        state->setFileMenuValidationFlag(!state->fileMenuValidationFlag());
    // The validator may give no answer here, in which case the present check mark stays.
    if (const auto checked = validator->checkedMark(mark))
        item->setChecked(*checked);
    const bool enabled = validator->enabledMark(mark);
    item->setEnabled(enabled);
    return enabled;
}

// Decides in a fixed order: "RVUI" identifiers go to the document's validator, share items keep
// the state they were given, and the rest ask the command table. The result is also written to the
// item, except for share items, where it is only read.
bool RVMainMenuController::validateMenuItem(QAction* item)
{
    if (!item)
        return false;
    const auto answer = [item](bool enabled) {
        item->setEnabled(enabled);
        return enabled;
    };
    if (RVMainMenuItem::identifier(item).startsWith(QStringLiteral("RVUI")))
        return handlingUI(item);
    // The share menu's items are validated when it fills them.
    if (item->property("rvShareItem").toBool())
        return item->isEnabled();

    const RVMenuActionContext context = actionContext(item);
    const RVMenuActionCommand& command = actionCommand(RVMainMenuItem::action(item));
    // A command without its own enabled rule falls back to the default one, given the same
    // context.
    return answer(command.enabled ? command.enabled(context) : defaultItemEnabled(context));
}

// Gathers what the enabled and run functions need in one snapshot. It is made afresh for
// validation and again for running, because the document's state may change in between.
RVMenuActionContext RVMainMenuController::actionContext(QAction* item)
{
    const auto doc = document();
    const auto state = appState();
    const bool progress = state && RVProgress::isProgressActive(state->currentWindow());
    // True without a document, while progress is active in the current window, or in one of the
    // three listed modes. The document needs its own test because isCurrentMode is false without
    // one.
    const bool reduced = !doc || progress || isCurrentMode({100, 99, 200});
    return {*this, item, doc, state, progress, reduced};
}

void RVMainMenuController::perform(QAction* item)
{
    // A typed key equivalent arrives here without the menu having opened.
    if (QMenu* menu = menuOf(item); menu && !menu->isVisible()) {
        menuNeedsUpdate(menu);
        const bool enabled = validateMenuItem(item);
        // Validation may have disabled the item; it is enabled again even when the command is
        // refused, so that its key is heard the next time.
        item->setEnabled(true);
        if (!enabled)
            return;
    }
    const auto doc = document();
    if (RVMainMenuItem::identifier(item).startsWith(QStringLiteral("RVUI"))) {
        // Without a document an "RVUI" item does nothing and does not fall through to the command
        // table.
        if (doc)
            RVMenuCommandPath::reactionIdentifier(*doc, RVMainMenuItem::identifier(item), item->property("rvObject"));
        return;
    }
    if (const RVMenuActionCommand& command = actionCommand(RVMainMenuItem::action(item)); command.run)
        command.run(actionContext(item));
}

void RVMainMenuController::onToolSubmenuItemClick(QAction* item)
{
    const auto state = appState();
    if (!state)
        return;
    const std::uint64_t mode = optionSegmentModeForToolSubmenuItemTag(RVMainMenuItem::tag(item));
    // Choosing the tool already in use starts no transition.
    if (state->currentMode() == mode)
        return;
    // The transition is released only if it was started; a refused start leaves nothing to
    // release.
    if (state->transitStart(mode))
        state->transitRelease(RV_TRANSIT_TAG);
}
