#include "RVMainMenuController.h"

#include "RVMainMenuLayout.h"
#include "RVMenuCommandPath.h"

#include "Application/DocumentActions/RVDocumentExportToImage.h"
#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Application/DocumentActions/RVDocumentFilterPlugin.h"
#include "Application/Window/Support/RVWindowEnvironment.h"
#include "Application/DocumentActions/RVDocumentMaskMenus.h"
#include "Application/DocumentActions/RVDocumentSaveCommands.h"
#include "Application/DocumentActions/RVRecentDocuments.h"
#include "Application/DocumentActions/Reactions/RVDocumentRasterize.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/UserStories/Topbar/RVChromeGeometryLog.h"
#include "Application/UserStories/PluginsInstall/RVCorvanePluginsInstallWindow.h"
#include "Application/UserStories/Share/RVCorShareModel.h"
#include "Application/UserStories/Preview/Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "Application/Window/Window/RVWindow.h"
#include "Common/Helpers/GXCommon.h"
#include "Common/Helpers/GXCommonLayers.h"
#include "Common/Helpers/RVMenuText.h"
#include "Application/UserStories/Looks/RVPresetPackImport.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVPSPluginsServices/RVPSPluginsHelper.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"
#include "RVServices/RVServiceUtils.h"

#include <QApplication>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

#include <optional>

using namespace RVMainMenuTag;

namespace RVMainMenuItem {
QString identifier(const QAction* item) { return item ? item->property("rvIdentifier").toString() : QString(); }
QByteArray action(const QAction* item) { return item ? item->property("rvAction").toByteArray() : QByteArray(); }
qint64 tag(const QAction* item) { return item ? item->data().toLongLong() : 0; }
void setIdentifier(QAction* item, const QString& identifier) { item->setProperty("rvIdentifier", identifier); }
void setAction(QAction* item, const QByteArray& action) { item->setProperty("rvAction", action); }
void setTag(QAction* item, qint64 tag) { item->setData(tag); }
} // namespace RVMainMenuItem

namespace {

QString localized(const QString& key) { return RVSLocalization::localizedStringForKey(key); }
// A menu item's title as shown: localized, its ampersands kept.
QString itemTitle(const QString& key) { return RVMenuText::plain(localized(key)); }

// The layer items forward to the document's layer menu controller, which also validates them.
std::optional<RVLayerMenuController::Operation> layerOperationFor(const QByteArray& action)
{
    using Operation = RVLayerMenuController::Operation;
    static const QHash<QByteArray, Operation> operations = {
        {"addAdjustmentLayerAction:", Operation::AddAdjustmentLayer},
        {"addCustomTextureAction:", Operation::AddImageLayer},
        {"addOriginalImageLayer:", Operation::AddOriginalImageLayer},
        {"menuItemMergeToStampedLayerPressed:", Operation::MergeToStamped},
        {"menuItemMergeVisibleLayersPressed:", Operation::MergeVisible},
        {"menuItemMergeAllLayersPressed:", Operation::MergeAll},
    };
    const auto found = operations.constFind(action);
    return found == operations.constEnd() ? std::nullopt : std::optional(found.value());
}

void runLayerOperation(RVLayerMenuController& layers, RVLayerMenuController::Operation operation)
{
    using Operation = RVLayerMenuController::Operation;
    switch (operation) {
    case Operation::AddAdjustmentLayer: layers.addAdjustmentLayer(false); break;
    case Operation::AddImageLayer: layers.addCustomTexture(); break;
    case Operation::AddOriginalImageLayer: layers.addOriginalImageLayer(); break;
    case Operation::MergeToStamped: layers.mergeLayersWithLeaveState(RVMergeLeaveStateStamped); break;
    case Operation::MergeVisible: layers.mergeLayersWithLeaveState(RVMergeLeaveStateVisible); break;
    case Operation::MergeAll: layers.mergeLayersWithLeaveState(RVMergeLeaveStateAll); break;
    default: break;
    }
}

bool isPhotoshopLaunch()
{
    const uint64_t owner = RVSPluginModeManager::sharedManager().pluginOwner();
    return RVSApplication::launchMode() == RVLaunchModePlugin
        && (owner == RVPluginOwnerPhotoshop || owner == RVPluginOwnerPhotoshopElements);
}

QMenu* menuOf(const QAction* item)
{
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
    return m_currentDocument ? m_currentDocument() : nullptr;
}

std::shared_ptr<RVAppStateService> RVMainMenuController::appState() const
{
    const auto doc = document();
    return doc ? doc->appState() : nullptr;
}

bool RVMainMenuController::isCurrentMode(std::initializer_list<std::int32_t> modes) const
{
    const auto state = appState();
    return state && state->isCurrentMode(modeArray(modes));
}

bool RVMainMenuController::validModeForFiltersMenu() const { return isCurrentMode({2, 1, 9, 10, 1007, 1008}); }
bool RVMainMenuController::validModeForViewMenu() const { return isCurrentMode({2, 1, 9, 10}); }

void RVMainMenuController::awakeFromNib(QMenuBar* bar)
{
    if (m_bar || !bar)
        return;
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
            if (m_bar)
                RVChromeGeometryLog::logMenuBar(*m_bar);
        }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void RVMainMenuController::build()
{
    std::function<void(QMenu*, const QList<RVMainMenuLayout::Item>&)> fill = [&](QMenu* menu, const QList<RVMainMenuLayout::Item>& items) {
        for (const RVMainMenuLayout::Item& entry : items) {
            if (entry.title.isEmpty()) {
                menu->addSeparator();
                continue;
            }
            QAction* item = nullptr;
            if (entry.hasSubmenu) {
                auto* submenu = new QMenu(itemTitle(entry.title), menu);
                connectMenu(submenu);
                fill(submenu, entry.submenu);
                item = menu->addMenu(submenu);
            } else {
                item = menu->addAction(itemTitle(entry.title));
            }
            RVMainMenuItem::setTag(item, entry.tag);
            if (!entry.action.isEmpty())
                RVMainMenuItem::setAction(item, entry.action);
            if (!entry.identifier.isEmpty())
                RVMainMenuItem::setIdentifier(item, entry.identifier);
            if (!entry.key.isEmpty()) {
                if (entry.alternateKey.isEmpty())
                    item->setShortcut(entry.key);
                else
                    item->setShortcuts({entry.key, entry.alternateKey});
                if (entry.keyShownOnly)
                    item->setShortcutContext(Qt::WidgetShortcut);
            }
            item->setCheckable(entry.checkable);
            if (!entry.hasSubmenu)
                connect(item, &QAction::triggered, this, [this, item] { perform(item); });
            if (entry.action == "onFixLensDistortion:")
                m_lensDistortionItem = item;
            else if (entry.action == "onRemoveChromaticAberration:")
                m_chromaticAberrationItem = item;
            else if (entry.action == "onDefringe:")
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
        for (QAction* item : menu->actions())
            item->setEnabled(true);
    });
}

QMenu* RVMainMenuController::menuWithTag(qint64 tag) const
{
    if (!m_bar)
        return nullptr;
    for (QAction* item : m_bar->actions())
        if (RVMainMenuItem::tag(item) == tag)
            return item->menu();
    return nullptr;
}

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

RVCorShareModel* RVMainMenuController::shareModel()
{
    if (!m_shareModel)
        m_shareModel = new RVCorShareModel(m_currentDocument, this);
    return m_shareModel;
}

void RVMainMenuController::configureFileMenuForPluginMode()
{
    QMenu* file = menuWithTag(kFile);
    if (!file)
        return;
    QAction* close = nullptr;
    QAction* save = nullptr;
    for (QAction* item : file->actions()) {
        const QByteArray action = RVMainMenuItem::action(item);
        if (action == "saveDocumentAs:") {
            item->setText(itemTitle(QStringLiteral("Save")));
            item->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
            save = item;
            continue;
        }
        if (action == "performClose:")
            close = item;
        file->removeAction(item);
    }
    if (close)
        file->addAction(close);
    (void)save;
}

void RVMainMenuController::configurePluginsMenuAvailability()
{
    if (GXCommon::pluginsMenuAvailable() || !m_bar)
        return;
    for (QAction* item : m_bar->actions())
        if (RVMainMenuItem::tag(item) == kPlugins)
            m_bar->removeAction(item);
}

void RVMainMenuController::removeMenuItemForPSPluginMode(QAction* item, QMenu* menu)
{
    if (item && menu && isPhotoshopLaunch())
        menu->removeAction(item);
}

void RVMainMenuController::menuNeedsUpdate(QMenu* menu)
{
    if (!menu)
        return;
    const auto state = appState();
    for (const qint64 tag : {kExport, kShare}) {
        if (QAction* item = itemWithTag(menuWithTag(kFile), tag); item && item->menu() == menu) {
            if (tag == kExport)
                shareModel()->fillOpenInMenu(menu);
            else
                shareModel()->fillShareMenu(menu);
            return;
        }
    }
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
                if (RVMainMenuItem::action(item) == "installPlugins:")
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
        case kShowAllToolbars: item->setText(itemTitle(adjusters || presets ? QStringLiteral("RVCustKeyHideAllToolbars") : QStringLiteral("RVCustKeyShowAllToolbars"))); break;
        default: break;
        }
    }
    addBackgroundSubMenuIfNeeded(menu);
}

void RVMainMenuController::addBackgroundSubMenuIfNeeded(QMenu* menu)
{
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
    if (anchor < 1)
        return;
    // The canvas's own background menu, with the canvas as its delegate: a choice paints it. With
    // no canvas yet, a choice is only remembered.
    RVColorSelectionMenuDelegate* canvas = RVPreviewViewController::backgroundMenuDelegateOfWindow(doc->appState()->currentWindow());
    RVColorSelectionMenu* background = RVBackgroundColorSelectionMenu::menuWithType(0, canvas, menu);
    background->setTitle(itemTitle(QStringLiteral("Background")));
    background->selectItemWithIndex(canvas ? doc->appState()->selectedBackgroundColorIdx() : RVColorSelectionMenu::kSavedIndex);
    QAction* before = items[anchor - 1];
    QAction* item = menu->insertMenu(before, background);
    RVMainMenuItem::setTag(item, kBackground);
    QAction* separator = menu->insertSeparator(item);
    RVMainMenuItem::setTag(separator, kBackgroundSeparator);
}

void RVMainMenuController::updateMaskMenu(QMenu* menu)
{
    QList<QAction*> kept;
    for (QAction* item : menu->actions()) {
        if (quint64(RVMainMenuItem::tag(item)) > 709)
            kept.push_back(item);
        menu->removeAction(item);
        if (!kept.contains(item))
            item->deleteLater();
    }
    const auto entries = RVDocumentMaskMenus::editMaskMenu(0, false);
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
        item->setProperty("rvMark", qint64(entry.mark));
        connect(item, &QAction::triggered, this, [this, item] { perform(item); });
    }
    if (!kept.isEmpty()) {
        menu->addSeparator();
        menu->addActions(kept);
    }
}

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
            QAction* before = inMenu(defringe) ? defringe : menu->actions().value(0);
            menu->insertAction(before, lens);
            if (aberration)
                menu->insertAction(before, aberration);
        }
        if (defringe && !inMenu(defringe))
            menu->insertAction(menu->actions().value(inMenu(aberration) ? menu->actions().indexOf(aberration) + 1 : 0), defringe);
    }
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
    for (QMenu* built : holder->findChildren<QMenu*>(QStringLiteral("RVLayerMenu"), Qt::FindDirectChildrenOnly))
        delete built;
    holder->clear();
    QMenu* layerMenu = doc && active ? RVLayerMenuController::forDocument(doc)->menuForLayer(active, holder) : nullptr;
    if (layerMenu) {
        layerMenu->hide();
        holder->addActions(layerMenu->actions());
    }
    holder->setProperty("rvValidatedByItsBuilder", true);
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
    const QStringList titles = RVRecentDocuments::menuTitles(urls);
    for (qsizetype i = 0; i < urls.size(); ++i) {
        QAction* item = menu->addAction(titles[i]);
        RVMainMenuItem::setAction(item, "openRecentDocument:");
        item->setToolTip(urls[i].toLocalFile());
        connect(item, &QAction::triggered, this, [url = urls[i]] {
            if (RVDocumentController* documents = RVDocumentController::sharedDocumentController())
                documents->openDocumentsWithContentsOfURLs({url});
        });
    }
    if (!urls.isEmpty())
        menu->addSeparator();
    QAction* clear = menu->addAction(localized(QStringLiteral("Clear Menu")));
    RVMainMenuItem::setAction(clear, "clearRecentDocuments:");
    connect(clear, &QAction::triggered, this, [] { RVRecentDocuments::clearRecentDocuments(); });
}

void RVMainMenuController::updatePluginsMenu(QMenu* menu)
{
    // The maker's products, the recent plug-ins inline, then "Other" with "Open Plugin..." and the
    // plug-ins found; a choice goes to the document.
    menu->clear();
    const auto launch = [this](std::int64_t tag, std::int64_t index) {
        const auto doc = document();
        if (!doc)
            return;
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

bool RVMainMenuController::handlingUI(QAction* item)
{
    const auto doc = document();
    const std::int64_t mark = item->property("rvMark").isValid()
        ? item->property("rvMark").toLongLong()
        : RVMenuCommandPath::markForIdentifier(RVMainMenuItem::identifier(item));
    if (!doc) {
        item->setEnabled(false);
        return false;
    }
    item->setVisible(!RVMenuCommandPath::hiddenMark(*doc, mark));
    if (const auto title = RVMenuCommandPath::titleMark(*doc, mark))
        item->setText(RVMenuText::plain(*title));
    if (const auto key = RVMenuCommandPath::keyEquivalentMark(*doc, mark)) {
        // The rules name the key; the item keeps its modifiers.
        const QKeySequence own = item->shortcut();
        const Qt::KeyboardModifiers modifiers = own.isEmpty() ? Qt::NoModifier : own[0].keyboardModifiers();
        const QKeySequence given(*key);
        if (!given.isEmpty())
            item->setShortcut(QKeySequence(QKeyCombination(modifiers, given[0].key())));
    }
    const auto state = doc->appState();
    if (mark == RVUIIdBatch && state)
        state->setFileMenuValidationFlag(!state->fileMenuValidationFlag());
    if (const auto checked = RVMenuCommandPath::checkedMark(*doc, mark))
        item->setChecked(*checked);
    const bool enabled = RVMenuCommandPath::enabledMark(*doc, mark);
    item->setEnabled(enabled);
    return enabled;
}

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

    const QByteArray action = RVMainMenuItem::action(item);
    const auto doc = document();
    const auto state = appState();
    if (action == "addCustomPresetAction:" && state)
        state->setFileMenuValidationFlag(!state->fileMenuValidationFlag());

    const bool progress = state && RVProgress::isProgressActive(state->currentWindow());
    const bool reduced = !doc || progress || isCurrentMode({100, 99, 200});
    const qint64 tag = RVMainMenuItem::tag(item);
    if (const auto operation = layerOperationFor(action))
        return answer(doc && !progress && RVLayerMenuController::forDocument(doc)->validate(*operation, nullptr));
    if (action == "onAbout:" || action == "installPlugins:")
        return answer(!progress);
    // The application's own items live with the document controller; these forward to them.
    if (action == "terminate:" || action == "checkForUpdates:") {
        RVDocumentController* documents = RVDocumentController::sharedDocumentController();
        QAction* own = !documents ? nullptr
            : action == "terminate:" ? documents->quitMenuItem() : documents->checkForUpdatesMenuItem();
        const bool present = own && own->isVisible() && menuOf(own);
        item->setVisible(present);
        return answer(present && (action == "checkForUpdates:" || documents->validateMenuItem(own)));
    }
    if (action == "openDocument:" || tag == kOnboardingDisabled || action == "openRecentDocument:")
        return answer(!isCurrentMode({99, 200}));
    if (action == "clearRecentDocuments:")
        return answer(!isCurrentMode({99, 200}) && !RVRecentDocuments::recentDocumentURLs().isEmpty());
    if (action == "toggleTabBar:") {
        // The title says what the item does now, as the bar is.
        RVWindow* window = nullptr;
        for (QWidget* w : doc ? doc->windowControllers() : QList<QWidget*>())
            if ((window = qobject_cast<RVWindow*>(w)))
                break;
        item->setText(localized(window && window->tabbedWindowCount() > 0 ? QStringLiteral("Hide Tab Bar")
                                                                         : QStringLiteral("Show Tab Bar")));
        return answer(window && !progress && window->validateToggleTabBar());
    }
    if (reduced) {
        // Batch and look packs need no picture: the open-image and HDR screens offer them.
        if (action == "batchProcessingAction:" || action == "addCustomPresetAction:")
            return answer(isCurrentMode({100, 200}));
        if (action == "onUserGuide:" || action == "onVideoTutorials:" || action == "onRuvexBlog:"
            || (tag >= kAccountFirst && tag <= kAccountLast))
            return answer(true);
        return answer(false);
    }

    const RVImageProcessorPtr processor = doc->imageProcessor();
    const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
    bool v = true;
    if (action == "onRotateLeft:" || action == "onRotateRight:" || action == "flipHorizontalItemClick:"
        || action == "flipVerticalItemClick:") {
        v = isCurrentMode({1, 2, 7}) && processor;
    } else if (action == "rasterizeLayer:") {
        // Its own rule first, though it sits in the layers menu: the photo's own layer and a layer
        // without filters have nothing to rasterize.
        v = validModeForFiltersMenu() && active && !active->subLayers().isEmpty() && active != processor->initialLayer();
    } else if (QMenu* holder = menuOf(item); holder && holder == menuWithTag(kLayers)) {
        v = !isCurrentMode({4, 3, 5, 6, 7});
    } else if (action == "showEffectsPopover:") {
        v = processor && processor->canAddNewFilters() && validModeForFiltersMenu();
    } else if (action == "resetFilters:" || action == "deleteAllFilters:" || action == "createNewPreset:") {
        const auto filters = doc->imageProcessorWrapper();
        v = validModeForFiltersMenu() && filters && filters->filtersCount() > 0;
    } else if (action == "saveDocument:" || action == "saveDocumentAs:" || action == "printDocument:") {
        v = doc->documentLoaded();
    } else if (action == "exportToImage:") {
        v = RVDocumentExportToImage::canExportToImage(*doc);
    } else if (action == "openIn:") {
        v = shareModel()->canExport();
    } else if (action == "share:") {
        v = RVDocumentExportToImage::canExportToImage(*doc) && RVMenuCommandPath::enabledMark(*doc, RVUIIdShare);
    }

    if (action == "onCompare:") {
        item->setChecked(state->compareEnabled());
        return answer(isCurrentMode({2, 6}));
    }
    if (action == "onFullScreenPreview:") {
        QWidget* window = state->currentWindow();
        const bool sheet = window && RVProgress::isProgressActive(window);
        return answer(isCurrentMode({1, 2}) && !sheet);
    }
    if (action == "onShowHideClipping:") {
        item->setChecked(state->isClippedPixelsShown());
        return answer(state->isClippedPixelsModeAvailable());
    }
    if (action == "showAdditionalImageInfo:") {
        item->setText(itemTitle(state->isImageInfoAvailable() ? QStringLiteral("Hide Image Info") : QStringLiteral("Show Image Info")));
        return answer(true);
    }
    if (action == "onShowOrHideHisto:" || action == "onShowOrHideLayers:" || action == "showOrHideLeftToolbar:"
        || action == "showOrHidePresets:" || action == "showOrHideAllToolbars:")
        return answer(validModeForViewMenu());
    if (action == "onShowDebugWindow:")
        return answer(true);
    return answer(v);
}

void RVMainMenuController::perform(QAction* item)
{
    // A typed key equivalent arrives here without the menu having opened.
    if (QMenu* menu = menuOf(item); menu && !menu->isVisible()) {
        menuNeedsUpdate(menu);
        const bool enabled = validateMenuItem(item);
        item->setEnabled(true);
        if (!enabled)
            return;
    }
    const auto doc = document();
    if (RVMainMenuItem::identifier(item).startsWith(QStringLiteral("RVUI"))) {
        if (doc)
            RVMenuCommandPath::reactionIdentifier(*doc, RVMainMenuItem::identifier(item), item->property("rvObject"));
        return;
    }
    runAction(RVMainMenuItem::action(item), item);
}

void RVMainMenuController::onToolSubmenuItemClick(QAction* item)
{
    const auto state = appState();
    if (!state)
        return;
    const std::uint64_t mode = optionSegmentModeForToolSubmenuItemTag(RVMainMenuItem::tag(item));
    if (state->currentMode() == mode)
        return;
    if (state->transitStart(mode))
        state->transitRelease(RV_TRANSIT_TAG);
}

void RVMainMenuController::runAction(const QByteArray& action, QAction* item)
{
    const auto doc = document();
    const auto state = appState();
    const auto link = [this](const QString& key) {
        if (m_hooks.openLink)
            m_hooks.openLink(RVServiceUtils::externalPropertyForKey(key));
    };
    if (action == "onAbout:") {
        if (m_hooks.showAbout)
            m_hooks.showAbout();
    } else if (action == "terminate:") {
        if (m_hooks.quit)
            m_hooks.quit();
    } else if (action == "checkForUpdates:") {
        if (RVDocumentController* documents = RVDocumentController::sharedDocumentController())
            if (QAction* own = documents->checkForUpdatesMenuItem())
                own->trigger();
    } else if (action == "openDocument:") {
        if (m_hooks.openDocument)
            m_hooks.openDocument();
    } else if (action == "installPlugins:") {
        QWidget* window = doc && !doc->windowControllers().isEmpty() ? doc->windowControllers().first() : nullptr;
        RVCorvanePluginsInstallWindow::showOn(window);
    } else if (action == "onShowDebugWindow:") {
        if (m_hooks.showDebugWindow)
            m_hooks.showDebugWindow(doc);
    } else if (action == "onUserGuide:") {
        link(QStringLiteral("RVMainMenuUserGuide"));
    } else if (action == "onVideoTutorials:") {
        link(QStringLiteral("RVMainMenuVideoTutorials"));
    } else if (action == "onRuvexBlog:") {
        link(QStringLiteral("RVMainMenuBlog"));
    } else if (action == "onHelpLaunchScreen:") {
        link(QStringLiteral("RVMainMenuHelpLaunchScreen"));
    } else if (action == "onQuentaHdr2017:") {
        link(QStringLiteral("RVMainMenuHDRProduct"));
    } else if (action == "maMenuItemPressed:") {
        static const QHash<qint64, QString> keys = {
            {1201, QStringLiteral("RVMainMenuLogIn")}, {1203, QStringLiteral("RVMainMenuQuickAccess")},
            {1204, QStringLiteral("RVMainMenuMySoftware")}, {1205, QStringLiteral("RVMainMenuPhotoContest")},
            {1206, QStringLiteral("RVMainMenuExclusiveVideos")}, {1207, QStringLiteral("RVMainMenuContact")},
            {1208, QStringLiteral("RVMainMenuReferAndEarn")},
        };
        if (const QString key = keys.value(RVMainMenuItem::tag(item)); !key.isEmpty())
            link(key);
    }
    if (action == "addCustomPresetAction:") {
        QWidget* window = doc && !doc->windowControllers().isEmpty() ? doc->windowControllers().first() : QApplication::activeWindow();
        RVPresetPackImport::importPresetPackWithOpenPanel(window, m_hooks.chooseLookPack);
        return;
    }
    if (!doc || !state)
        return;
    if (const auto operation = layerOperationFor(action)) {
        runLayerOperation(*RVLayerMenuController::forDocument(doc), *operation);
        return;
    }
    const RVImageProcessorPtr processor = doc->imageProcessor();
    if (action == "saveDocument:" || action == "saveDocumentAs:" || action == "printDocument:") {
        // The document's commands keep an action that waits for editing mode until it runs.
        const auto commands = RVDocumentSaveCommands::forDocument(doc);
        if (action == "saveDocument:") {
            commands->saveDocument();
        } else if (action == "saveDocumentAs:") {
            commands->saveDocumentAs();
        } else {
            commands->printDocument();
        }
    } else if (action == "performClose:") {
        for (QWidget* window : doc->windowControllers())
            window->close();
    } else if (action == "exportToImage:") {
        const QList<QWidget*> windows = doc->windowControllers();
        RVDocumentExportToImage::exportToImage(doc, RVDocumentExportToImage::standardHooks(windows.value(0)));
    } else if (action == "newWindowForTab:" || action == "toggleTabBar:") {
        for (QWidget* window : doc->windowControllers())
            if (auto* w = qobject_cast<RVWindow*>(window)) {
                action == "newWindowForTab:" ? w->newWindowForTab() : w->toggleTabBar(true);
                break;
            }
    } else if (action == "batchProcessingAction:") {
        RVWindowEnvironment::shared().showBatchProcessing();
    } else if (action == "onRotateLeft:" || action == "onRotateRight:"
               || action == "onShowHideClipping:" || action == "onCompare:" || action == "onFullScreenPreview:") {
        RVMenuCommandPath::replayKey(*doc, item->shortcut());
    } else if (action == "flipHorizontalItemClick:" && processor) {
        processor->rotateFlip(2);
    } else if (action == "flipVerticalItemClick:" && processor) {
        processor->rotateFlip(3);
    } else if (action == "showEffectsPopover:") {
        state->setFilterCatalogVisible(true);
    } else if (action == "rasterizeLayer:" && processor) {
        RVDocumentRasterize::rasterizeLayer(*doc, processor->activeLayer());
    } else if (action == "resetFilters:") {
        RVMenuCommandPath::reactionMark(*doc, RVUIIdAllFiltersReset);
    } else if (action == "deleteAllFilters:" && processor && processor->activeLayer()) {
        RVWorkspaceService::applyWorkspace(RVWorkspaceService::loadEmptyWorkspace(), processor.get());
    } else if (action == "createNewPreset:") {
        RVMenuCommandPath::reactionMark(*doc, RVUIIdChangeModeReaction);
        state->createNewPreset();
    } else if (action == "onFixLensDistortion:" && processor && processor->activeLayer()) {
        const RVLayerPtr layer = processor->activeLayer();
        GXCommonLayers::setFixLensDistortionEnabled(!GXCommonLayers::fixLensDistortionEnabledForLayer(layer), layer);
    } else if (action == "onRemoveChromaticAberration:" && processor && processor->activeLayer()) {
        const RVLayerPtr layer = processor->activeLayer();
        GXCommonLayers::setRemoveChromaticAberrationEnabled(!GXCommonLayers::removeChromaticAberrationEnabledForLayer(layer), layer);
    } else if (action == "onDefringe:" && processor && processor->activeLayer()) {
        const RVLayerPtr layer = processor->activeLayer();
        GXCommonLayers::setDefringeEnabled(!GXCommonLayers::defringeEnabledForLayer(layer), layer);
    } else if (action == "onToolSubmenuItemClick:") {
        onToolSubmenuItemClick(item);
    } else if (action == "showAdditionalImageInfo:") {
        state->setImageInfoAvailable(!state->isImageInfoAvailable(), true);
    } else if (action == "onShowOrHideHisto:") {
        state->setHistogramVisible(!state->histogramVisible());
    } else if (action == "onShowOrHideLayers:") {
        state->setLayersVisible(!state->layersVisible());
    } else if (action == "showOrHideLeftToolbar:") {
        state->setAdjustersVisible(!state->isAdjustersVisible(), true);
    } else if (action == "showOrHidePresets:") {
        state->setPresetsVisible(!state->isPresetsVisible(), true);
    } else if (action == "showOrHideAllToolbars:") {
        const bool show = !(state->isAdjustersVisible() || state->isPresetsVisible());
        state->setAdjustersVisible(show, true);
        state->setPresetsVisible(show, true);
    }
}
