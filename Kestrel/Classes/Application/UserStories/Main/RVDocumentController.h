#pragma once
// The application's document controller, which is also its application delegate: the launch and
// after-launch sequences, the quit request and quit confirmation, clearing stored histories of
// earlier sessions, and the application-level menu items. Main thread only.
#include "Application/Interim/RVKeyboardPluginController.h"
#include "RVServices/RVSApplication.h"   // kRVApplicationWillTerminateNotification

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <cstdint>
#include <memory>


class RVAppStateProtocol;
class RVInstanceLock;


class RVDocumentController : public QObject, public RVKeyboardPluginControllerDelegate {
    Q_OBJECT
public:
    explicit RVDocumentController(QObject* parent = nullptr);
    ~RVDocumentController() override;

    // The controller of the process (the last one made), or null.
    static RVDocumentController* sharedDocumentController();

    // Application delegate.
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    bool applicationShouldTerminateAfterLastWindowClosed();
    // True when the termination may proceed.
    bool applicationShouldTerminate();
    // The quit request from outside (the session or a termination signal): any modal loop is left
    // at once, the application quits 0.5 s later.
    void handleQuitEvent();

    // Opens the files as documents; the product controller does it.
    virtual void handleOpenDocumentsWithContentOfUrls(const QList<QUrl>& urls, bool moveTabToNewWindow) = 0;

    void quit();
    void clearHistoryIfCan();
    void modeDidChange();
    // Sets the state of an application-level item; false when it should be disabled.
    bool validateMenuItem(QAction* item);

    bool isOpenByDrag() const { return m_isOpenByDrag; }
    void setIsOpenByDrag(bool v) { m_isOpenByDrag = v; }
    bool pluginDocumentOpened() const { return m_pluginDocumentOpened; }
    void setPluginDocumentOpened(bool v) { m_pluginDocumentOpened = v; }

    QAction* checkForUpdatesMenuItem() const { return m_checkForUpdatesMenuItem; }
    void setCheckForUpdatesMenuItem(QAction* item) { m_checkForUpdatesMenuItem = item; }
    QAction* quitMenuItem() const { return m_quitMenuItem; }
    void setQuitMenuItem(QAction* item) { m_quitMenuItem = item; }
    QAction* openMenuItem() const { return m_openMenuItem; }
    void setOpenMenuItem(QAction* item) { m_openMenuItem = item; }
    RVKeyboardPluginController* keyboardPluginController() const { return m_keyboardPluginController; }

    // The per-container lock that decides whether this is the only running instance.
    void setInstanceLock(std::shared_ptr<RVInstanceLock> lock) { m_instanceLock = std::move(lock); }
    // Whether the launch set this controller as the delegate of user notifications.
    bool isUserNotificationDelegate() const { return m_isUserNotificationDelegate; }

    // Keyboard console.
    std::uint64_t currentModeForPluginController() override;

    // Tag of the menu whose items follow the Open item's validation.
    static constexpr qint64 kOpenRelatedMenuTag = 201610261822;

protected:
    // Where the controller meets the process and the documents; tests replace them.
    virtual std::uint64_t launchMode() const;
    virtual std::uint64_t pluginOwner() const;
    virtual int documentCount() const { return 0; }
    virtual RVAppStateProtocol* currentAppState() const { return nullptr; }
    // Asks whether to review the open windows before quitting; true for "Yes".
    virtual bool askToReviewWindowsBeforeQuit();
    virtual void cancelProcessingQueueOfCurrentDocument() {}
    virtual void clearStoredHistories();
    virtual RVKeyboardPluginController* sharedKeyboardPluginController();
    virtual void terminate();

private:
    void bindCheckForUpdatesItem();

    bool m_isOpenByDrag = false;
    bool m_pluginDocumentOpened = false;
    bool m_isUserNotificationDelegate = false;
    QPointer<QAction> m_checkForUpdatesMenuItem;
    QPointer<QAction> m_quitMenuItem;
    QPointer<QAction> m_openMenuItem;
    RVKeyboardPluginController* m_keyboardPluginController = nullptr;
    std::shared_ptr<RVInstanceLock> m_instanceLock;
};
