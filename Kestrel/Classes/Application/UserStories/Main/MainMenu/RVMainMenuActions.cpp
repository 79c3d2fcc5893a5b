// The action table of the menu bar: for each item that is no command of the document's command
// table, its enabled rule and its handler.
#include "RVMainMenuController.h"

#include "RVMenuCommandPath.h"

#include "Application/DocumentActions/LayerMenu/RVLayerMenuController.h"
#include "Application/DocumentActions/RVDocumentExportToImage.h"
#include "Application/DocumentActions/RVDocumentSaveCommands.h"
#include "Application/DocumentActions/RVRecentDocuments.h"
#include "Application/DocumentActions/Reactions/RVDocumentRasterize.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/Looks/RVPresetPackImport.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/UserStories/PluginsInstall/RVCorvanePluginsInstallWindow.h"
#include "Application/UserStories/Share/RVCorShareModel.h"
#include "Application/Window/Support/RVWindowEnvironment.h"
#include "Application/Window/Window/RVWindow.h"
#include "Common/Helpers/GXCommonLayers.h"
#include "Common/Helpers/RVMenuText.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVWorkspaceService.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVServiceUtils.h"

#include <QApplication>
#include <QHash>
#include <QMenu>

namespace {

using Context = RVMenuActionContext;
using Rule = std::function<bool(const Context&)>;
using Handler = std::function<void(const Context&)>;

QString itemTitle(const QString& key) { return RVMenuText::plain(RVSLocalization::localizedStringForKey(key)); }

QMenu* menuOf(const QAction* item)
{
    // An action can sit in several widgets. The first one that is a menu counts, and an action in
    // no menu gives null, which callers have to test.
    for (QObject* owner : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return menu;
    return nullptr;
}

// A rule that holds only while a picture is edited.
Rule withPicture(Rule rule)
{
    // The reduced test runs first and shields the rule. Several wrapped rules use c.document or
    // c.state without a test of their own, so a context that is not reduced must carry both.
    return [rule = std::move(rule)](const Context& c) { return !c.reduced && rule(c); };
}

// A handler that needs the front document and its state.
Handler onDocument(Handler handler)
{
    // Without a document or its state the handler does nothing, which lets the handlers below use
    // both without testing them again.
    return [handler = std::move(handler)](const Context& c) {
        if (c.document && c.state)
            handler(c);
    };
}

// Null stands both for no document and for a document without a processor, so callers need one
// test for the two cases.
RVImageProcessorPtr processorOf(const Context& c) { return c.document ? c.document->imageProcessor() : nullptr; }

// Reads the setting from the active layer and writes its opposite. The getter and setter come in
// as a pair, so they must belong to the same setting; without an active layer nothing happens.
void toggleLens(const Context& c, bool (*enabled)(const RVLayerPtr&), void (*set)(bool, const RVLayerPtr&))
{
    const RVImageProcessorPtr processor = processorOf(c);
    if (const RVLayerPtr layer = processor ? processor->activeLayer() : nullptr)
        set(!enabled(layer), layer);
}

} // namespace

bool RVMainMenuController::defaultItemEnabled(const RVMenuActionContext& c) const
{
    // This test stands before the reduced one on purpose of order: an item with this tag can stay
    // enabled without a picture, as long as the mode is neither 99 nor 200.
    if (RVMainMenuItem::tag(c.item) == RVMainMenuTag::kOnboardingDisabled)
        return !isCurrentMode({99, 200});
    if (c.reduced)
        return false;
    // The holder is tested before the comparison because both sides may be null; an item in no
    // menu would otherwise count as a layers item when that menu does not exist. Only the menu
    // that directly holds the item is compared, so items of a submenu are not covered by this
    // rule.
    if (QMenu* holder = menuOf(c.item); holder && holder == menuWithTag(RVMainMenuTag::kLayers))
        return !isCurrentMode({4, 3, 5, 6, 7});
    return true;
}

const RVMenuActionCommand& RVMainMenuController::actionCommand(RVMenuAction action)
{
    using A = RVMenuAction;
    using Operation = RVLayerMenuController::Operation;
    // The address is looked up from its key when the item is chosen, not when the table is built.
    // The hook is tested then too, so a controller without it ignores the click.
    const auto link = [](const char* key) -> RVMenuActionCommand {
        return {.enabled = [](const Context&) { return true; }, .run = [key](const Context& c) {
                    if (c.menu.m_hooks.openLink)
                        c.menu.m_hooks.openLink(RVServiceUtils::externalPropertyForKey(QString::fromLatin1(key)));
                }};
    };
    // Only the Help menu's first links stay offered without a picture.
    const auto pictureLink = [link](const char* key) {
        RVMenuActionCommand command = link(key);
        // Drops the always-true rule that link has set, so the entry brings no rule of its own.
        command.enabled = {};
        return command;
    };
    // The layer items forward to the document's layer menu controller, which also validates them.
    const auto layerItem = [](Operation operation, std::function<void(RVLayerMenuController&)> run) -> RVMenuActionCommand {
        // The rule and the handler each look up the layer menu controller for the context's
        // document at the time they run, so one table entry serves different documents. Running
        // progress turns the item off before the operation is validated.
        return {.enabled = [operation](const Context& c) {
                    return c.document && !c.progress && RVLayerMenuController::forDocument(c.document)->validate(operation, nullptr);
                },
                .run = onDocument([run](const Context& c) { run(*RVLayerMenuController::forDocument(c.document)); })};
    };
    // The window's own keys: the item shows the key and types it.
    const auto replayed = [](Rule enabled) -> RVMenuActionCommand {
        // The key is read from the item at the time of the click, so the key shown and the key
        // sent cannot drift apart. An item without a shortcut would have no key to send.
        return {.enabled = std::move(enabled),
                .run = onDocument([](const Context& c) { RVMenuCommandPath::replayKey(*c.document, c.item->shortcut()); })};
    };
    // Shared by the two rotations and the two flips, so all four are offered in the same modes.
    // The rotations then replay their key, while the flips call the processor directly.
    const auto rotateOrFlip = [](const Context& c) { return c.menu.isCurrentMode({1, 2, 7}) && processorOf(c); };
    const auto panel = [](std::function<void(RVAppStateService&)> toggle) -> RVMenuActionCommand {
        // The panel items share this one rule, so a new panel needs nothing but its toggle.
        return {.enabled = withPicture([](const Context& c) { return c.menu.validModeForViewMenu(); }),
                .run = onDocument([toggle](const Context& c) { toggle(*c.state); })};
    };
    const auto hasFilters = withPicture([](const Context& c) {
        // A missing wrapper and a count of zero both turn the item off. Reset, remove and save as
        // look share this rule.
        const auto filters = c.document->imageProcessorWrapper();
        return c.menu.validModeForFiltersMenu() && filters && filters->filtersCount() > 0;
    });
    const auto documentLoaded = withPicture([](const Context& c) { return c.document->documentLoaded(); });
    // The rule does not look at c.reduced, so opening a document stays possible without a picture
    // outside modes 99 and 200.
    const auto openable = [](const Context& c) { return !c.menu.isCurrentMode({99, 200}); };
    // The application's own items live with the document controller; these forward to them.
    const auto applicationItem = [](bool quit) -> Rule {
        // This rule does more than answer: it also shows or hides the menu bar's item to match the
        // application's own one. Without a document controller, own is null, present is false, and
        // the item is hidden and disabled; the && then also keeps the null controller from being
        // used in the last line.
        return [quit](const Context& c) {
            RVDocumentController* documents = RVDocumentController::sharedDocumentController();
            QAction* own = !documents ? nullptr : quit ? documents->quitMenuItem() : documents->checkForUpdatesMenuItem();
            const bool present = own && own->isVisible() && menuOf(own);
            c.item->setVisible(present);
            return present && (!quit || documents->validateMenuItem(own));
        };
    };

    // Built once, on the first call, and shared by all controllers from then on. The entries
    // therefore take the controller from c.menu and must not capture this, and they hold helpers
    // such as openable by value, because those are local to the call that filled the table.
    static const QHash<RVMenuAction, RVMenuActionCommand> commands = {
        {A::About, {.enabled = [](const Context& c) { return !c.progress; },
                    .run = [](const Context& c) { if (c.menu.m_hooks.showAbout) c.menu.m_hooks.showAbout(); }}},
        {A::CheckForUpdates, {.enabled = applicationItem(false), .run = [](const Context&) {
             // Triggers the application's own item, so the check for updates has one
             // implementation and whatever is connected to that item runs here too.
             if (RVDocumentController* documents = RVDocumentController::sharedDocumentController())
                 if (QAction* own = documents->checkForUpdatesMenuItem())
                     own->trigger();
         }}},
        {A::InstallPlugins, {.enabled = [](const Context& c) { return !c.progress; }, .run = [](const Context& c) {
             // The list is tested for being empty before first() is used; with no document or no
             // window the install window is shown with a null one.
             QWidget* window = c.document && !c.document->windowControllers().isEmpty() ? c.document->windowControllers().first() : nullptr;
             RVCorvanePluginsInstallWindow::showOn(window);
         }}},
        {A::DebugWindow, {.run = [](const Context& c) { if (c.menu.m_hooks.showDebugWindow) c.menu.m_hooks.showDebugWindow(c.document); }}},
        {A::Quit, {.enabled = applicationItem(true), .run = [](const Context& c) { if (c.menu.m_hooks.quit) c.menu.m_hooks.quit(); }}},
        {A::Open, {.enabled = openable, .run = [](const Context& c) { if (c.menu.m_hooks.openDocument) c.menu.m_hooks.openDocument(); }}},
        {A::OpenRecentDocument, {.enabled = openable}},
        {A::ClearRecentDocuments, {.enabled = [openable](const Context& c) {
             // openable is tested first, so the list of recent documents is not asked for in modes
             // where the item is off anyway.
             return openable(c) && !RVRecentDocuments::recentDocumentURLs().isEmpty();
         }}},
        {A::NewTab, {.enabled = openable, .run = onDocument([](const Context& c) {
             for (QWidget* window : c.document->windowControllers())
                 if (auto* w = qobject_cast<RVWindow*>(window)) {
                     // One tab per click: the loop stops at the first window that is an RVWindow,
                     // however many windows the document has.
                     w->newWindowForTab();
                     break;
                 }
         })}},
        // Batch and look packs need no picture: the open-image and HDR screens offer them.
        {A::BatchProcessing, {.enabled = [](const Context& c) { return !c.reduced || c.menu.isCurrentMode({100, 200}); },
                              .run = onDocument([](const Context&) { RVWindowEnvironment::shared().showBatchProcessing(); })}},
        {A::ImportLookPack, {.enabled = [](const Context& c) {
                                 // Evaluating the rule flips a flag on the state each time, so a
                                 // call made just to learn whether the item is enabled has an
                                 // effect as well. The answer does not depend on the flag.
                                 if (c.state)
                                     c.state->setFileMenuValidationFlag(!c.state->fileMenuValidationFlag());
                                 return !c.reduced || c.menu.isCurrentMode({100, 200});
                             },
                             .run = [](const Context& c) {
                                 // The item is also offered without a picture, so there may be no
                                 // document window; the panel then goes with the application's
                                 // active window.
                                 QWidget* window = c.document && !c.document->windowControllers().isEmpty()
                                     ? c.document->windowControllers().first() : QApplication::activeWindow();
                                 RVPresetPackImport::importPresetPackWithOpenPanel(window, c.menu.m_hooks.chooseLookPack);
                             }}},
        // The document's commands keep an action that waits for editing mode until it runs.
        {A::Save, {.enabled = documentLoaded, .run = onDocument([](const Context& c) { RVDocumentSaveCommands::forDocument(c.document)->saveDocument(); })}},
        {A::SaveAs, {.enabled = documentLoaded, .run = onDocument([](const Context& c) { RVDocumentSaveCommands::forDocument(c.document)->saveDocumentAs(); })}},
        {A::Print, {.enabled = documentLoaded, .run = onDocument([](const Context& c) { RVDocumentSaveCommands::forDocument(c.document)->printDocument(); })}},
        {A::Export, {.enabled = withPicture([](const Context& c) { return RVDocumentExportToImage::canExportToImage(*c.document); }),
                     .run = onDocument([](const Context& c) {
                         // value(0) gives null for an empty list, where first() would need at
                         // least one window.
                         const QList<QWidget*> windows = c.document->windowControllers();
                         RVDocumentExportToImage::exportToImage(c.document, RVDocumentExportToImage::standardHooks(windows.value(0)));
                     })}},
        {A::OpenIn, {.enabled = withPicture([](const Context& c) { return c.menu.shareModel()->canExport(); })}},
        {A::Share, {.enabled = withPicture([](const Context& c) {
             // Sharing needs two consents, an exportable image and the validator's mark for the
             // share control; a missing validator counts as a refusal.
             const auto validator = c.document->validator();
             return RVDocumentExportToImage::canExportToImage(*c.document) && validator && validator->enabledMark(RVUIIdShare);
         })}},
        {A::Close, {.run = onDocument([](const Context& c) {
             for (QWidget* window : c.document->windowControllers())
                 window->close();
         })}},
        {A::AddAdjustment, {.enabled = withPicture([](const Context& c) {
                                const RVImageProcessorPtr processor = processorOf(c);
                                // Even in a valid mode the processor can refuse further filters,
                                // and then the catalog is not offered.
                                return processor && processor->canAddNewFilters() && c.menu.validModeForFiltersMenu();
                            }),
                            .run = onDocument([](const Context& c) { c.state->setFilterCatalogVisible(true); })}},
        {A::ResetAdjustments, {.enabled = hasFilters, .run = onDocument([](const Context& c) {
             RVMenuCommandPath::reactionMark(*c.document, RVUIIdAllFiltersReset);
         })}},
        {A::RemoveAdjustments, {.enabled = hasFilters, .run = onDocument([](const Context& c) {
             const RVImageProcessorPtr processor = processorOf(c);
             // Filters are removed by applying the empty workspace, not one by one. The active
             // layer is tested here because the rule was evaluated earlier and the layer may have
             // gone since.
             if (processor && processor->activeLayer())
                 RVWorkspaceService::applyWorkspace(RVWorkspaceService::loadEmptyWorkspace(), processor.get());
         })}},
        {A::SaveAsLook, {.enabled = hasFilters, .run = onDocument([](const Context& c) {
             RVMenuCommandPath::reactionMark(*c.document, RVUIIdChangeModeReaction);
             c.state->createNewPreset();
         })}},
        {A::NewAdjustmentLayer, layerItem(Operation::AddAdjustmentLayer, [](RVLayerMenuController& l) { l.addAdjustmentLayer(false); })},
        {A::NewImageLayer, layerItem(Operation::AddImageLayer, [](RVLayerMenuController& l) { l.addCustomTexture(); })},
        {A::NewOriginalImageLayer, layerItem(Operation::AddOriginalImageLayer, [](RVLayerMenuController& l) { l.addOriginalImageLayer(); })},
        {A::NewStampedLayer, layerItem(Operation::MergeToStamped, [](RVLayerMenuController& l) { l.mergeLayersWithLeaveState(RVMergeLeaveStateStamped); })},
        {A::MergeVisibleLayers, layerItem(Operation::MergeVisible, [](RVLayerMenuController& l) { l.mergeLayersWithLeaveState(RVMergeLeaveStateVisible); })},
        {A::MergeAllLayers, layerItem(Operation::MergeAll, [](RVLayerMenuController& l) { l.mergeLayersWithLeaveState(RVMergeLeaveStateAll); })},
        // Its own rule, though it sits in the layers menu: the photo's own layer and a layer without
        // filters have nothing to rasterize.
        {A::RasterizeLayer, {.enabled = withPicture([](const Context& c) {
                                 // A layer that is not null implies a processor, so the last
                                 // condition can use processor without a test. For example, the
                                 // initial layer with three filters is refused by that condition,
                                 // and an added layer without sublayers by the one before it.
                                 const RVImageProcessorPtr processor = processorOf(c);
                                 const RVLayerPtr active = processor ? processor->activeLayer() : nullptr;
                                 return c.menu.validModeForFiltersMenu() && active && !active->subLayers().isEmpty()
                                     && active != processor->initialLayer();
                             }),
                             .run = onDocument([](const Context& c) {
                                 if (const RVImageProcessorPtr processor = processorOf(c))
                                     RVDocumentRasterize::rasterizeLayer(*c.document, processor->activeLayer());
                             })}},
        {A::Tool, {.run = onDocument([](const Context& c) { c.menu.onToolSubmenuItemClick(c.item); })}},
        {A::RotateLeft, replayed(withPicture(rotateOrFlip))},
        {A::RotateRight, replayed(withPicture(rotateOrFlip))},
        {A::FlipHorizontal, {.enabled = withPicture(rotateOrFlip), .run = onDocument([](const Context& c) {
             if (const RVImageProcessorPtr processor = processorOf(c))
                 processor->rotateFlip(2);
         })}},
        {A::FlipVertical, {.enabled = withPicture(rotateOrFlip), .run = onDocument([](const Context& c) {
             if (const RVImageProcessorPtr processor = processorOf(c))
                 processor->rotateFlip(3);
         })}},
        {A::Compare, replayed(withPicture([](const Context& c) {
             // The check mark is refreshed as part of the rule, so it shows the state as of the
             // last validation. It is set even in modes where the item ends up disabled.
             c.item->setChecked(c.state->compareEnabled());
             return c.menu.isCurrentMode({2, 6});
         }))},
        {A::ShowClipping, replayed(withPicture([](const Context& c) {
             // Like Compare, the rule also sets the check mark, here before asking whether the
             // clipping display is available at all.
             c.item->setChecked(c.state->isClippedPixelsShown());
             return c.state->isClippedPixelsModeAvailable();
         }))},
        {A::FullScreenPreview, replayed(withPicture([](const Context& c) {
             QWidget* window = c.state->currentWindow();
             // Progress on the window blocks the preview. No current window counts as no progress,
             // so the item then depends on the mode alone.
             const bool sheet = window && RVProgress::isProgressActive(window);
             return c.menu.isCurrentMode({1, 2}) && !sheet;
         }))},
        {A::ImageInfo, {.enabled = withPicture([](const Context& c) {
                            // The rule is used to keep the title current and allows the item
                            // whenever a picture is edited. The handler flips the same state, so
                            // the title names what the click will do.
                            c.item->setText(itemTitle(c.state->isImageInfoAvailable() ? QStringLiteral("Hide Image Info")
                                                                                       : QStringLiteral("Show Image Info")));
                            return true;
                        }),
                        .run = onDocument([](const Context& c) { c.state->setImageInfoAvailable(!c.state->isImageInfoAvailable(), true); })}},
        {A::Histogram, panel([](RVAppStateService& s) { s.setHistogramVisible(!s.histogramVisible()); })},
        {A::Layers, panel([](RVAppStateService& s) { s.setLayersVisible(!s.layersVisible()); })},
        {A::SideToolbar, panel([](RVAppStateService& s) { s.setAdjustersVisible(!s.isAdjustersVisible(), true); })},
        {A::Presets, panel([](RVAppStateService& s) { s.setPresetsVisible(!s.isPresetsVisible(), true); })},
        {A::AllToolbars, panel([](RVAppStateService& s) {
             // One visible bar is enough to make this a hide. With the adjusters shown and the
             // presets hidden, show is false and both end hidden; with both hidden, show is true
             // and both appear. After a click the two bars have been given the same state.
             const bool show = !(s.isAdjustersVisible() || s.isPresetsVisible());
             s.setAdjustersVisible(show, true);
             s.setPresetsVisible(show, true);
         })},
        // The title says what the item does now, as the bar is.
        {A::TabBar, {.enabled = [](const Context& c) {
                         // The loop assigns window on each pass and stops at the first RVWindow.
                         // If none is found the last failed cast leaves it null, the title becomes
                         // "Show Tab Bar" and the item is disabled.
                         RVWindow* window = nullptr;
                         for (QWidget* w : c.document ? c.document->windowControllers() : QList<QWidget*>())
                             if ((window = qobject_cast<RVWindow*>(w)))
                                 break;
                         c.item->setText(RVSLocalization::localizedStringForKey(
                             window && window->tabbedWindowCount() > 0 ? QStringLiteral("Hide Tab Bar") : QStringLiteral("Show Tab Bar")));
                         return window && !c.progress && window->validateToggleTabBar();
                     },
                     .run = onDocument([](const Context& c) {
                         // Takes the first RVWindow in the same order as the rule, so the bar that
                         // changes is the one the title describes.
                         for (QWidget* window : c.document->windowControllers())
                             if (auto* w = qobject_cast<RVWindow*>(window)) {
                                 w->toggleTabBar(true);
                                 break;
                             }
                     })}},
        {A::FixLensDistortion, {.run = onDocument([](const Context& c) {
             toggleLens(c, GXCommonLayers::fixLensDistortionEnabledForLayer, GXCommonLayers::setFixLensDistortionEnabled);
         })}},
        {A::RemoveChromaticAberration, {.run = onDocument([](const Context& c) {
             toggleLens(c, GXCommonLayers::removeChromaticAberrationEnabledForLayer, GXCommonLayers::setRemoveChromaticAberrationEnabled);
         })}},
        {A::Defringe, {.run = onDocument([](const Context& c) {
             toggleLens(c, GXCommonLayers::defringeEnabledForLayer, GXCommonLayers::setDefringeEnabled);
         })}},
        {A::UserGuide, link("RVMainMenuUserGuide")},
        {A::VideoTutorials, link("RVMainMenuVideoTutorials")},
        {A::Blog, link("RVMainMenuBlog")},
        {A::GettingStarted, pictureLink("RVMainMenuHelpLaunchScreen")},
        {A::HDRProduct, pictureLink("RVMainMenuHDRProduct")},
        {A::Account, {.enabled = [](const Context&) { return true; }, .run = [](const Context& c) {
             // All account items share one action, and the item's tag picks the page: 1203 leads
             // to the key RVMainMenuQuickAccess. A tag that is not in the table, such as 1202,
             // gives an empty key and the click does nothing.
             static const QHash<qint64, QString> keys = {
                 {1201, QStringLiteral("RVMainMenuLogIn")}, {1203, QStringLiteral("RVMainMenuQuickAccess")},
                 {1204, QStringLiteral("RVMainMenuMySoftware")}, {1205, QStringLiteral("RVMainMenuPhotoContest")},
                 {1206, QStringLiteral("RVMainMenuExclusiveVideos")}, {1207, QStringLiteral("RVMainMenuContact")},
                 {1208, QStringLiteral("RVMainMenuReferAndEarn")},
             };
             if (const QString key = keys.value(RVMainMenuItem::tag(c.item)); !key.isEmpty() && c.menu.m_hooks.openLink)
                 c.menu.m_hooks.openLink(RVServiceUtils::externalPropertyForKey(key));
         }}},
    };
    // The method returns a reference, so the answer for an action without an entry must outlive
    // the call. An entry found is also returned in place, which holds because the table is const
    // and lives as long as the program.
    static const RVMenuActionCommand none;
    const auto found = commands.constFind(action);
    return found == commands.constEnd() ? none : found.value();
}
