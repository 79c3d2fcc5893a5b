#pragma once
// The document of the HDR kind: it carries brackets of one scene, shows the merge screen first
// (mode 200), merges the brackets when Create is asked for, and then edits the merged picture as
// any document edits its image.
#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Protocols/RVQueMainModelProtocol.h"
#include "Application/UserStories/HDRMerge/RVHDRMergeViewController.h"

#include <QPointer>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class RVViewController;

class RVQueDocument : public RVCorDocument, public RVQueMainModelProtocol {
public:
    static std::shared_ptr<RVQueDocument> newInstance(const QList<QUrl>& brackets);
    ~RVQueDocument() override;

    // RVQueMainModelProtocol
    QList<QUrl> bracketURLs() const override { return m_brackets; }
    RVHDRSettingsPtr hdrSettings() override;
    bool reactionRVUIIdCreateHDR(const QVariant& object) override;
    bool reactionRVUIIdCancelHDR(const QVariant& object) override;
    bool isOldVersion() const override { return false; }
    QVariant evForURL(const QUrl& url) const override;

    // The main view of this kind (no filter catalogue); it hosts the merge screen.
    RVViewController* makeMainViewController(QObject* parent);
    // Where the merge screen is laid: over the main view.
    void setMergeHost(QWidget* host) { m_mergeHost = host; }
    bool isMerged() const { return m_merged; }
    RVHDRMergeViewController* mergeController() const { return m_mergeController; }
    // Called when the user cancels the merge: nothing is edited.
    void setCancelHandler(std::function<void()> handler) { m_cancelHandler = std::move(handler); }
    // The brackets' exposures, in bracket order, once merged.
    QList<double> hdrEVValues() const { return m_mergedEVs; }

    // Enters the merge screen (the first transition of this document).
    void startMerge();

private:
    void observeMergeTransitions();
    void showMergeScreen();
    void mergeFinished(const QString& error, const QString& outputPath);

    QList<QUrl> m_brackets;
    RVHDRSettingsPtr m_settings;
    QPointer<QWidget> m_mergeHost;
    QPointer<RVHDRMergeViewController> m_mergeController;
    std::function<void()> m_cancelHandler;
    std::unique_ptr<QTemporaryDir> m_workDirectory;
    QList<double> m_mergedEVs;
    bool m_merged = false;
    bool m_merging = false;
    RVObserverRegistration m_postEnterObserver;
};
