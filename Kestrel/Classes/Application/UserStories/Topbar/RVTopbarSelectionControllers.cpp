/*
 * Builds three drop-down menus for the top bar, for tools, zoom and opening, and carries out what
 * the user picks. Each factory styles a controller, gives it the document, and adds items whose
 * actions go back through the controller at click time. In the tools and zoom menus an item
 * carries its meaning as a tag or command identifier, and validateMenuItems reads that back to set
 * check marks from the application state. The tools menu starts a mode transit and revalidates
 * when a transit ends, the zoom menu sends a command, and the open menu goes to the document
 * controller or the batch window.
 */
#include "RVTopbarSelectionControllers.h"

#include "RVChromeGeometryLog.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/Main/MainMenu/RVMenuCommandPath.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/Window/Support/RVWindowEnvironment.h"
#include "Common/Menus/RVMenuStyles.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVTransitTag.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/RVSImageAdditions.h"
#include "RVServices/RVUnicodeService.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"

#include <QWidget>

#include <cmath>

namespace {
QString localized(const QString& key) { return RVSLocalization::localizedStringForKey(key); }

void startAndRelease(const std::shared_ptr<RVDocument>& model, std::uint64_t mode)
{
    // The release follows only a successful start; a null model, a missing state or a refused
    // transit ends here with nothing to release.
    if (const auto state = model ? model->appState() : nullptr; state && state->transitStart(mode))
        state->transitRelease(RV_TRANSIT_TAG);
}
} // namespace

void RVTopbarSelectionMenu::showFrom(QWidget* sender)
{
    if (!m_offsetSet && sender) {
        RVSuperMenuSettings s = settings();
        if (s.popoverOffset.isNull())
            s.popoverOffset = QPointF(0, 0);
        setSettings(s);
        m_offsetSet = true;
    }
    show(sender);
    // Logged after show, because the rows have no place on the screen before it.
    RVChromeGeometryLog::logMenuRows(*this);
}

// Tools

QList<RVToolsSelectionController::Entry> RVToolsSelectionController::menuItems()
{
    QList<Entry> items;
    const uint64_t owner = RVSPluginModeManager::sharedManager().pluginOwner();
    // Both conditions matter: Crop is left out when running as a plugin of Photoshop or Photoshop
    // Elements, but stays for other hosts and for launch modes other than plugin.
    const bool photoshop = RVSApplication::launchMode() == RVLaunchModePlugin
        && (owner == RVPluginOwnerPhotoshop || owner == RVPluginOwnerPhotoshopElements);
    if (!photoshop)
        items.push_back({QStringLiteral("Crop"), RVModeCrop, QStringLiteral("crop"), QStringLiteral("C"), 0});
    items.push_back({QStringLiteral("Free Transform"), RVModeTransform, QStringLiteral("transform"), QStringLiteral("T"), RVModifierCommand});
    items.push_back({QStringLiteral("Clone & Stamp"), RVModeClone, QStringLiteral("clone"), QStringLiteral("J"), RVModifierCommand});
    items.push_back({QStringLiteral("Erase"), RVModeErase, QStringLiteral("erase"), QStringLiteral("E"), RVModifierCommand});
    return items;
}

std::unique_ptr<RVToolsSelectionController> RVToolsSelectionController::selectionControllerWithMainModel(const std::shared_ptr<RVDocument>& model)
{
    auto controller = std::make_unique<RVToolsSelectionController>();
    RVSuperMenuSettings settings = RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle();
    settings.itemSettings.onStateImageName.clear();
    settings.itemSettings.highlightedOnStateImageName.clear();
    controller->setSettings(settings);
    controller->setMainModel(model);
    // The actions capture a raw pointer, since the controller is held by unique_ptr; it is valid
    // as long as the controller lives, wherever the unique_ptr is moved.
    RVToolsSelectionController* self = controller.get();
    for (const Entry& entry : menuItems()) {
        const QImage image = properImageNamed(entry.image);
        // mode is copied, as entry refers into a temporary list that is gone once the loop ends;
        // the document is asked for at the click.
        auto* item = new RVAppStyleMenuItem(localized(entry.title), [self, mode = entry.mode](RVSuperMenuItem*) {
            startAndRelease(self->mainModel(), mode);
        }, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        item->setValueTitle(entry.keyHint);
        item->setModifierFlags(entry.hintModifiers);
        item->setTag(qint64(entry.mode));
        item->setTarget(self);
        controller->addItem(item);
    }
    controller->setCloseCallback([] {});
    return controller;
}

void RVToolsSelectionController::setMainModel(const std::shared_ptr<RVDocument>& model)
{
    if (model == m_mainModel.lock())
        return;
    // Cleared before the new model is examined, so a null model or one without application state
    // does not keep the previous document's registration.
    m_transitEnd = {};
    m_mainModel = model;
    if (model && model->appState())
        m_transitEnd = RVNotificationCenter::defaultCenter().observe(kRVTransitEndNotification, model->appStateSender(),
                                                                     [this](const RVNotification&) { validateMenuItems(); });
}

void RVToolsSelectionController::validateMenuItems()
{
    const auto model = mainModel();
    // Without a document or its state the mode counts as 0, so an item is checked only if its tag
    // is 0.
    const std::uint64_t mode = model && model->appState() ? model->appState()->currentMode() : 0;
    for (RVSuperMenuItem* item : itemArray())
        item->setState(std::uint64_t(item->tag()) == mode);
}

// Zoom

QList<std::int64_t> RVZoomSelectionController::predefinedScales()
{
    // -1 is not a mark but the place of the separator, which the factory turns into a separator
    // item; the list order is the menu order.
    return {RVUIIdZoomFit, -1, RVUIIdZoom25, RVUIIdZoom50, RVUIIdZoom100, RVUIIdZoom200, RVUIIdZoom300, RVUIIdZoom600, RVUIIdZoom1200};
}

QString RVZoomSelectionController::titleForMark(std::int64_t mark)
{
    static const QHash<std::int64_t, QString> titles = {
        {RVUIIdZoomFit, QStringLiteral("Fit to Screen")}, {RVUIIdZoom25, QStringLiteral("25%")}, {RVUIIdZoom50, QStringLiteral("50%")},
        {RVUIIdZoom100, QStringLiteral("100%")}, {RVUIIdZoom200, QStringLiteral("200%")}, {RVUIIdZoom300, QStringLiteral("300%")},
        {RVUIIdZoom600, QStringLiteral("600%")}, {RVUIIdZoom1200, QStringLiteral("1200%")},
    };
    const QString title = titles.value(mark);
    return title.isEmpty() ? QString() : localized(title);
}

bool RVZoomSelectionController::validateForMark(std::int64_t mark, double imageScale, bool fitToScreen)
{
    // Rounding absorbs small scale errors: 0.4996 gives 49.96, then 50, and checks "50%", while
    // 0.333 gives 33 and checks no percentage.
    const long long percent = std::llround(imageScale * 100);
    static const QHash<std::int64_t, long long> percents = {
        {RVUIIdZoom25, 25}, {RVUIIdZoom50, 50}, {RVUIIdZoom100, 100}, {RVUIIdZoom200, 200},
        {RVUIIdZoom300, 300}, {RVUIIdZoom600, 600}, {RVUIIdZoom1200, 1200}};
    // Fit is judged by the flag alone, so an image fitted at scale 0.5 has both Fit and "50%"
    // checked.
    if (mark == RVUIIdZoomFit)
        return fitToScreen;
    // contains is needed because value() returns 0 for an unknown mark, which would match a scale
    // such as 0.004 that rounds to 0 percent.
    return percents.contains(mark) && percents.value(mark) == percent;
}

std::unique_ptr<RVZoomSelectionController> RVZoomSelectionController::selectionControllerWithMainModel(const std::shared_ptr<RVDocument>& model)
{
    auto controller = std::make_unique<RVZoomSelectionController>();
    controller->setSettings(RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle());
    controller->m_mainModel = model;
    RVZoomSelectionController* self = controller.get();
    for (std::int64_t mark : predefinedScales()) {
        if (mark == -1) {
            controller->addItem(RVAppStyleMenuItem::separatorItem());
            continue;
        }
        if (mark < RVUIIdZoomFit || mark > RVUIIdZoom1200 || mark == RVUIIdZoomPopup)
            continue;
        auto* item = new RVAppStyleMenuItem(titleForMark(mark), [self](RVSuperMenuItem* chosen) {
            if (const auto doc = self->mainModel())
                RVMenuCommandPath::reactionIdentifier(*doc, chosen->rvIdentifier());
        });
        // The identifier is the link between item and command: the action sends it, and
        // validateMenuItems turns it back into a mark.
        item->setRvIdentifier(RVMenuCommandPath::identifierForMark(mark));
        item->setTarget(self);
        controller->addItem(item);
    }
    controller->setCloseCallback([] {});
    return controller;
}

void RVZoomSelectionController::validateMenuItems()
{
    const auto model = mainModel();
    const auto state = model ? model->appState() : nullptr;
    for (RVSuperMenuItem* item : itemArray()) {
        if (item->isSeparatorItem())
            continue;
        const std::int64_t mark = RVMenuCommandPath::markForIdentifier(item->rvIdentifier());
        item->setState(state && validateForMark(mark, state->imageScale(), state->isFitToScreen()));
        item->setEnabled(true);
    }
}

// Open

std::unique_ptr<RVOpenSelectionController> RVOpenSelectionController::selectionControllerWithMainModel(const std::shared_ptr<RVDocument>& model)
{
    auto controller = std::make_unique<RVOpenSelectionController>();
    controller->setSettings(RVSuperMenuSettingsApplicationStyle::applicationToolBarStyle());
    controller->m_mainModel = model;
    RVOpenSelectionController* self = controller.get();
    const QStringList titles = {QStringLiteral("Open Images..."), QStringLiteral("Batch Processing...")};
    const QStringList images = {QStringLiteral("openIcon"), QStringLiteral("batchIcon")};
    // The tag is the index into both lists, which must stay the same length and order;
    // handleActionWithOpenSelectionItem depends on 0 being open and 1 batch processing.
    for (int tag = 0; tag < titles.size(); ++tag) {
        const QImage image = properImageNamed(images[tag]);
        auto* item = new RVAppStyleMenuItem(localized(titles[tag]), [self](RVSuperMenuItem* chosen) {
            self->handleActionWithOpenSelectionItem(chosen->tag());
        }, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        item->setTag(tag);
        item->setTarget(self);
        controller->addItem(item);
    }
    controller->setCloseCallback([] {});
    return controller;
}

void RVOpenSelectionController::handleActionWithOpenSelectionItem(std::int64_t index)
{
    if (index == 1) {
        RVWindowEnvironment::shared().showBatchProcessing();
        return;
    }
    if (index != 0)
        return;
    // The command reaction needs a document, but opening goes ahead without one, so images can be
    // opened after the menu's document is gone.
    if (const auto doc = mainModel())
        RVMenuCommandPath::reactionMark(*doc, RVUIIdOpenDocument);
    if (auto* documents = RVDocumentController::sharedDocumentController())
        documents->openDocument(true);
}
