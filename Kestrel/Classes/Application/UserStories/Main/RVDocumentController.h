#pragma once
// The application's document controller, which is also its application delegate: the launch and
// after-launch sequences, the quit request and quit confirmation, clearing stored histories of
// earlier sessions, and the application-level menu items. Main thread only.
#include "Application/UserStories/KeyboardPlugin/RVKeyboardPluginController.h"
#include "Application/UserStories/Main/RVStandardDocumentOpening.h"
#include "RVServices/RVSApplication.h"   // kRVApplicationWillTerminateNotification

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>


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

    // Opening (the product controller places the windows).
    using OpenCompletion = std::function<void(const std::shared_ptr<RVOpenedDocumentProtocol>& document, bool alreadyOpen)>;
    void setOpeningFactory(RVDocumentOpeningFactory factory) { m_factory = std::move(factory); }
    const RVDocumentOpeningFactory& openingFactory() const { return m_factory; }
    // Open documents, oldest first; closed ones are dropped here.
    QList<std::shared_ptr<RVOpenedDocumentProtocol>> documents();
    void addDocument(const std::shared_ptr<RVOpenedDocumentProtocol>& document);
    void removeDocument(const RVOpenedDocumentProtocol* document);

    // The Open command: with a sender the open panel, without one a new untitled window.
    void openDocument(bool fromSender, bool moveTabToNewWindow = true);
    QList<QUrl> URLsFromRunningOpenPanel();
    // The extensions the open panel offers: every document type's, without the look pack's.
    static QStringList openPanelExtensions(const QVariantMap& bundleInfo);
    void openDocumentsWithContentsOfURLs(const QList<QUrl>& urls, bool moveTabToNewWindow = true);
    virtual void handleOpenDocumentsWithContentOfUrls(const QList<QUrl>& urls, bool moveTabToNewWindow) = 0;
    // Opens one URL, or brings its document to front when it is open already. In plug-in mode only
    // the first call opens; every later one answers no document.
    void openDocumentWithContentsOfURL(const QUrl& url, bool display, const OpenCompletion& completion);
    // Files from the desktop or a drop: a look pack, looks, or images and documents.
    void applicationOpenFiles(const QStringList& paths);
    std::shared_ptr<RVOpenedDocumentProtocol> makeDocumentWithContentsOfURL(const QUrl& url, const QString& typeName);
    std::shared_ptr<RVOpenedDocumentProtocol> makeUntitledDocumentOfType(const QString& typeName);
    virtual std::shared_ptr<RVOpenedDocumentProtocol> openUntitledDocumentAndDisplay(bool display);
    // Reads a zipped package into the document; false when it is no zipped package or unreadable.
    bool readDocumentFromZippedDocumentAtURL(RVOpenedDocumentProtocol& document, const QUrl& url);
    // "ImageType" for images, the package type for saved documents.
    static QString typeForURL(const QUrl& url);
    // Starts decoding the photo `url` names (nothing for any other file), so that the document
    // opened for it finds the work under way.
    static void decodeAhead(const QUrl& url);

    // The batch window, starting from the look of the front document's active layer (none
    // without a document).
    void showBatchProcessing();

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

    // Keyboard console: the document of the active window answers.
    std::shared_ptr<RVUIReactionProtocol> currentReactionForPluginController() override;
    std::uint64_t currentModeForPluginController() override;

    // Tag of the menu whose items follow the Open item's validation.
    static constexpr qint64 kOpenRelatedMenuTag = 201610261822;

protected:
    // Where the controller meets the process and the documents; tests replace them.
    virtual std::uint64_t launchMode() const;
    virtual std::uint64_t pluginOwner() const;
    virtual int documentCount() const;
    virtual RVAppStateProtocol* currentAppState() const;
    virtual std::shared_ptr<RVUIReactionProtocol> currentReaction() const;
    // Asks whether to review the open windows before quitting; true for "Yes".
    virtual bool askToReviewWindowsBeforeQuit();
    virtual void cancelProcessingQueueOfCurrentDocument() {}
    virtual void clearStoredHistories();
    virtual RVKeyboardPluginController* sharedKeyboardPluginController();
    virtual void terminate();

    // The host's hand-over in plug-in mode.
    virtual QStringList pluginHDRPaths() const;
    virtual bool pluginSmartObjectDataExists() const;
    virtual QString pluginImagePath() const;

private:
    void bindCheckForUpdatesItem();
    std::shared_ptr<RVOpenedDocumentProtocol> documentForURL(const QUrl& url) const;
    // Ends the editor on the next turn of the main queue when no document is open then.
    void endWhenNothingIsOpen();
    // The host's stored edit read into `document`; a failure leaves the host's file as it was.
    RVDocumentPackageResult readPluginStoredEdit(RVOpenedDocumentProtocol& document);
    bool readPackageOrZippedPackage(RVOpenedDocumentProtocol& document, const QUrl& url);

    RVDocumentOpeningFactory m_factory = RVStandardDocumentOpeningFactory();
    QList<std::shared_ptr<RVOpenedDocumentProtocol>> m_documents;

    bool m_isOpenByDrag = false;
    bool m_pluginDocumentOpened = false;
    bool m_isUserNotificationDelegate = false;
    QPointer<QAction> m_checkForUpdatesMenuItem;
    QPointer<QAction> m_quitMenuItem;
    QPointer<QAction> m_openMenuItem;
    RVKeyboardPluginController* m_keyboardPluginController = nullptr;
    std::shared_ptr<RVInstanceLock> m_instanceLock;
    // Why the host's stored edit was not read, until the document showing the image instead is up.
    std::optional<RVDocumentPackageResult> m_storedEditFailure;
};
