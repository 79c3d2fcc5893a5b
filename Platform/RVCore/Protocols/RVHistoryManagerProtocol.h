#pragma once
// Undo steps of one processor. Level 0 is the state at load; every recorded change adds a level
// named by the last registerHistoryWithActionName(). The folder on disk keeps masks and cached
// resources ("resources") so that a package can carry the whole edit.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class RVHistoryManagerProtocol {
public:
    virtual ~RVHistoryManagerProtocol() = default;

    virtual void registerHistoryWithActionName(const QString& name) = 0;
    // Nests: every true needs its false before steps are recorded again.
    virtual void setDisableHistoryRegistration(bool disable) = 0;
    virtual bool isHistoryRegistrationDisabled() const = 0;
    virtual void setFirstHistoryStepName(const QString& name) = 0;
    virtual void setShowProgressByDefault(bool show) = 0;

    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual int64_t levelsOfHistory() const = 0;          // number of states, at least 1 once bound
    virtual int64_t currentLevelOfHistory() const = 0;
    virtual void setCurrentLevelOfHistory(int64_t level) = 0;
    virtual int64_t lastSavedLevel() const = 0;
    virtual void setLastSavedLevel(int64_t level) = 0;
    virtual QString actionNameOfLevel(int64_t level) const = 0;
    virtual QVariantMap additionalInfoOfLevel(int64_t level) const = 0;
    virtual bool isHistoryClear() const = 0;              // no step beyond level 0
    virtual void clearHistory() = 0;                      // the current state becomes level 0

    // A tool's working session: its steps are kept apart until applied or cancelled. What the
    // processor took meanwhile under another manager (a tool's own history) counts as the
    // session's; a name registered for the session goes with it.
    virtual void startTemporaryHistoryMode() = 0;
    virtual bool isInTemporaryHistoryMode() const = 0;
    virtual void applyTemporaryHistory() = 0;             // the session's steps become one step
    virtual void applyTemporaryAndRemoveSameLogicSteps(bool removeSameLogicSteps) = 0;
    virtual void cancelTemporaryHistory() = 0;            // back to the state before the session

    // Folders and cached resources.
    virtual QString historyPath() const = 0;
    virtual QString oneStepHistoryPath() const = 0;
    virtual bool makeOneStepHistoryFolderIfNeaded() = 0;
    virtual QString resourcesPath() const = 0;            // historyPath()/resources
    virtual void saveCurrentSatateIfNeaded() = 0;
    virtual void resaveCurrentState() = 0;
    virtual QString updateCacheTextureWithPath(const QString& path) = 0;   // the copy's path or empty
    virtual QString cachedPathForTextureWithPath(const QString& path) const = 0;
    virtual QString cachedResorceForName(const QString& name) const = 0;
    virtual void historySizeInBytesAllSteps(bool allSteps, bool withOriginalResources,
                                            std::function<void(int64_t bytes)> completion) = 0;

    // The dictionary a package stores ("cachedTexturesDict" among its keys).
    virtual QVariantMap historyDictWithResourcesData(bool resourcesData, bool fullHistory) = 0;
    virtual bool applyHistoryDict(const QVariantMap& dict, bool restoreHistory) = 0;
    virtual bool addHistoryStepsFromInfoDict(const QVariantMap& dict) = 0;
    virtual bool restoreHistory() = 0;                    // applies the current level's state
    virtual void migrateToNormalizedTemperatureAndTint() = 0;

    // Called by engine objects after a change; records a step unless switched off.
    virtual void recordChange() = 0;
    // The same, naming the step `nameWhenUnnamed` when no name was registered for it.
    virtual void recordNamedChange(const QString& nameWhenUnnamed) { (void)nameWhenUnnamed; recordChange(); }
    virtual void beginContinuousChange() = 0;
    virtual void endContinuousChange() = 0;
};
