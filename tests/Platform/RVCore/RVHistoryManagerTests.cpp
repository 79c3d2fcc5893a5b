// Undo steps of a processor: naming, merging of drags, the nested switch, temporary sessions and
// the dictionary and folder a package stores.
#include "CoreTestSupport.h"

#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVHistoryManager.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVMaskProtocol.h"
#include "RVFoundation/RVPropertyList.h"

#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace rvtest;

namespace {
// Changes values on a processor with one exposure filter and checks which levels the history
// manager records, what they are called and what undo brings back. A change records a step by
// itself; a name registered beforehand is used for the next step. Levels count from 0, the opening
// state, so one change makes two levels. Later tests write the history as a dictionary, feed it,
// sometimes altered, to a new manager, and check what is restored, converted or refused. The
// members initialise in the order declared, since the history is taken from the processor.
struct Edit {
    std::shared_ptr<RVImageProcessor> processor = makeLoadedProcessor();
    RVHistoryManagerPtr history = processor->historyManager();
    RVLayerPtr filter;
    RVEffectParameterPtr exposure;

    Edit()
    {
        auto layer = processor->activeLayer();
        // Adding the filter would otherwise be a step of its own, and the level counts in the
        // tests would all be one higher.
        history->setDisableHistoryRegistration(true);
        filter = processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("ExposureAdjustmentLayer"), layer.get());
        layer->addLayer(filter);
        history->setDisableHistoryRegistration(false);
        // A handle to the live parameter. The tests read it again after undo and redo, so they
        // rely on a restore updating this object and not putting another in its place.
        exposure = filter->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"));
    }
};
} // namespace

TEST(RVHistoryManager, UndoRedoRestoreValuesAndPostTheHistoryNotifications)
{
    Edit edit;
    ASSERT_TRUE(edit.exposure);
    // The recorder matches senders by address. The pointer is converted to the protocol type
    // first, because in a class with several bases the address can depend on the type it is seen
    // through.
    const void* sender = static_cast<const RVHistoryManagerProtocol*>(edit.history.get());
    edit.history->registerHistoryWithActionName(QStringLiteral("Exposure"));
    edit.exposure->setValue(1);
    edit.history->registerHistoryWithActionName(QStringLiteral("Brighter"));
    edit.exposure->setValue(2);
    // The opening state and the two changes.
    ASSERT_EQ(edit.history->levelsOfHistory(), 3);
    EXPECT_EQ(edit.history->actionNameOfLevel(1), "Exposure");
    EXPECT_EQ(edit.history->actionNameOfLevel(2), "Brighter");

    // Made only now, so the counts below cover the two undos and the redo, three restores in all,
    // and none of the edits before them.
    NotificationRecorder rec({RVHistoryCurrentLevelDidChangeNotification, RVHistoryStateWillRestoreNotification,
                              RVHistoryStateDidRestoreNotification, kRVEffectParameterDidChange});
    edit.history->undo();
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 1);
    edit.history->undo();
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 0);
    EXPECT_FALSE(edit.history->canUndo());
    edit.history->redo();
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 1);
    EXPECT_EQ(edit.history->currentLevelOfHistory(), 1);
    EXPECT_EQ(rec.count(RVHistoryStateWillRestoreNotification, sender), 3);
    EXPECT_EQ(rec.count(RVHistoryStateDidRestoreNotification, sender), 3);
    EXPECT_EQ(rec.count(RVHistoryCurrentLevelDidChangeNotification, sender), 3);
    // A lower bound, because one restore may report more than one parameter.
    EXPECT_GE(rec.count(kRVEffectParameterDidChange), 3);   // panels see the restored values

    // A new change after an undo drops the redo branch and records no step for the restore itself.
    edit.exposure->setValue(-1);
    // At level 1 of 0 to 2, the new change drops level 2 and takes its place, so the count stays
    // at three while nothing is left to redo.
    EXPECT_EQ(edit.history->levelsOfHistory(), 3);
    EXPECT_FALSE(edit.history->canRedo());
}

TEST(RVHistoryManager, UndoingAnAddedLayerTellsThePreviewTheLayerListChanged)
{
    Edit edit;
    const auto processor = edit.processor;
    const void* sender = static_cast<const RVImageProcessorProtocol*>(processor.get());
    edit.history->registerHistoryWithActionName(QStringLiteral("New Layer"));
    processor->insertLayer(processor->effectsProvider().makeAdjustmentLayerWithIdentifier(
                               QStringLiteral("ExposureAdjustmentLayer"), nullptr),
                           1);
    ASSERT_EQ(processor->layers().size(), 2);

    // Set up after the insertion, so a notification counted here comes from the undo.
    NotificationRecorder rec({kRVImageProcessorStateDidChange});
    edit.history->undo();
    EXPECT_EQ(processor->layers().size(), 1);
    EXPECT_GE(rec.count(kRVImageProcessorStateDidChange, sender), 1);
}

TEST(RVHistoryManager, ASliderDragInsideAContinuousChangeIsOneStep)
{
    Edit edit;
    edit.history->registerHistoryWithActionName(QStringLiteral("Exposure"));
    edit.exposure->setInContinuousChange(true);
    // A hundred values from 0.02 up to 2, none of which may become a level while the change is
    // open.
    for (int i = 1; i <= 100; ++i)
        edit.exposure->setValue(i * 0.02);
    EXPECT_EQ(edit.history->levelsOfHistory(), 1);   // nothing recorded mid-drag
    edit.exposure->setInContinuousChange(false);
    // Closing the change records the last value, 2, as the only step; undo therefore goes straight
    // back to 0 and not to 1.98.
    ASSERT_EQ(edit.history->levelsOfHistory(), 2);
    edit.history->undo();
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 0);
    edit.history->redo();
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 2);
}

TEST(RVHistoryManager, SwitchingRegistrationOffNestsLikeAStack)
{
    Edit edit;
    edit.history->setDisableHistoryRegistration(true);
    edit.history->setDisableHistoryRegistration(true);   // an inner off/on pair...
    edit.history->setDisableHistoryRegistration(false);
    edit.exposure->setValue(1);                           // ...leaves the outer one off
    EXPECT_EQ(edit.history->levelsOfHistory(), 1);
    edit.history->setDisableHistoryRegistration(false);
    edit.history->setDisableHistoryRegistration(false);   // unbalanced "on" is ignored
    edit.exposure->setValue(2);
    // Only the value 2 was recorded, as the surplus call above left registration on.
    ASSERT_EQ(edit.history->levelsOfHistory(), 2);
    // The unrecorded change belongs to the level it was made on: undo keeps it.
    edit.history->undo();
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 1);
}

TEST(RVHistoryManager, TemporaryHistoryCancelsOrBecomesOneStep)
{
    Edit edit;
    // First round: two changes of different kinds inside a session, then a cancel that has to take
    // back both and leave only the opening level.
    edit.history->startTemporaryHistoryMode();
    edit.exposure->setValue(1);
    edit.filter->setAmount(0.5);
    edit.history->cancelTemporaryHistory();
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 0);
    EXPECT_DOUBLE_EQ(edit.filter->amount(), 1);
    EXPECT_EQ(edit.history->levelsOfHistory(), 1);

    edit.history->startTemporaryHistoryMode();
    edit.exposure->setValue(1);
    edit.filter->setAmount(0.5);
    edit.history->applyTemporaryHistory();
    // Second round: the same two changes become a single step, so one undo restores the amount and
    // the exposure together.
    EXPECT_EQ(edit.history->levelsOfHistory(), 2);
    edit.history->undo();
    EXPECT_DOUBLE_EQ(edit.filter->amount(), 1);
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 0);
}

// As free transform works: the document's session is open while a manager of the tool's own keeps
// the processor's steps; leaving hands the processor back and applies or cancels the session.
TEST(RVHistoryManager, ASessionWhoseChangesAToolsOwnManagerKeptAppliesAsOneNamedStepOrCancelsThem)
{
    // levels includes the opening state, so 2 means that leaving the tool added one step. exposure
    // is the value right after leaving.
    struct Case {
        const char* name;
        bool change;
        bool apply;
        int64_t levels;
        double exposure;
    };
    // The applied case ends at 1 and not 2, because the tool's own undo has already gone back from
    // 2 to 1 when the session is applied. Applying without a change adds no level.
    for (const Case& c : {Case{"applied", true, true, 2, 1}, Case{"applied unchanged", false, true, 1, 0},
                          Case{"cancelled", true, false, 1, 0}}) {
        SCOPED_TRACE(c.name);
        Edit edit;
        // Keeps the document's manager at hand while the processor works with the tool's, so that
        // it can be put back later.
        const RVHistoryManagerPtr document = edit.history;
        document->startTemporaryHistoryMode();
        // Registered inside the session, before any change, for the one step that applying may
        // record.
        document->registerHistoryWithActionName(QStringLiteral("Tool: Apply"));
        auto tool = std::make_shared<RVHistoryManager>();
        // Names level 0 of the tool's history, the state the tool starts from.
        tool->setFirstHistoryStepName(QStringLiteral("Tool mode entered"));
        edit.processor->setHistoryManager(tool);
        if (c.change) {
            edit.exposure->setValue(1);
            edit.exposure->setValue(2);
            // The two changes went to the tool's manager as separate steps, on top of its own
            // opening state.
            ASSERT_EQ(tool->levelsOfHistory(), 3);
            EXPECT_EQ(tool->actionNameOfLevel(0), "Tool mode entered");
            tool->undo();   // the tool's own undo walks its own steps
            EXPECT_DOUBLE_EQ(edit.exposure->value(), 1);
        }
        EXPECT_EQ(document->levelsOfHistory(), 1) << "the document's history takes nothing while the tool keeps its own";
        // The document's manager comes back before the session ends, since applying or cancelling
        // it works on the processor's state.
        edit.processor->setHistoryManager(document);
        if (c.apply)
            document->applyTemporaryHistory();
        else
            document->cancelTemporaryHistory();
        EXPECT_EQ(document->levelsOfHistory(), c.levels);
        EXPECT_DOUBLE_EQ(edit.exposure->value(), c.exposure);
        // The whole visit to the tool is one step here: undo goes from 1 to 0 and redo returns to
        // 1, with no trace of the value 2.
        if (c.levels == 2) {
            EXPECT_EQ(document->actionNameOfLevel(1), "Tool: Apply");
            document->undo();
            EXPECT_DOUBLE_EQ(edit.exposure->value(), 0);
            document->redo();
            EXPECT_DOUBLE_EQ(edit.exposure->value(), 1);
        }
        // The session's name went with it: a later change is named by what it did.
        edit.exposure->setValue(-1);
        // Checked in all three cases, because a session that recorded nothing must not leave its
        // name waiting for the next change either.
        EXPECT_NE(document->actionNameOfLevel(document->currentLevelOfHistory()), "Tool: Apply");
    }
}

TEST(RVHistoryManager, HistoryDictionaryRestoresStepsAndMasksIntoAFreshProcessor)
{
    Edit edit;
    edit.exposure->setValue(1.5);
    // Two separate mask steps with different results, 128 and then 255 - 128 = 127, so the undos
    // below can tell them apart.
    edit.filter->mask()->fill(128);
    edit.filter->mask()->invert();
    edit.history->saveCurrentSatateIfNeaded();
    // The second argument asks for all steps. With false, as at the end of this test, only the
    // current state is written.
    const QVariantMap dict = edit.history->historyDictWithResourcesData(false, true);
    EXPECT_TRUE(dict.contains("cachedTexturesDict"));
    // The dictionary is a property list a package can store.
    QString error;
    // The conversion gives no data when the dictionary holds a type that a property list cannot
    // store.
    ASSERT_FALSE(RVPropertyList::toData(dict, RVPropertyListFormat::Xml, &error).isEmpty()) << error.toStdString();

    // As a package read does it: the stored folder is merged into the new manager's folder.
    auto fresh = makeLoadedProcessor();
    auto history = std::make_shared<RVHistoryManager>();
    fresh->setHistoryManager(history);
    const QString masks = edit.history->historyPath() + "/masks/";
    // The mask pixels are files beside the dictionary, so they have to be in the new manager's
    // folder before the dictionary is applied. QFile::copy does not overwrite, so a name already
    // there would fail the test.
    for (const auto& file : QDir(masks).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(masks + file, history->historyPath() + "/masks/" + file));
    // With true the current state goes into the processor at once. Tests that pass false bind a
    // processor or restore the state afterwards.
    ASSERT_TRUE(history->applyHistoryDict(dict, true));
    EXPECT_EQ(history->levelsOfHistory(), edit.history->levelsOfHistory());
    // The fresh processor never had this filter added; it exists because the restore created it.
    auto filter = fresh->activeLayer()->subLayers().first();
    EXPECT_DOUBLE_EQ(filter->effects().first()->parameterWithIdentifier("Exposure")->value(), 1.5);
    ASSERT_TRUE(filter->mask()->buffer());
    EXPECT_EQ(filter->mask()->buffer()->at(0, 0), 127);
    // The filter was fetched before these undos, so each restore has to change the mask of the
    // existing layer for the checks to hold.
    history->undo();   // before the inversion
    ASSERT_TRUE(filter->mask()->buffer());
    EXPECT_EQ(filter->mask()->buffer()->at(0, 0), 128);
    history->undo();   // before the mask
    EXPECT_FALSE(filter->mask()->buffer());

    // The current state alone is one step.
    const QVariantMap oneStep = edit.history->historyDictWithResourcesData(false, false);
    EXPECT_EQ(oneStep.value("Steps").toList().size(), 1);
}

TEST(RVHistoryManager, CachedResourcesStayInsideTheResourcesFolder)
{
    Edit edit;
    QTemporaryDir dir;
    const QString texture = dir.filePath("paper.jpg");
    QFile f(texture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes are no picture: caching copies the file without needing to decode it.
    f.write("texture");
    f.close();
    // Copies the file into the history's resources and returns the path of the copy. A missing
    // source gives an empty path, as checked further down.
    const QString cached = edit.history->updateCacheTextureWithPath(texture);
    ASSERT_FALSE(cached.isEmpty());
    EXPECT_TRUE(cached.startsWith(edit.history->resourcesPath()));
    EXPECT_EQ(edit.history->cachedPathForTextureWithPath(texture), cached);
    EXPECT_EQ(edit.history->updateCacheTextureWithPath(texture), cached);   // once only
    EXPECT_TRUE(edit.history->updateCacheTextureWithPath(dir.filePath("missing.png")).isEmpty());

    // A stored dictionary cannot point the cache outside its folder.
    QVariantMap dict = edit.history->historyDictWithResourcesData(false, true);
    // One relative path that climbs out, one absolute path and one plain file name; only the entry
    // with the plain name may survive.
    dict.insert("cachedTexturesDict", QVariantMap{{"/a", "../../etc/passwd"}, {"/b", "/etc/passwd"}, {"/c", "ok.jpg"}});
    auto other = std::make_shared<RVHistoryManager>();
    ASSERT_TRUE(other->applyHistoryDict(dict, false));
    // Writing the dictionary out again shows which entries the manager accepted.
    EXPECT_EQ(other->historyDictWithResourcesData(false, true).value("cachedTexturesDict").toMap().keys(), QStringList{"/c"});
    // Looking a resource up by name follows the same rule: a name that leaves the folder gives an
    // empty answer.
    EXPECT_TRUE(other->cachedResorceForName("../History.plist").isEmpty());
}

TEST(RVHistoryManager, OneStepFolderHoldsTheCurrentStateOnly)
{
    Edit edit;
    edit.exposure->setValue(1);
    // A second change gives the history three levels, so the single step found in the folder below
    // shows that the earlier ones were left out.
    edit.exposure->setValue(2);
    ASSERT_TRUE(edit.history->makeOneStepHistoryFolderIfNeaded());
    const auto r = RVPropertyList::readFile(edit.history->oneStepHistoryPath() + "/" + RVHistoryManager::historyFileName());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.value.toMap().value("Steps").toList().size(), 1);
    EXPECT_TRUE(QDir(edit.history->oneStepHistoryPath() + "/resources").exists());

    // Clearing forgets the steps but does not touch the processor: the exposure stays at 2.
    edit.history->clearHistory();
    EXPECT_TRUE(edit.history->isHistoryClear());
    EXPECT_DOUBLE_EQ(edit.exposure->value(), 2);
}

TEST(RVHistoryManager, OldTemperatureValuesAreNormalizedOnce)
{
    auto processor = makeLoadedProcessor();
    auto history = std::dynamic_pointer_cast<RVHistoryManager>(processor->historyManager());
    auto layer = processor->activeLayer();
    auto wb = processor->effectsProvider().makeAdjustmentLayerWithIdentifier("WhiteBalanceAdjustmentLayer", layer.get());
    layer->addLayer(wb);
    QVariantMap dict = history->historyDictWithResourcesData(false, true);
    // An old package: kelvin and the wide tint range, without the "normalized" mark.
    dict.remove("NormalizedTemperatureAndTint");
    // A lambda declared with auto cannot name itself in its own body, so it receives itself as the
    // second argument and passes it on at every level.
    auto setOld = [](QVariant v, auto& self) -> QVariant {
        if (v.typeId() == QMetaType::QVariantList) {
            QVariantList out;
            for (auto& x : v.toList())
                out << self(x, self);
            return out;
        }
        if (v.typeId() != QMetaType::QVariantMap)
            return v;
        QVariantMap m = v.toMap();
        if (m.value("Identifier").toString() == "VESKWhiteBalanceEffect") {
            // Replaces the effect's parameters whole, with the same old values that the version
            // tests use: 2000 for the temperature and 150 for the tint.
            m.insert("Parameters", QVariantMap{{"Temperature", QVariantMap{{"Value", 2000.0}}}, {"Tint", QVariantMap{{"Value", 150.0}}}});
            m.remove("ParametersVersion");   // written only since parameters have versions
            return m;
        }
        // m is a copy, so its values can be replaced in place while the loop runs; the caller puts
        // the changed copy back.
        for (auto it = m.begin(); it != m.end(); ++it)
            it.value() = self(it.value(), self);
        return m;
    };
    dict.insert("Steps", setOld(dict.value("Steps"), setOld));
    // Read with false, so the old values do not reach the processor before they are converted.
    ASSERT_TRUE(history->applyHistoryDict(dict, false));
    // The conversion runs on the stored steps and comes before restoreHistory(). In the other
    // order the effect would be given kelvin where it expects -100 to 100.
    history->migrateToNormalizedTemperatureAndTint();
    history->migrateToNormalizedTemperatureAndTint();   // a second call changes nothing
    ASSERT_TRUE(history->restoreHistory());
    auto effect = processor->activeLayer()->subLayers().first()->effects().first();
    // 2000 becomes -100 and 150 becomes 100. A second conversion that was not ignored would take
    // -100 for kelvin.
    EXPECT_DOUBLE_EQ(effect->parameterWithIdentifier("Temperature")->value(), -100);
    EXPECT_DOUBLE_EQ(effect->parameterWithIdentifier("Tint")->value(), 100);
    // The kept steps hold the new form, so a package written now reads right in any build.
    QVariantList kept;
    // Walks the same kind of tree as setOld but only gathers: each white balance entry in any step
    // is kept, and the search goes on below it.
    auto collect = [&](const QVariant& v, auto& self) -> void {
        if (v.typeId() == QMetaType::QVariantList)
            for (const auto& x : v.toList())
                self(x, self);
        if (v.typeId() != QMetaType::QVariantMap)
            return;
        const QVariantMap m = v.toMap();
        if (m.value("Identifier").toString() == "VESKWhiteBalanceEffect")
            kept << m;
        for (const auto& x : m)
            self(x, self);
    };
    collect(history->historyDictWithResourcesData(false, true).value("Steps"), collect);
    // The loop below would pass without checking anything if no entry had been found.
    ASSERT_FALSE(kept.isEmpty());
    for (const QVariant& entry : kept) {
        EXPECT_EQ(entry.toMap().value("ParametersVersion").toInt(), 1);
        EXPECT_DOUBLE_EQ(entry.toMap().value("Parameters").toMap().value("Temperature").toMap().value("Value").toDouble(), -100);
    }
}

TEST(RVHistoryManager, StoredHistoriesLiveInTheContainerAndClearTogether)
{
    // Clearing removes every stored history under the current home, so the test has to work in a
    // home of its own.
    rvtest::ScopedHome home;
    auto first = std::make_shared<RVHistoryManager>();
    auto second = std::make_shared<RVHistoryManager>();
    // The folder getters make their folder, so keep the paths and look at them afterwards.
    const QString firstPath = first->historyPath();
    const QString secondPath = second->resourcesPath();
    ASSERT_TRUE(firstPath.startsWith(RVHistoryManager::storedHistoriesPath() + "/"));
    // A folder that no manager of this test made: clearing has to go by what lies in the
    // container, not by the managers alive.
    const QString leftByACrash = RVHistoryManager::storedHistoriesPath() + "/old";
    ASSERT_TRUE(QDir().mkpath(leftByACrash));
    // Both folders have to exist now, or their absence after clearing would prove nothing.
    ASSERT_TRUE(QFileInfo::exists(firstPath) && QFileInfo::exists(secondPath));

    RVHistoryManager::clearStoredHistories();
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    EXPECT_FALSE(QFileInfo::exists(secondPath));
    EXPECT_FALSE(QFileInfo::exists(leftByACrash));
}

TEST(RVHistoryManager, StepsReadBeforeAProcessorSurviveItsBinding)
{
    Edit edit;
    edit.history->registerHistoryWithActionName(QStringLiteral("Exposure"));
    edit.exposure->setValue(1.5);
    const QVariantMap stored = edit.history->historyDictWithResourcesData(false, true);

    auto reopened = std::make_shared<RVHistoryManager>();
    // No processor is bound yet, so the steps are only kept; the current level has nothing to be
    // restored into.
    ASSERT_TRUE(reopened->applyHistoryDict(stored, false));
    auto processor = makeLoadedProcessor();
    // Binding normally starts a history from the processor's state. Here the manager already holds
    // steps, and they have to come through with their names and current level.
    processor->setHistoryManager(reopened);
    EXPECT_EQ(reopened->levelsOfHistory(), edit.history->levelsOfHistory());
    EXPECT_EQ(reopened->currentLevelOfHistory(), edit.history->currentLevelOfHistory());
    EXPECT_EQ(reopened->actionNameOfLevel(1), "Exposure");

    // A manager bound afresh later starts from its new processor.
    auto another = makeLoadedProcessor();
    // Unbinding first ends that exception: bound to another processor, the manager drops the steps
    // it had read and begins with one level.
    reopened->bindProcessor(nullptr);
    reopened->bindProcessor(another.get());
    EXPECT_EQ(reopened->levelsOfHistory(), 1);
    // The manager was given a raw pointer, and locals are destroyed in reverse order, so the
    // processor would go before the manager. The binding is ended by hand.
    reopened->bindProcessor(nullptr);
}

namespace {
// Every string equal to `from` inside a stored state, replaced by `to`.
QVariant replacedString(const QVariant& v, const QString& from, const QVariant& to)
{
    // Only a string that matches completely is replaced; a longer path that contains it stays as
    // it is.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == from ? to : v;
    if (v.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const auto& x : v.toList())
            out << replacedString(x, from, to);
        return out;
    }
    if (v.typeId() == QMetaType::QVariantMap) {
        QVariantMap out;
        const QVariantMap m = v.toMap();
        // Keys are kept and only values are searched, so the shape of the state does not change.
        for (auto it = m.begin(); it != m.end(); ++it)
            out.insert(it.key(), replacedString(it.value(), from, to));
        return out;
    }
    return v;
}

// Looks the parameter up in the layers as they are after a restore, by the layer's identifier and
// its first effect. Gives null when the active layer has no such sublayer, which the callers
// check.
RVEffectParameterPtr restoredParameter(const RVImageProcessor& processor, const QString& layerId, const QString& parameterId)
{
    for (const auto& layer : processor.activeLayer()->subLayers())
        if (layer->identifier() == layerId)
            return layer->effects().first()->parameterWithIdentifier(parameterId);
    return nullptr;
}
} // namespace

TEST(RVHistoryManager, StoredFilePathsResolveOnlyInsideTheCache)
{
    Edit edit;
    QTemporaryDir dir;
    const QString source = dir.filePath("warm.cube");
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("LUT_3D_SIZE 2\n");
    f.close();
    const QString cached = edit.history->updateCacheTextureWithPath(source);
    ASSERT_FALSE(cached.isEmpty());
    // The bare name of the cached file, used below to build paths that lead elsewhere but end in
    // the same name.
    const QString cachedName = QFileInfo(cached).fileName();

    auto layer = edit.processor->activeLayer();
    auto lut = edit.processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("LUTMappingAdjustmentLayer"), layer.get());
    ASSERT_TRUE(lut);
    layer->addLayer(lut);
    const RVEffectParameterPtr texture = lut->effects().first()->parameterWithIdentifier(QStringLiteral("Texture"));
    ASSERT_TRUE(texture);
    texture->setOptionalData(QVariantMap{{"RVParameterOptionalDataPathKey", cached}, {"RVParameterOptionalDataOrigFileNameKey", "warm"}},
                             kRVOptionalDataTypeFileInfo);
    // Taken once, while the path is still the cached one. Each case alters a copy, so no case
    // starts from the result of another.
    const QVariantMap state = edit.processor->serializeState();

    struct Case {
        const char* name;
        QString stored;     // what a crafted document holds in place of the cached path
        QString expected;   // the path the parameter ends with
    };
    // The results fit a lookup of the last path component in the cache. A path from an old folder
    // ends in a cached name and resolves to the file there, while /etc/passwd ends in a name the
    // cache does not hold and leaves the parameter with an empty path.
    const Case cases[] = {
        {"the cached path itself", cached, cached},
        {"a moved document's old cache folder", "/old/place/History/Resources/" + cachedName, cached},
        {"a system file", "/etc/passwd", {}},
        {"climbing out of the folder", "../../x", {}},
        {"climbing back in", dir.path() + "/../" + cachedName, cached},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state as a whole still restores; a refused path empties the parameter and does not
        // fail the document.
        ASSERT_TRUE(edit.processor->restoreState(replacedString(state, cached, c.stored).toMap()));
        const auto param = restoredParameter(*edit.processor, "LUTMappingAdjustmentLayer", "Texture");
        ASSERT_TRUE(param);
        EXPECT_EQ(param->optionalData().toMap().value("RVParameterOptionalDataPathKey").toString(), c.expected);
        // The path can be read in two places, and both have to give the resolved one, so that
        // neither keeps the stored path.
        EXPECT_EQ(param->textValue(), c.expected);
    }
}

TEST(RVHistoryManager, StoredColourListsAreTypeCheckedAndCapped)
{
    Edit edit;
    auto layer = edit.processor->activeLayer();
    auto skin = edit.processor->effectsProvider().makeAdjustmentLayerWithIdentifier(QStringLiteral("SkinSoftenerAdjustmentLayer"), layer.get());
    ASSERT_TRUE(skin);
    layer->addLayer(skin);
    const auto colours = skin->effects().first()->parameterWithIdentifier(QStringLiteral("Additional colors"));
    ASSERT_TRUE(colours);
    // One colour of three numbers. Its first value marks the list for the search below, and 0.25
    // is exact in binary, so comparing with == is enough.
    colours->setListValue({0.25, 0.5, 0.75});
    const QVariantMap state = edit.processor->serializeState();
    // The stored list is found by its first value and replaced whole.
    auto withList = [&](const QVariant& list) {
        QVariant v = state;
        // Held in a std::function so that the lambda can call itself through the captured
        // reference.
        std::function<QVariant(const QVariant&)> swap = [&](const QVariant& x) -> QVariant {
            if (x.typeId() == QMetaType::QVariantMap) {
                QVariantMap m = x.toMap();
                // A matching list is replaced without being searched further; any other value is
                // walked through.
                for (auto it = m.begin(); it != m.end(); ++it)
                    it.value() = it.key() == "ListValue" && it.value().toList().value(0).toDouble() == 0.25 ? list : swap(it.value());
                return m;
            }
            if (x.typeId() == QMetaType::QVariantList) {
                QVariantList l;
                for (const auto& e : x.toList())
                    l << swap(e);
                return l;
            }
            return x;
        };
        return swap(v).toMap();
    };
    QVariantList tooMany;
    // Three numbers for each of a thousand colours, all of the right type, so only the length can
    // be the ground for refusing it.
    for (int i = 0; i < 3 * 1000; ++i)
        tooMany << 0.5;
    struct Case {
        const char* name;
        QVariant stored;
        QList<double> expected;
    };
    // A list is taken whole or not at all: 0.25, "x", 1.0 does not keep its good numbers, half a
    // colour is not filled up, and the long list is not cut to the cap.
    const Case cases[] = {
        {"a whole colour", QVariantList{0.25, 0.5, 1.0}, {0.25, 0.5, 1.0}},
        {"not a list", QStringLiteral("0.1 0.2 0.3"), {}},
        {"a string among numbers", QVariantList{0.25, QStringLiteral("x"), 1.0}, {}},
        {"half a colour", QVariantList{0.25, 0.5}, {}},
        {"a thousand colours", tooMany, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused list leaves the parameter empty, but the restore itself succeeds.
        ASSERT_TRUE(edit.processor->restoreState(withList(c.stored)));
        const auto param = restoredParameter(*edit.processor, "SkinSoftenerAdjustmentLayer", "Additional colors");
        ASSERT_TRUE(param);
        EXPECT_EQ(param->listValue(), c.expected);
    }
}

TEST(RVHistoryManager, StepsNamedByNoCallerCarryTheNameOfWhatChanged)
{
    Edit edit;
    const QString filter = edit.filter->name();
    struct Case { std::function<void()> change; QString name; };
    // The cases run in order on the same objects, so each sets a value different from the one
    // before it: exposure 1, 2, 3 and amount 0.5, then 0.4.
    const Case cases[] = {
        {[&] { edit.exposure->setValue(1); }, filter + ": " + edit.exposure->name()},
        {[&] { edit.filter->setBlendMode(RVBlendModeType(3)); }, filter + ": Blend Mode"},
        {[&] { edit.filter->setAmount(0.5); }, filter + ": Opacity"},
        {[&] { edit.processor->rotateFlip(2); }, "Flip Horizontal"},
        // A name given in advance wins.
        {[&] { edit.history->registerHistoryWithActionName("Brighter"); edit.exposure->setValue(2); }, "Brighter"},
        // A drag is one step, named by its first change.
        {[&] {
             // Two different parameters change inside one pair of begin and end, so the check
             // below expects one new level, under the name of the exposure.
             edit.history->beginContinuousChange();
             edit.exposure->setValue(3);
             edit.filter->setAmount(0.4);
             edit.history->endContinuousChange();
         }, filter + ": " + edit.exposure->name()},
    };
    for (const Case& c : cases) {
        // The count before the change is also the index of the step it adds, as levels start at 0:
        // with one level present, the new step is level 1.
        const int64_t before = edit.history->levelsOfHistory();
        c.change();
        ASSERT_EQ(edit.history->levelsOfHistory(), before + 1) << c.name.toStdString();
        EXPECT_EQ(edit.history->actionNameOfLevel(before), c.name);
    }
    // Changes while registration is off leave no name behind for the next step.
    edit.history->setDisableHistoryRegistration(true);
    edit.filter->setAmount(0.9);
    edit.history->setDisableHistoryRegistration(false);
    // A different kind of change from the unrecorded one, so a name left over from the amount
    // would show here.
    edit.processor->rotateFlip(3);
    EXPECT_EQ(edit.history->actionNameOfLevel(edit.history->levelsOfHistory() - 1), "Flip Vertical");
}

// A stored history holds at most kMaxStoredSteps steps: a longer one is refused when read, and a
// longer history in memory is written as the steps nearest the current one, so it opens again.
TEST(RVHistoryManager, StoredHistoriesAreBoundToTheirStepLimit)
{
    constexpr int64_t limit = RVHistoryManager::kMaxStoredSteps;
    Edit edit;
    // Level i is called "Step i" and level 0 is the opening state, which makes limit + 21 levels:
    // 21 more than may be stored.
    for (int64_t i = 1; i <= limit + 20; ++i) {
        edit.history->registerHistoryWithActionName(QStringLiteral("Step %1").arg(i));
        // Alternates between values near 1 and near 2, such as 1.0001 and then 2.0002, so
        // neighbouring steps always differ clearly.
        edit.exposure->setValue(double(i % 2 ? 1 : 2) + double(i) / 10000.0);
    }
    ASSERT_EQ(edit.history->levelsOfHistory(), limit + 21);
    // The stored window ends at the current step when enough steps lie before it. At limit + 20 it
    // holds levels 21 to limit + 20, so the first is "Step 21" and the current one has index limit
    // - 1. At level 5 the window begins with the opening state and the index stays 5.
    const struct {
        const char* name;
        int64_t current;
        QString firstName;
        int64_t storedCurrent;
    } cases[] = {
        {"at the newest step", limit + 20, QStringLiteral("Step 21"), limit - 1},
        {"ten steps undone", limit + 10, QStringLiteral("Step 11"), limit - 1},
        {"near the start", 5, QStringLiteral("Open"), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only moves within the history. Writing the dictionary must not trim the steps in memory,
        // as the later cases need them all.
        edit.history->setCurrentLevelOfHistory(c.current);
        const QVariantMap stored = edit.history->historyDictWithResourcesData(false, true);
        auto reopened = std::make_shared<RVHistoryManager>();
        ASSERT_TRUE(reopened->applyHistoryDict(stored, false));
        EXPECT_EQ(reopened->levelsOfHistory(), limit);
        EXPECT_EQ(reopened->actionNameOfLevel(0), c.firstName);
        EXPECT_EQ(reopened->currentLevelOfHistory(), c.storedCurrent);
        // The index may have shifted, so the names are compared to show that both histories stand
        // at the same step.
        EXPECT_EQ(reopened->actionNameOfLevel(c.storedCurrent), edit.history->actionNameOfLevel(c.current));
    }

    // One step more than the limit, as another program could write it: refused, both ways in.
    QVariantMap tooLong = edit.history->historyDictWithResourcesData(false, true);
    QVariantList steps = tooLong.value("Steps").toList();
    // Repeats a step that is valid in itself, so the refusal can only come from the count.
    steps << steps.last();
    tooLong.insert("Steps", steps);
    EXPECT_FALSE(std::make_shared<RVHistoryManager>()->applyHistoryDict(tooLong, false));
    EXPECT_FALSE(edit.history->addHistoryStepsFromInfoDict(tooLong));
}
