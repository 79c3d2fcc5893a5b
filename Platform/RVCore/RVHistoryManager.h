#pragma once
// Undo steps as whole-stack states of one processor. A state is the processor's serialized
// stack; masks stay shared buffers in memory and become files of the history folder on disk.
#include "RVCore/RVLayerContent.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"

#include <QHash>
#include <QList>

class RVHistoryManager final : public RVHistoryManagerProtocol {
public:
    RVHistoryManager();
    ~RVHistoryManager() override;

    // The processor whose state the steps hold; its current state becomes level 0.
    void bindProcessor(RVImageProcessorProtocol* processor);
    RVImageProcessorProtocol* processor() const { return m_processor; }

    void registerHistoryWithActionName(const QString& name) override { m_nextName = name; }
    void setDisableHistoryRegistration(bool disable) override;
    bool isHistoryRegistrationDisabled() const override { return m_disableDepth > 0; }
    void setFirstHistoryStepName(const QString& name) override;
    void setShowProgressByDefault(bool show) override { m_showProgress = show; }

    bool canUndo() const override;
    bool canRedo() const override;
    void undo() override;
    void redo() override;
    int64_t levelsOfHistory() const override { return m_steps.size(); }
    int64_t currentLevelOfHistory() const override { return m_current; }
    void setCurrentLevelOfHistory(int64_t level) override;
    int64_t lastSavedLevel() const override { return m_lastSaved; }
    void setLastSavedLevel(int64_t level) override;
    QString actionNameOfLevel(int64_t level) const override;
    QVariantMap additionalInfoOfLevel(int64_t level) const override;
    bool isHistoryClear() const override { return m_steps.size() <= 1; }
    void clearHistory() override;

    void startTemporaryHistoryMode() override;
    bool isInTemporaryHistoryMode() const override { return m_temporaryStart >= 0; }
    void applyTemporaryHistory() override { applyTemporaryAndRemoveSameLogicSteps(false); }
    void applyTemporaryAndRemoveSameLogicSteps(bool removeSameLogicSteps) override;
    void cancelTemporaryHistory() override;

    QString historyPath() const override;
    QString oneStepHistoryPath() const override;
    bool makeOneStepHistoryFolderIfNeaded() override;
    QString resourcesPath() const override;
    void saveCurrentSatateIfNeaded() override;
    void resaveCurrentState() override;
    QString updateCacheTextureWithPath(const QString& path) override;
    QString cachedPathForTextureWithPath(const QString& path) const override;
    QString cachedResorceForName(const QString& name) const override;
    void historySizeInBytesAllSteps(bool allSteps, bool withOriginalResources,
                                    std::function<void(int64_t bytes)> completion) override;

    QVariantMap historyDictWithResourcesData(bool resourcesData, bool fullHistory) override;
    bool applyHistoryDict(const QVariantMap& dict, bool restoreHistory) override;
    bool addHistoryStepsFromInfoDict(const QVariantMap& dict) override;
    bool restoreHistory() override;
    void migrateToNormalizedTemperatureAndTint() override;

    void recordChange() override;
    void recordNamedChange(const QString& nameWhenUnnamed) override;
    void beginContinuousChange() override;
    void endContinuousChange() override;

    // The history folder's name of the file holding the dictionary.
    static QString historyFileName() { return QStringLiteral("History.plist"); }
    // Where every manager keeps its folder: "Histories" in the shared container, so folders left by
    // a crash can be found and cleared at the next launch.
    static QString storedHistoriesPath();
    // Removes every stored history folder. Only for an instance that knows no other uses the container.
    static void clearStoredHistories();

private:
    struct Step {
        QString name;
        QVariantMap state;
        QVariantMap info;
    };

    void commit();
    void restoreLevel(int64_t level);
    void postLevelChange();
    void ensureFolder() const;
    QVariantMap stateForDisk(const QVariantMap& state, const QString& folder);
    QVariantMap stateFromDisk(const QVariantMap& state) const;
    QVariant convertMasks(const QVariant& value, const QString& folder, bool toDisk);
    bool writeHistoryFolder(const QString& folder, bool fullHistory);

    RVImageProcessorProtocol* m_processor = nullptr;
    QList<Step> m_steps;
    int64_t m_current = 0;
    int64_t m_lastSaved = 0;
    QString m_nextName;
    QString m_changeName;   // what the engine calls the pending change, when the caller named none
    QString m_firstName;
    int m_disableDepth = 0;
    int m_continuousDepth = 0;
    bool m_continuousPending = false;
    int64_t m_temporaryStart = -1;
    bool m_showProgress = false;
    bool m_normalizedTemperature = true;
    bool m_dirty = true;
    bool m_readBeforeBinding = false;   // steps came from a stored edit before any processor
    bool m_keepsStoredSteps = false;    // the bound processor's steps came from a stored edit
    QString m_folder;
    QVariantMap m_cachedTextures;                       // original path → file name in resources
    QHash<const vesk::MaskBuffer*, QString> m_maskFiles;   // buffers already written
    QList<RVMaskBufferPtr> m_knownMasks;                // keeps written buffers' addresses valid
    mutable QHash<QString, RVMaskBufferPtr> m_loadedMasks;
    // The same for the pixels of rasterized layers.
    QHash<const vesk::Source*, QString> m_contentFiles;
    QList<RVLayerContentPtr> m_knownContents;
    mutable QHash<QString, RVLayerContentPtr> m_loadedContents;
};
