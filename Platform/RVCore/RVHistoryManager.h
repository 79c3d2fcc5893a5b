#pragma once
// Undo steps as whole-stack states of one processor. A state is the processor's serialized
// stack. Masks are tiled buffers that consecutive steps share but for the tiles a stroke changed;
// the steps nearest the current one keep theirs in memory, older ones spill their tiles to a tile
// store beside the history folder, and a package gets each mask as a file of the history folder.
#include "RVCore/RVLayerContent.h"
#include "RVCore/RVMaskTileStore.h"
#include "RVFoundation/RVScheduler.h"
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
    // A copy's manager: files its own cache lacks are read from `original`'s, which stays as long
    // as the copy needs it.
    void readCachedFilesOf(RVHistoryManagerPtr original) { m_cacheOf = std::move(original); }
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

    // The most steps a stored history holds: more are refused when read, and a full history is
    // written as the steps nearest the current one within it, so what is written opens again.
    static constexpr int64_t kMaxStoredSteps = 1000;
    // The first step a stored history of `count` steps keeps, the current one being `current`.
    static int64_t firstStoredStep(int64_t count, int64_t current);

    // How many steps besides the current one keep their masks in memory, and the bytes of mask
    // tiles of their own they may hold together.
    static constexpr int kStepsInMemory = 32;
    static constexpr size_t kBytesInMemory = size_t(64) << 20;
    // Steps holding their masks in memory, and the bytes of the spilled tiles on disk.
    int stepsInMemory() const;
    qint64 spilledBytes() const { return m_tiles.bytesOnDisk(); }

private:
    struct Step {
        Step(QString n, QVariantMap s, QVariantMap i) : name(std::move(n)), state(std::move(s)), info(std::move(i)) {}
        QString name;
        QVariantMap state;
        QVariantMap info;
        // The mask buffers the state holds (none once spilled) and the bytes of their tiles that
        // the step before does not hold.
        std::vector<RVMaskBufferPtr> masks;
        size_t ownBytes = 0;
    };

    void commit();
    // Whether the bound processor's state is no longer the one `level` holds.
    bool processorLeftLevel(int64_t level) const;
    void restoreLevel(int64_t level);
    void dropStepsAfter(int64_t level);
    // Notes which masks `step`'s state holds, against those of `before` (may be null).
    static void noteMasks(Step& step, const Step* before);
    // Spills the masks of every step but the current one and its nearest within the limits above.
    void keepNearStepsInMemory();
    void spillFarStepsSoon();
    void spill(Step& step);
    // The state with every spilled or stored mask back as a buffer.
    QVariantMap withMasksInMemory(const QVariantMap& state);
    void postLevelChange();
    void ensureFolder() const;
    QVariantMap stateForDisk(const QVariantMap& state, const QString& folder);
    QVariantMap stateFromDisk(const QVariantMap& state) const;
    // The largest mask a layer entry may hold: its own pixels' size, else the picture's upright size.
    QSize maskBoundOf(const QVariantMap& entry) const;
    QSize pictureSize() const;   // upright; empty without a processor
    RVLayerContentPtr contentOf(const QVariantMap& entry) const;
    QVariant convertMasks(const QVariant& value, const QString& folder, bool toDisk);
    bool writeHistoryFolder(const QString& folder, bool fullHistory);
    qint64 unwrittenMaskBytes() const;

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
    RVHistoryManagerPtr m_cacheOf;                      // the original's manager, for a copy
    QHash<uint64_t, QString> m_maskFiles;   // mask serials already written as files
    mutable QHash<QString, std::weak_ptr<const vesk::MaskBuffer>> m_loadedMasks;
    RVMaskTileStore m_tiles;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    RVTaskToken m_spillTask = 0;
    // The same for the pixels of rasterized layers.
    QHash<const vesk::Source*, QString> m_contentFiles;
    QList<RVLayerContentPtr> m_knownContents;
    mutable QHash<QString, RVLayerContentPtr> m_loadedContents;
};
