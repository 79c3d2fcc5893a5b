#pragma once
// One image in one window: the window's main model. It owns the window's services, made on first
// use through RVDocumentFactory, carries the image's identity and loads the image into the engine
// as part of the window's transition into editing. Main thread only; held by std::shared_ptr.
#include "Application/Document/Model/RVCorMainModelProtocol.h"
#include "Application/Document/Model/RVMainModelConfigurationProtocol.h"
#include "Application/Document/Package/RVDocumentPackageReader.h"
#include "Application/Document/Package/RVPackageIdentity.h"
#include "Application/Document/Package/RVPackageLock.h"
#include "Application/Protocols/RVDocumentPackageResult.h"
#include "Application/Protocols/RVWindowDocumentProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVImageProcessorViewModel.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVScheduler.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class RVAppStateService;
class RVExportService;
class RVHistoryRegistrationPause;
class RVProgressDelegate;
class RVUIReactionProtocol;
class RVUIValidatorProtocol;

class RVDocument : public virtual RVDocumentProtocol,
                   public virtual RVWindowDocumentProtocol,
                   public RVMainModelConfigurationProtocol,
                   public RVAppStateDelegateProtocol,
                   public std::enable_shared_from_this<RVDocument> {
public:
    RVDocument();
    ~RVDocument() override;
    RVDocument(const RVDocument&) = delete;
    RVDocument& operator=(const RVDocument&) = delete;

    static bool autosavesInPlace() { return false; }

    // RVMainModelProtocol
    const void* appStateSender() const override;
    const void* imageProcessorSender() const override { return m_imageProcessor.get(); }

    // RVWindowDocumentProtocol
    std::shared_ptr<RVAppStateProtocol> applicationState() const override;
    bool hasImageProcessor() const override { return m_imageProcessor != nullptr; }
    bool isDocumentEdited() const override;
    // Unsaved changes are confirmed first (not in plug-in mode, where the host owns the file).
    bool windowShouldClose() override;
    const void* historyManagerSender() const override;
    const void* brushSettingsSender() const override;
    bool brushSettingsShowMask() const override;
    void setProcessorShowMask(bool show) override;
    bool hiddenMark(std::int64_t mark) override;
    bool performKeyCommand(const QKeyEvent& event) override;
    bool imageFullScreenAllowsKey(RVUnicodeValues key) override;
    bool executeKey(RVUnicodeValues key) override;
    std::int64_t markForKey(RVUnicodeValues key) override;

    // Members, made on first use.
    std::shared_ptr<RVAppStateProtocol> appState() override;
    // The state itself, for the few that make or replace its parts.
    std::shared_ptr<RVAppStateService> appStateService();
    std::shared_ptr<RVUIValidatorProtocol> validator() override;
    std::shared_ptr<RVUIReactionProtocol> reaction() override;
    std::shared_ptr<RVProgressDelegate> progressCoordinator() override;
    // The renderer of every full-size image of the edit; it keeps the last one until the edit changes.
    std::shared_ptr<RVExportService> exportService();
    // The export renderer's image of the edit at `newSize` (no sharpening, not silent).
    void generateImageForExport(std::function<void(const RVImagePtr& image)> completion, QSizeF newSize,
                                std::int64_t colorSpace, std::uint64_t depth);
    RVHistoryManagerPtr historyManager() override;
    void setHistoryManager(const RVHistoryManagerPtr& manager);
    RVHistoryManagerPtr alternateHistoryManager() const override { return m_alternateHistoryManager; }
    void setAlternateHistoryManager(const RVHistoryManagerPtr& manager) override;
    RVHistoryManagerPtr newHistoryManager() override;
    // The document's own manager, whether or not an alternate one is set; null until made.
    RVHistoryManagerPtr ownHistoryManager() const { return m_historyManager; }

    RVImageProcessorPtr imageProcessor() const override { return m_imageProcessor; }
    void setImageProcessor(const RVImageProcessorPtr& processor);
    // Remade with every new processor.
    RVImageProcessorViewModelPtr imageProcessorWrapper() const override { return m_imageProcessorWrapper; }
    RVImagePtr processedThumbnail() const override { return m_processedThumbnail; }
    void setProcessedThumbnail(const RVImagePtr& thumbnail) override;
    QImage preview();
    QImage generateThumbnail() const;

    // Identity.
    QString originalImagePath() const override { return m_originalImagePath; }
    void setOriginalImagePath(const QString& path) { m_originalImagePath = path; }
    QString originalImageName() const override { return m_originalImageName; }
    void setOriginalImageName(const QString& name) override;
    QUrl originalImageURL() override;
    QString precachedJpgPath() const { return m_precachedJpgPath; }
    void setPrecachedJpgPath(const QString& path) { m_precachedJpgPath = path; }
    // The saved document this one was read from or last saved as; empty for an image opened
    // directly and never saved.
    QUrl fileURL() const override { return m_fileURL; }
    // The document's package becomes `url`: it is locked for this editor, and what it is on disk
    // now is noted, so that a later Save in place sees another program's save.
    void setFileURL(const QUrl& url);
    // What the package was when it was read or last saved, and whether it is something else now.
    RVPackageIdentity packageIdentity() const { return m_packageIdentity; }
    bool packageChangedOnDisk() const;
    QUrl lastSavedFileDirectoryURL();
    void setLastSavedFileDirectoryURL(const QUrl& url);

    // History helpers.
    void runBlockWithoutHistoryRegistration(const std::function<void()>& block) override;
    bool hasChanges() override;
    void resetChanges() override;

    // RVMainModelConfigurationProtocol
    std::type_index imageProcessorConcreteProtocol() const override;
    void makeWindowControllers() override;
    bool isShowUserOboarding() const override { return true; }

    // Windows ("window controllers": one window each).
    QList<QWidget*> windowControllers() const;
    void addWindowController(QWidget* window);

    // Loading.
    void setURL(const QUrl& url) { setURL(url, QString()); }
    void setURL(const QUrl& url, const QString& typeName);
    void loadModel() override;
    void unloadModel();
    void loadDocument() { loadDocumentWithCompletion({}); }
    void loadDocumentWithCompletion(std::function<void()> completion);
    void load(std::function<void()> completion);
    void makeImageProcessor();
    // Connects a new processor: the document's history manager, the orientation model of the
    // application state, and the "Processing..." sheet through its long state changes.
    virtual void configureImageProcessor();
    void needShowProcessingProgress();
    void needHideProcessingProgress();
    QUrl cachedUrlForPath(const QString& path);
    QUrl cachedUrlForUrl(const QUrl& url) { return cachedUrlForPath(url.toLocalFile()); }
    void cancelAllOperations();
    bool documentLoaded() const override { return m_documentLoaded; }
    // The URLs handed to the engine: the original when it is a regular file, else its cached copy;
    // none when neither is.
    QList<QUrl> urlsToLoad();
    QList<QUrl> precachedJpgURLs() const;
    // The level of the history read from a package; kHistoryLevelNotFound for a new image.
    static constexpr int64_t kHistoryLevelNotFound = -1;
    int64_t levelOfHistoryNeededToApply() const;

    void showLoadingProgress();
    void showDenoisingProgress();
    void hideProgress();

    // Package.
    RVDocumentPackageResult writeToPackage(const QString& packagePath, bool forCopy = false);
    // With a replacement image (a host's re-edit) that image is the original, and the document is
    // not the package it was read from.
    RVDocumentPackageResult readFromPath(const QString& path, const QString& typeName,
                                         const QString& replacementImagePath = QString());
    // The save flags; one not set yet answers its user default, and the first save keeps that.
    bool needSaveFullHistory() const;
    void setNeedSaveFullHistory(bool v) { m_needSaveFullHistory = v; }
    bool deleteOrigResources() const;
    void setDeleteOrigResources(bool v) { m_deleteOrigResources = v; }
    QImage quickLookThumbnail() const { return m_quickLookThumbnail; }
    void setQuickLookThumbnail(const QImage& image) { m_quickLookThumbnail = image; }

    // Ends the document: its loads and observers stop and its windows are let go.
    void close();
    bool isClosed() const { return m_closed; }

    // RVAppStateDelegateProtocol: the command marks reach the document's reaction.
    void reactionMark(std::int64_t mark) override;
    void reactionMarkWithObject(std::int64_t mark, const QVariant& object) override;

protected:
    // Observers of the application state's transition notifications.
    void appTransitStart();
    void appTransitPostEscape();
    void appTransitEnd();

private:
    struct LoadState;
    void loadDidAnswer(const RVImageProcessorPtr& processor, bool ok, const RVImagePtr& image,
                       const std::function<void()>& completion, RVHistoryRegistrationPause& pause);
    void failToOpen();
    // Pictures of all documents whose load has not answered yet.
    static int loadsInProgress();
    static int& loadsInProgressCount();
    // `reason` (an RVContentValidationResult) marks a picture that could not be opened, told with the others.
    void failLoad(const QString& message, const QString& informative, std::int64_t reason = 0);
    void applyAutoEnhancerLook();
    void applyHostLook();
    void scheduleHostPluginsCheck();
    void runHostPluginsCheckStep();
    void observeTransitions();
    void observeModeChanges();

    std::shared_ptr<RVAppStateService> m_appState;
    std::shared_ptr<RVUIValidatorProtocol> m_validator;
    std::shared_ptr<RVUIReactionProtocol> m_reaction;
    std::shared_ptr<RVProgressDelegate> m_progressCoordinator;
    std::shared_ptr<RVExportService> m_exportService;
    RVHistoryManagerPtr m_historyManager;
    RVHistoryManagerPtr m_alternateHistoryManager;
    RVImageProcessorPtr m_imageProcessor;
    RVImageProcessorViewModelPtr m_imageProcessorWrapper;
    RVImagePtr m_processedThumbnail;
    QImage m_preview;
    QImage m_quickLookThumbnail;

    QString m_originalImagePath;
    QString m_originalImageName;
    QUrl m_originalImageURL;
    QString m_precachedJpgPath;
    QUrl m_fileURL;
    RVPackageIdentity m_packageIdentity;
    RVPackageLock m_packageLock;
    bool m_documentLoaded = false;
    std::optional<bool> m_needSaveFullHistory;
    std::optional<bool> m_deleteOrigResources;
    bool m_closed = false;
    int64_t m_historyLevelToApply = kHistoryLevelNotFound;

    QList<QPointer<QWidget>> m_windows;
    RVObserverRegistration m_postEscapeObserver;
    RVObserverRegistration m_transitEndObserver;
    RVObserverRegistration m_transitStartObserver;
    RVObserverRegistration m_hardStateStartObserver;
    RVObserverRegistration m_hardStateFinishObserver;
    QString m_loadHoldTag;            // the tag of the transition hold kept until the load ends
    RVTaskToken m_denoisingTask = 0;  // the pending "RAW Processing..." step
    RVTaskToken m_loadingProgressTask = 0;
    std::uint64_t m_progressRequest = 0;
    RVTaskToken m_hostPluginsTask = 0;
    bool m_hostPluginsChecked = false;
};
