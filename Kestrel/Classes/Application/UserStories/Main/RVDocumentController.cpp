#include "RVDocumentController.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/Protocols/RVLayerProtocol.h"
#include "RVCore/RVHistoryManager.h"

#include "Application/DocumentActions/RVDocumentOpeningAdapter.h"
#include "Application/Document/Package/RVPackageSaveJournal.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Injector/RVInjectorService.h"
#include "Application/UserStories/PluginsInstall/RVPluginsInstallCheck.h"
#include "Application/UserStories/Batch/RVCorvaneBatchProcessingWindowController.h"
#include "Application/UserStories/AuxiliaryWindows/RVEmailCollectorWindow.h"
#include "Service/Looks/RVPresetToLookMigrationService.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"
#include "Common/Classes/RVAnalyticsEvents/RVTrackedLabels.h"
#include "RVInstanceLock.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Protocols/RVUIReactionProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Protocols/RVUpdaterUtilsProtocol.h"

#include "RVClasses/RVLogCoordinator.h"
#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVAnalytics.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"
#include "RVServices/RVSPluginModeManager.h"
#include "RVServices/RVStatistics.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {
RVDocumentController* g_shared = nullptr;

QString applicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Corvane Varion") : name;
}
} // namespace

RVDocumentController::RVDocumentController(QObject* parent) : QObject(parent)
{
    g_shared = this;
}

RVDocumentController::~RVDocumentController()
{
    if (g_shared == this)
        g_shared = nullptr;
}

RVDocumentController* RVDocumentController::sharedDocumentController()
{
    return g_shared;
}

std::uint64_t RVDocumentController::launchMode() const
{
    return RVSApplication::launchMode();
}

std::uint64_t RVDocumentController::pluginOwner() const
{
    return RVSPluginModeManager::sharedManager().pluginOwner();
}

void RVDocumentController::applicationWillFinishLaunching()
{
    RVLogCoordinator::setupLoggers();
    RVStatistics::start();
    RVAnalytics::loadConfiguration();
    RVPresetToLookMigrationService::migratePresetsToLooks();
    RVHardwareAction::fire();
    RVPackageSaveJournal::removeLeftoversOfEarlierRuns();
    // The quit request is wired by main to the session and termination signals (handleQuitEvent).

    const std::uint64_t mode = launchMode();
    if (mode == RVLaunchModePlugin) {
        struct Tracked {
            QString label;
            int number;
        };
        Tracked tracked{RVTrackedAppLaunchMode::asStandalone(), 0};
        switch (pluginOwner()) {
        case RVPluginOwnerLightroom: tracked = {RVTrackedAppLaunchMode::asPluginLightroom(), 93}; break;
        case RVPluginOwnerPhotoshop: tracked = {RVTrackedAppLaunchMode::asPluginPhotoshop(), 92}; break;
        case RVPluginOwnerAperture: tracked = {RVTrackedAppLaunchMode::asPluginAperture(), 95}; break;
        case RVPluginOwnerPhotoshopElements:
            tracked = {RVTrackedAppLaunchMode::asPluginPhotoshopElements(), 94};
            break;
        default: break;   // an unknown host is reported as standalone
        }
        if (tracked.number)
            RVLaunchStatistics::openedAsPlugin(tracked.number);
        RVAppLaunchAction::executedAsPluginNamed(tracked.label).fire();
    } else {
        RVAppLaunchAction::standaloneExecution().fire();
        clearHistoryIfCan();
    }

    if (mode == RVLaunchModePhotosExtension) {
        if (m_checkForUpdatesMenuItem)
            m_checkForUpdatesMenuItem->setVisible(false);
        return;
    }
    if (mode == RVLaunchModePlugin) {
        if (QAction* item = m_checkForUpdatesMenuItem) {
            for (QObject* owner : item->associatedObjects())
                if (auto* menu = qobject_cast<QMenu*>(owner))
                    menu->removeAction(item);
        }
    } else {
        bindCheckForUpdatesItem();
    }
    m_isUserNotificationDelegate = true;
}

void RVDocumentController::bindCheckForUpdatesItem()
{
    QAction* item = m_checkForUpdatesMenuItem;
    if (!item)
        return;
    std::shared_ptr<RVUpdaterUtilsProtocol> updater = RVInjectorService::makeResolvedInstance<RVUpdaterUtilsProtocol>();
    if (!updater)
        return;
    QObject* target = updater->sharedUpdater();
    const QByteArray selector = updater->checkForUpdatesSelector();
    connect(item, &QAction::triggered, target, [target, selector] {
        QMetaObject::invokeMethod(target, selector.constData());
    });
}

void RVDocumentController::applicationDidFinishLaunching()
{
    m_keyboardPluginController = sharedKeyboardPluginController();
    if (m_keyboardPluginController)
        m_keyboardPluginController->setDelegate(this);

    const QString defaultsPath = RVBundle::pathForResource(QStringLiteral("UserDefaults"), QStringLiteral("plist"));
    if (!defaultsPath.isEmpty()) {
        const RVPropertyListResult defaults = RVPropertyList::readFile(defaultsPath);
        if (defaults.ok() && defaults.value.typeId() == QMetaType::QVariantMap)
            RVUserDefaults::standard().registerDefaults(defaults.value.toMap());
    }
    RVEmailCollectorWindow::handleApplicationLaunch();
    RVPluginsInstallCheck::startWatchingLoads();
}

RVKeyboardPluginController* RVDocumentController::sharedKeyboardPluginController()
{
    return RVKeyboardPluginController::sharedKeyboardPluginController();
}

bool RVDocumentController::applicationShouldTerminateAfterLastWindowClosed()
{
    m_isOpenByDrag = false;
    return launchMode() == RVLaunchModePlugin;
}

bool RVDocumentController::askToReviewWindowsBeforeQuit()
{
    QMessageBox alert;
    alert.setIcon(QMessageBox::Question);
    alert.setText(RVSLocalization::localizedStringForKey(
                      QStringLiteral("You have more than 1 <AppName> windows running. Do you want to review all the changes before you quit?"))
                      .replace(QStringLiteral("<AppName>"), applicationName()));
    QPushButton* yes = alert.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("Yes")), QMessageBox::YesRole);
    alert.addButton(RVSLocalization::localizedStringForKey(QStringLiteral("No")), QMessageBox::NoRole);
    alert.setDefaultButton(yes);
    alert.exec();
    return alert.clickedButton() == yes;
}

bool RVDocumentController::applicationShouldTerminate()
{
    if (documentCount() >= 2 && askToReviewWindowsBeforeQuit())
        return false;   // the user reviews each window; the editor stays open
    // Only a quit that really proceeds may stop the engine's work for the host's image.
    if (launchMode() == RVLaunchModePlugin)
        cancelProcessingQueueOfCurrentDocument();
    return true;
}

void RVDocumentController::handleQuitEvent()
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    }
    QPointer<RVDocumentController> weakSelf(this);
    RVScheduler::main().after(0.5, [weakSelf] {
        RVNotificationCenter::defaultCenter().post(kRVApplicationWillTerminateNotification);
        if (weakSelf)
            weakSelf->terminate();
    });
}

void RVDocumentController::quit()
{
    terminate();
}

void RVDocumentController::terminate()
{
    if (applicationShouldTerminate())
        QCoreApplication::quit();
}

void RVDocumentController::clearHistoryIfCan()
{
    if (!m_instanceLock)
        return;   // unknown whether other instances run: their histories stay
    if (!m_instanceLock->runIfOnlyInstance([this] { clearStoredHistories(); }))
        RV_LOG_INFO(QStringLiteral("another instance uses this container; stored histories are kept"));
}

void RVDocumentController::clearStoredHistories()
{
    RVHistoryManager::clearStoredHistories();
}

void RVDocumentController::modeDidChange()
{
    if (!m_keyboardPluginController)
        return;
    if (RVAppStateProtocol* state = currentAppState())
        m_keyboardPluginController->updateMode(state->currentMode());
}

namespace {

// The document of the active window, else of the first window.
RVDocument* frontDocument(const QList<std::shared_ptr<RVOpenedDocumentProtocol>>& documents)
{
    QWidget* active = QApplication::activeWindow();
    RVDocument* first = nullptr;
    for (const auto& opened : documents) {
        RVDocument* doc = opened ? RVDocumentOpeningAdapter::documentOf(*opened) : nullptr;
        if (!doc || doc->windowControllers().isEmpty())
            continue;
        if (!first)
            first = doc;
        for (QWidget* window : doc->windowControllers())
            if (active && window->window() == active->window())
                return doc;
    }
    return first;
}

} // namespace

RVAppStateProtocol* RVDocumentController::currentAppState() const
{
    const auto doc = frontDocument(m_documents);
    return doc ? doc->applicationState().get() : nullptr;
}

std::shared_ptr<RVUIReactionProtocol> RVDocumentController::currentReaction() const
{
    const auto doc = frontDocument(m_documents);
    return doc ? doc->reaction() : nullptr;
}

void RVDocumentController::showBatchProcessing()
{
    QString look;
    if (const auto doc = frontDocument(m_documents))
        if (const auto processor = doc->imageProcessor())
            if (const auto layer = processor->activeLayer())
                look = layer->presetUUID();
    RVCorvaneBatchProcessing::setAppliedPresetId(look);
    RVCorvaneBatchProcessing::showBatchProcessingIfNeededWithCompletionHandler();
}

std::shared_ptr<RVUIReactionProtocol> RVDocumentController::currentReactionForPluginController()
{
    return currentReaction();
}

std::uint64_t RVDocumentController::currentModeForPluginController()
{
    RVAppStateProtocol* state = currentAppState();
    return state ? state->currentMode() : 0;
}

static bool isInOpenRelatedMenu(QAction* item)
{
    for (QObject* owner : item->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            if (QAction* parentItem = menu->menuAction(); parentItem && parentItem->data().toLongLong() == RVDocumentController::kOpenRelatedMenuTag)
                return true;
    return false;
}

bool RVDocumentController::validateMenuItem(QAction* item)
{
    if (!item)
        return false;
    bool enabled = item->isEnabled();
    if (item == m_quitMenuItem) {
        item->setText(item->text().replace(QStringLiteral("<AppName>"), applicationName()));
        // A plain dialog running modally (not one of its specialised kinds) keeps Quit off.
        QWidget* modal = QApplication::activeModalWidget();
        enabled = !(modal && modal->metaObject() == &QDialog::staticMetaObject);
    } else if (item == m_openMenuItem || isInOpenRelatedMenu(item)) {
        RVAppStateProtocol* state = currentAppState();
        enabled = !(state && (state->currentMode() == 99 || state->currentMode() == 200));
    }
    item->setEnabled(enabled);
    return enabled;
}
