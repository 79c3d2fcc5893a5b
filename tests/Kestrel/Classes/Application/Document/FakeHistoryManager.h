/*
 * Stands in for a history manager where a test needs real folders and chosen answers but no
 * editing. A test sets the public members beforehand to steer the answers and reads the others
 * afterwards to see which calls arrived with what. Undo, redo, registration and temporary history
 * do nothing. All paths lead into one temporary folder that is removed with the object, so they
 * must not be used after it.
 */
#pragma once
// A history manager over a temporary folder: "history" (with "resources") for the full history,
// "one-step" for the current state, and a dictionary that records what it was given.
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class FakeHistoryManager : public RVHistoryManagerProtocol {
public:
    FakeHistoryManager()
    {
        // Creates "history" along with its "resources". The one-step folder is left out on purpose
        // of this call: it appears only through makeOneStepHistoryFolderIfNeeded.
        QDir().mkpath(resourcesPath());
    }

    // Test controls and records.
    QVariantMap fullDict{{QStringLiteral("steps"), QVariantList{QStringLiteral("Load"), QStringLiteral("Exposure")}}};
    QVariantMap currentDict{{QStringLiteral("steps"), QVariantList{QStringLiteral("Exposure")}}};
    QVariantMap appliedDict;
    QVariantMap addedDict;
    bool applies = true;
    bool makesOneStepFolder = true;
    bool historyClear = true;
    int migrations = 0;
    int saves = 0;
    int resaves = 0;
    int64_t currentLevel = 1;
    // With -1 no level counts as saved, since levels start at 0.
    int64_t savedLevel = -1;

    // Puts the same map into both dictionaries, so it is found whether the full history or the
    // current state is asked for. A second call replaces the first map.
    void setCachedTextures(const QVariantMap& cached)
    {
        fullDict.insert(QStringLiteral("cachedTexturesDict"), cached);
        currentDict.insert(QStringLiteral("cachedTexturesDict"), cached);
    }
    // Writes straight into the resources folder, replacing a file of the same name. No subfolder
    // is made for a name that contains one.
    void addResource(const QString& name, const QByteArray& data = "data")
    {
        QFile f(QDir(resourcesPath()).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
    }
    QString root() const { return m_dir.path(); }

    // RVHistoryManagerProtocol
    void registerHistoryWithActionName(const QString&) override {}
    // The switch is not stored: isHistoryRegistrationDisabled answers false whatever was set here.
    void setDisableHistoryRegistration(bool) override {}
    bool isHistoryRegistrationDisabled() const override { return false; }
    void setFirstHistoryStepName(const QString&) override {}
    void setShowProgressByDefault(bool) override {}
    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    void undo() override {}
    void redo() override {}
    // A fixed count, which setCurrentLevelOfHistory does not check against. The default
    // currentLevel of 1 is the last of the levels 0 and 1.
    int64_t levelsOfHistory() const override { return 2; }
    int64_t currentLevelOfHistory() const override { return currentLevel; }
    void setCurrentLevelOfHistory(int64_t level) override { currentLevel = level; }
    int64_t lastSavedLevel() const override { return savedLevel; }
    void setLastSavedLevel(int64_t level) override { savedLevel = level; }
    QString actionNameOfLevel(int64_t) const override { return {}; }
    QVariantMap additionalInfoOfLevel(int64_t) const override { return {}; }
    bool isHistoryClear() const override { return historyClear; }
    void clearHistory() override {}
    void startTemporaryHistoryMode() override {}
    bool isInTemporaryHistoryMode() const override { return false; }
    void applyTemporaryHistory() override {}
    void applyTemporaryAndRemoveSameLogicSteps(bool) override {}
    void cancelTemporaryHistory() override {}
    QString historyPath() const override { return m_dir.filePath(QStringLiteral("history")); }
    QString oneStepHistoryPath() const override { return m_dir.filePath(QStringLiteral("one-step")); }
    bool makeOneStepHistoryFolderIfNeaded() override
    {
        // Fails before anything is written, so the one-step folder does not appear either.
        if (!makesOneStepFolder)
            return false;
        QDir().mkpath(oneStepHistoryPath() + QStringLiteral("/resources"));
        // Opening for writing is enough to create the file, which stays empty.
        QFile f(oneStepHistoryPath() + QStringLiteral("/state.plist"));
        f.open(QIODevice::WriteOnly);
        return true;
    }
    QString resourcesPath() const override { return historyPath() + QStringLiteral("/resources"); }
    void saveCurrentSatateIfNeaded() override { ++saves; }
    void resaveCurrentState() override { ++resaves; }
    QString updateCacheTextureWithPath(const QString&) override { return {}; }
    QString cachedPathForTextureWithPath(const QString&) const override { return {}; }
    QString cachedResorceForName(const QString&) const override { return {}; }
    // Answers before it returns, so a caller must be ready for its completion to run inside the
    // call.
    void historySizeInBytesAllSteps(bool, bool, std::function<void(int64_t)> completion) override { completion(0); }
    QVariantMap historyDictWithResourcesData(bool, bool fullHistory) override { return fullHistory ? fullDict : currentDict; }
    bool applyHistoryDict(const QVariantMap& dict, bool) override
    {
        // Recorded even when applies is false, so a test of a refused dictionary can still see
        // what was offered.
        appliedDict = dict;
        return applies;
    }
    bool addHistoryStepsFromInfoDict(const QVariantMap& dict) override
    {
        addedDict = dict;
        return true;
    }
    bool restoreHistory() override { return true; }
    void migrateToNormalizedTemperatureAndTint() override { ++migrations; }
    void recordChange() override {}
    void beginContinuousChange() override {}
    void endContinuousChange() override {}

private:
    QTemporaryDir m_dir;
};
