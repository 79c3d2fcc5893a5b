// Building layers from look dictionaries, and installing and making looks.
#include "CoreTestSupport.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/Protocols/RVImageProtocol.h"
#include "RVCore/RVCoreNotifications.h"
#include "RVCore/RVDCPHelper.h"
#include "RVCore/RVLayerManager.h"
#include "RVCore/RVPresetConstants.h"
#include "RVCore/RVPresetHelpers.h"
#include "RVCore/RVPresetModel.h"
#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"
#include "TestPaths.h"

#include <QFile>
#include <QTemporaryDir>

using namespace rvtest;

namespace {

QVariantMap parameter(double value) { return {{"Value", value}}; }

QVariantMap effect(const QString& id, const QVariantMap& parameters) { return {{"Identifier", id}, {"Parameters", parameters}}; }

// With no effects the key is left out altogether instead of holding an empty list, because an
// entry without "Effects" is a case of its own: the filter then keeps the provider's defaults.
QVariantMap layerEntry(const QString& id, const QVariantList& effects = {})
{
    QVariantMap entry{{"Identifier", id}};
    if (!effects.isEmpty())
        entry.insert("Effects", effects);
    return entry;
}

QVariantMap look(const QVariantList& layers) { return {{"AdjustmentLayers", layers}}; }

// Returns the first match among the effects, or null. Many callers dereference it directly, so
// they name parameters the filter is known to have.
RVEffectParameterPtr param(const RVLayerPtr& layer, const QString& id)
{
    for (const auto& e : layer->effects())
        if (auto p = e->parameterWithIdentifier(id))
            return p;
    return nullptr;
}

// Puts the thumbnail flag ahead of the parent layer, since tests vary the flag more; the two are
// swapped back in the call.
RVLayerList build(const QVariantMap& dict, const QVariantMap& resources = {}, bool thumbnail = false, RVLayerProtocol* super = nullptr)
{
    return RVLayerManager::createLayersWithPresetDict(dict, resources, super, thumbnail);
}

TEST(RVLayerManager, ReadsLayersInOrderWithTheirValuesAndPassesOverWhatItDoesNotKnow)
{
    // An empty dictionary is no error and gives no layers.
    EXPECT_TRUE(build({}).isEmpty());
    const auto layers = build(look({layerEntry("ContrastAdjustmentLayer", {effect("VESKContrastEffect", {{"Contrast", parameter(40)}, {"Unknown", parameter(3)}})}),
                                    layerEntry("NoSuchAdjustmentLayer"),
                                    layerEntry("ExposureAdjustmentLayer"),
                                    QVariantMap{{"Identifier", "VignetteAdjustmentLayer"}, {"Enabled", false}, {"Amount", 0.5},
                                                {"BlendModeIdentifier", "Multiply"}}}));
    // Four entries give three layers. The unknown second one leaves no gap, so exposure moves to
    // index 1 and vignette to index 2. The unknown parameter in the first entry must not keep its
    // Contrast from being read.
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[0]->identifier(), "ContrastAdjustmentLayer");
    EXPECT_DOUBLE_EQ(param(layers[0], "Contrast")->value(), 40);
    // No "Effects": the provider's defaults.
    EXPECT_DOUBLE_EQ(param(layers[1], "Exposure")->value(), param(layers[1], "Exposure")->defaultValue());
    EXPECT_FALSE(layers[2]->isEnabled());
    EXPECT_DOUBLE_EQ(layers[2]->amount(), 0.5);
    EXPECT_EQ(RVBlendMode::identifierForBlendMode(layers[2]->blendMode()), "Multiply");
}

TEST(RVLayerManager, AliasesOrderOfEntriesAndAbsentValues)
{
    // Each case builds one layer and reads one parameter back. An effect may be listed twice in an
    // entry: 10 is applied first, then -20 replaces it. A parameter that is present with an empty
    // map counts as 0, unlike one that is not mentioned at all.
    struct Case {
        const char* what;
        QVariantMap layer;
        const char* parameterId;
        double expected;
    } cases[] = {
        {"the RAW prefix and the old structure effect", layerEntry("StructureAdjustmentLayer", {effect("VESKRawStructureEffect", {{"Amount", parameter(33)}})}),
         "Amount", 33},
        {"the later of two entries wins", layerEntry("ContrastAdjustmentLayer", {effect("VESKContrastEffect", {{"Contrast", parameter(10)}}),
                                                                                 effect("VESKContrastEffect", {{"Contrast", parameter(-20)}})}),
         "Contrast", -20},
        {"an entry without a value sets 0", layerEntry("ExposureAdjustmentLayer", {effect("VESKExposureEffect", {{"Exposure", QVariantMap{}}})}),
         "Exposure", 0},
    };
    for (const auto& c : cases) {
        const auto layers = build(look({c.layer}));
        ASSERT_EQ(layers.size(), 1) << c.what;
        EXPECT_DOUBLE_EQ(param(layers[0], c.parameterId)->value(), c.expected) << c.what;
    }
}

// A "Sublayers" key with an empty list is present but holds nothing. The layer must still be made,
// and with no sublayers of its own.
TEST(RVLayerManager, EmptySublayersStillMakeTheLayerThroughTheSublayerForm)
{
    const auto layers = build(look({QVariantMap{{"Identifier", "DevelopAdjustmentLayer"}, {"Sublayers", QVariantMap{{"AdjustmentLayers", QVariantList{}}}}}}));
    ASSERT_EQ(layers.size(), 1);
    EXPECT_TRUE(layers[0]->subLayers().isEmpty());
}

class RVLayerManagerFiles : public testing::Test {
protected:
    ScopedHome home;
    QTemporaryDir dir;
    // The content is a dummy, since these tests follow paths and never decode a file. The local
    // QFile closes as the function returns, so the bytes are on disk before the caller uses the
    // path.
    QString file(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("data");
        return path;
    }
    // The type must agree with the form of the data: the tests pass 4 with a plain path string and
    // 5 with a map that holds the path and the original file name.
    static QVariantMap lutLook(int type, const QVariant& data)
    {
        return look({layerEntry("LUTMappingAdjustmentLayer",
                                {effect("VESKLUTMappingEffect", {{"Texture", QVariantMap{{"Value", 0}, {"OptionalDataType", type}, {"OptionalData", data}}}})})});
    }
};

TEST_F(RVLayerManagerFiles, ThumbnailsUseTheReducedCopyAndFullBuildsCopyProfilesWhateverTheirCase)
{
    const QString lut = file("film.cube"), thumb = file("film-small.cube"), profile = file("Camera.DCP");
    // The keys are the paths written in the look, the values the files that really exist. A
    // reduced copy sits under the same key with "_thumb" added. The profile's key ends in ".dcp"
    // while its file ends in ".DCP", so recognising a profile must not depend on case.
    const QVariantMap resources{{"/orig/film.cube", lut}, {"/orig/film.cube_thumb", thumb}, {"/orig/camera.dcp", profile}};

    // The same look and resources are built twice and only the flag differs: the thumbnail takes
    // the "_thumb" entry, the full build the plain one.
    auto thumbLayers = build(lutLook(4, "/orig/film.cube"), resources, true);
    EXPECT_EQ(param(thumbLayers[0], "Texture")->optionalData().toString(), thumb);
    auto fullLayers = build(lutLook(4, "/orig/film.cube"), resources, false);
    EXPECT_EQ(param(fullLayers[0], "Texture")->optionalData().toString(), lut);

    const QVariantMap info{{"RVParameterOptionalDataPathKey", "/orig/camera.dcp"}, {"RVParameterOptionalDataOrigFileNameKey", "Camera.dcp"}};
    auto profileLayers = build(lutLook(5, info), resources, false);
    // A full build copies the profile into the user's profile folder and points the parameter at
    // that copy, so the path differs from both the look's path and the resource file.
    const QString copied = param(profileLayers[0], "Texture")->optionalData().toMap().value("RVParameterOptionalDataPathKey").toString();
    EXPECT_TRUE(copied.startsWith(RVDCPHelper::userDCPsPath())) << copied.toStdString();
    auto thumbProfile = build(lutLook(5, info), resources, true);
    EXPECT_EQ(param(thumbProfile[0], "Texture")->optionalData().toMap().value("RVParameterOptionalDataPathKey").toString(), profile)
        << "a thumbnail never copies profiles";

    // A path the resources do not hold is not followed; no optional data clears it.
    for (const QString& unknownPath : {QStringLiteral("/elsewhere/x.cube"), QStringLiteral("/etc/passwd"), QStringLiteral("../../x")}) {
        SCOPED_TRACE(unknownPath.toStdString());
        const QVariantMap unknown{{"RVParameterOptionalDataPathKey", unknownPath}};
        const auto texture = param(build(lutLook(5, unknown), resources)[0], "Texture");
        // Data and text are both checked, because the refused path could otherwise live on in the
        // shown name.
        EXPECT_FALSE(texture->optionalData().isValid());
        EXPECT_TRUE(texture->textValue().isEmpty());
    }
    // An empty parameter map also resets the data type to 0, so no type is left describing data
    // that is gone.
    auto cleared = build(look({layerEntry("LUTMappingAdjustmentLayer", {effect("VESKLUTMappingEffect", {{"Texture", QVariantMap{}}})})}));
    EXPECT_FALSE(param(cleared[0], "Texture")->optionalData().isValid());
    EXPECT_EQ(param(cleared[0], "Texture")->optionalDataType(), 0);
}

TEST_F(RVLayerManagerFiles, ALookTakesFilesOnlyFromInsideItsOwnFolder)
{
    QTemporaryDir group;
    const QString inside = group.filePath("mine.cube");
    // Opening for writing is enough to create the file; it stays empty because only its place
    // matters.
    QFile(inside).open(QIODevice::WriteOnly);
    // This one lies in the fixture's directory, outside the look's folder, though it exists and
    // could be read.
    const QString outside = file("secret.cube");
    QVariantMap dict = lutLook(4, "/orig/a.cube");
    dict.insert("UUID", "U-1");
    // The layer names a.cube, which the look maps to the outside file. The b.cube entry maps to a
    // file inside, so the look still has one resource of the permitted kind.
    dict.insert("CachedResources", QVariantMap{{"/orig/a.cube", outside}, {"/orig/b.cube", inside}});
    const QString path = group.filePath("Look.crvlook");
    ASSERT_TRUE(RVPropertyList::writeFile(path, dict));
    auto model = RVPresetModel::read(path, "user.G", group.path(), true, false);
    ASSERT_TRUE(model);
    const auto layers = RVLayerManager::createLayersWithPreset(model, nullptr);
    EXPECT_FALSE(param(layers[0], "Texture")->optionalData().isValid()) << "the outside file is not taken";
    EXPECT_TRUE(param(layers[0], "Texture")->textValue().isEmpty());
}

// Replaces the background runner by one that only queues the work. A test then decides when an
// install is built and delivered, and in which order, so races between installs can be played
// through without threads.
class RVLookInstall : public testing::Test {
protected:
    ScopedHome home;
    QTemporaryDir dir;
    // The two halves of one install as handed to the runner: building the layers, then applying
    // them.
    struct Pending {
        std::function<void()> background, completion;
    };
    std::vector<Pending> pending;

    void SetUp() override
    {
        // The shared defaults may still hold values from an earlier test, so they are read again
        // now that this test's home is set up.
        RVUserDefaults::standard().reload();
        // The lambda captures the fixture, so TearDown must put an empty runner back; otherwise a
        // later install would push into a destroyed object.
        RVPresetHelpers::setBackgroundRunner([this](std::function<void()> b, std::function<void()> c) {
            pending.push_back({std::move(b), std::move(c)});
        });
    }
    void TearDown() override { RVPresetHelpers::setBackgroundRunner({}); }

    // Goes through a real file so that the model is read the way an installed look is. The UUID
    // follows from the name, "A" giving "UUID-A", which lets tests tell which look a layer ended
    // up with.
    RVPresetModelPtr lookFile(const QString& name, double contrast)
    {
        QVariantMap dict = look({layerEntry("ContrastAdjustmentLayer", {effect("VESKContrastEffect", {{"Contrast", parameter(contrast)}})})});
        dict.insert("UUID", "UUID-" + name);
        dict.insert("Name", name);
        const QString path = dir.filePath(name + ".crvlook");
        EXPECT_TRUE(RVPropertyList::writeFile(path, dict));
        return RVPresetModel::read(path, "bundle.Test", dir.path(), false, false);
    }
    // Runs both halves in their proper order on the test's own thread. Nothing is removed from the
    // queue, so the indexes stay valid for later calls.
    void run(size_t i)
    {
        pending[i].background();
        pending[i].completion();
    }
};

TEST_F(RVLookInstall, OfTwoQuickInstallsOnlyTheLaterIsAppliedAsOneStepEvenWhenTheFirstIsBuiltLast)
{
    auto processor = makeLoadedProcessor();
    const auto levels = processor->historyManager()->levelsOfHistory();
    RVPresetHelpers::installLayersCreatedWithPreset(lookFile("A", 20), RVImageProcessorPtr(processor));
    RVPresetHelpers::installLayersCreatedWithPreset(lookFile("B", 60), RVImageProcessorPtr(processor));
    ASSERT_EQ(pending.size(), 2u);
    // B was asked for last and is built first. When A's layers come back afterwards they must be
    // dropped, so there is one new step, named after B, and the layer carries B's UUID.
    run(1);
    run(0);
    EXPECT_EQ(processor->historyManager()->levelsOfHistory(), levels + 1);
    EXPECT_EQ(processor->historyManager()->actionNameOfLevel(processor->historyManager()->currentLevelOfHistory()), "Preset B: Activated");
    EXPECT_EQ(processor->activeLayer()->presetUUID(), "UUID-B");
}

TEST_F(RVLookInstall, TheLookGoesOnTheLayerActiveWhenItsLayersAreBack)
{
    auto processor = makeLoadedProcessor();
    const RVLayerPtr first = processor->activeLayer();
    RVPresetHelpers::installLayersCreatedWithPreset(lookFile("A", 20), RVImageProcessorPtr(processor));
    const RVLayerPtr second = processor->createLayerAtIndex(1);
    ASSERT_TRUE(second);
    // The active layer changes after the install was asked for but before its layers are built.
    // The target must therefore be looked up on delivery, not remembered from the request.
    processor->setActiveLayer(second);
    run(0);
    EXPECT_EQ(second->presetUUID(), "UUID-A");
    EXPECT_TRUE(first->presetUUID().isEmpty());
}

TEST_F(RVLookInstall, AnInstallInAnotherWindowDoesNotDropThisOne)
{
    auto first = makeLoadedProcessor(), second = makeLoadedProcessor();
    RVPresetHelpers::installLayersCreatedWithPreset(lookFile("A", 20), RVImageProcessorPtr(first));
    RVPresetHelpers::installLayersCreatedWithPreset(lookFile("B", 60), RVImageProcessorPtr(second));
    // Which request is the latest must be kept per processor. With one count for all of them, the
    // request for the second window would make the first one stale and A would be dropped here.
    run(0);
    run(1);
    EXPECT_EQ(first->activeLayer()->presetUUID(), "UUID-A");
    EXPECT_EQ(second->activeLayer()->presetUUID(), "UUID-B");
}

TEST_F(RVLookInstall, TheBatchInstallAppliesAtOnceWithoutAStep)
{
    auto processor = makeLoadedProcessor();
    const auto levels = processor->historyManager()->levelsOfHistory();
    // Registration is switched off by the caller around the install and back on afterwards, which
    // is how a batch leaves the number of levels as it was.
    processor->historyManager()->setDisableHistoryRegistration(true);
    RVPresetHelpers::installBatchLayersCreatedWithPreset(lookFile("A", 20), nullptr, processor.get());
    processor->historyManager()->setDisableHistoryRegistration(false);
    // Nothing was queued: the batch form builds and applies before it returns, so the results can
    // be checked without run().
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(processor->activeLayer()->presetUUID(), "UUID-A");
    EXPECT_EQ(processor->historyManager()->levelsOfHistory(), levels);
}

TEST_F(RVLookInstall, NamesGetTheFirstFreeIndexOnlyWhenAsked)
{
    auto processor = makeLoadedProcessor();
    const RVLayerPtr layer = processor->activeLayer();
    ASSERT_TRUE(RVPresetHelpers::createPresetWithName("Warm", layer));
    // Asking for a free name reserves nothing. "Warm" exists by now, so the first free index is 2,
    // while "Cool" comes back as it is.
    EXPECT_EQ(RVPresetHelpers::nameWithIndexIfNeeded("Warm"), "Warm 2");
    EXPECT_EQ(RVPresetHelpers::nameWithIndexIfNeeded("Cool"), "Cool");
    EXPECT_FALSE(RVPresetHelpers::createPresetWithName("Warm", layer)) << "without the index rule a taken name is refused";
    // With the index flag set the taken name is accepted and stored as "Warm 2", which is why the
    // next free one is "Warm 3".
    ASSERT_TRUE(RVPresetHelpers::createPresetWithName("Warm", {}, layer, {}, true, {}));
    EXPECT_EQ(RVPresetHelpers::nameWithIndexIfNeeded("Warm"), "Warm 3");
    // Names become file names, so one with a path separator in it is refused, as is one made of
    // spaces alone.
    for (const QString& bad : {QString("../escape"), QString("a/b"), QString("   ")})
        EXPECT_FALSE(RVPresetHelpers::createPresetWithName(bad, layer)) << bad.toStdString();
    // A refusal alone would not prove that nothing was written, so the place "../escape" would
    // have reached, one level above the presets folder, is checked as well.
    EXPECT_FALSE(QFileInfo::exists(QDir(RVPresetService::containerPresetsPath()).filePath("../escape.crvlook")));
}

TEST_F(RVLookInstall, ALookOfTheCurrentEditHoldsTheFiltersAndNotTheDevelopFilter)
{
    auto processor = makeLoadedProcessor();
    RVPresetHelpers::installBatchLayersCreatedWithPreset(lookFile("A", 35), nullptr, processor.get());
    // The active layer holds its develop filter beside the installed contrast. Only the contrast
    // may enter the look, since a look is laid over the develop settings of whichever photo it is
    // applied to.
    const QVariantMap dict = RVPresetHelpers::lookDictionaryFromLayer(*processor->activeLayer(), {});
    QStringList ids;
    for (const QVariant& e : dict.value("AdjustmentLayers").toList())
        ids << e.toMap().value("Identifier").toString();
    EXPECT_EQ(ids, QStringList{"ContrastAdjustmentLayer"});
    // Options that leave a filter out keep the layer from showing the new look.
    const QVariantMap partial{{"AdjustmentLayers", QVariantList{QVariantMap{{"Serialize", false}}}}};
    // Saving succeeds, but the look lacks the contrast and so does not match what the layer shows.
    // The layer therefore goes on naming look A. The complete save below does move it to the new
    // look.
    ASSERT_TRUE(RVPresetHelpers::createPresetWithName("Partial", {}, processor->activeLayer(), partial, false, {}));
    EXPECT_EQ(processor->activeLayer()->presetUUID(), "UUID-A");
    ASSERT_TRUE(RVPresetHelpers::createPresetWithName("Whole", processor->activeLayer()));
    EXPECT_NE(processor->activeLayer()->presetUUID(), "UUID-A");
}

TEST_F(RVLookInstall, TheSaveProfileChoiceIsOfferedOnlyForARawLayerWithAnotherProfile)
{
    auto processor = makeLoadedProcessor();
    EXPECT_EQ(RVPresetHelpers::saveDCPOptionForLayer(processor->activeLayer().get()), 0u) << "not RAW";
    EXPECT_TRUE(RVPresetHelpers::serializationOptionsForSaveDCPOption(0).isEmpty());
    // Option 1 does two things: it returns the serialization option and stores the choice in the
    // user defaults, where the next line finds it.
    EXPECT_EQ(RVPresetHelpers::serializationOptionsForSaveDCPOption(1).value(kRVSerializationOptionsSaveDCPKey).toBool(), true);
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(RVPresetHelpers::kRVPresetShouldSaveDCPFlagKey));
    // Called only for what it stores, so the returned options are ignored; the flag must go from
    // true back to false.
    RVPresetHelpers::serializationOptionsForSaveDCPOption(2);
    EXPECT_FALSE(RVUserDefaults::standard().boolForKey(RVPresetHelpers::kRVPresetShouldSaveDCPFlagKey));
}

// Renders at full size, one output pixel for each image pixel, and waits before reading the
// result. The fixed RGB32 format lets two renders be compared with == by colour, whatever format
// the engine delivered.
QImage renderOf(RVImageProcessorProtocol& p)
{
    QImage shown;
    p.processImageRect(QRectF(0, 0, 64, 48), QSizeF(64, 48), true, [&](const RVRenderResult& r) {
        if (r.image)
            shown = r.image->CGImage();
    });
    waitForEngine();
    return shown.convertToFormat(QImage::Format_RGB32);
}

// A look made from an edit with a LUT keeps its own copy of the LUT: applied to another photo, with
// the original file and the first document's cache gone, it gives the first document's pixels.
TEST_F(RVLookInstall, ALookOfAnEditWithALutKeepsTheLutAndGivesTheSamePixels)
{
    // A .cube file lists its entries with red changing fastest, so red is the innermost loop. Two
    // steps a side give eight rows: black (0, 0, 0) becomes "1 0 0" and magenta (1, 0, 1) becomes
    // "0 0 1".
    QString cube = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                cube += QString("%1 %2 %3\n").arg(1 - r).arg(g).arg(b);   // red turned over
    const QString lutFile = dir.filePath("invert-red.cube");
    QFile f(lutFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cube.toUtf8());
    // Closed before the file is copied, so that the copy is not missing text still in the buffer.
    f.close();

    auto first = makeLoadedProcessor();
    const QImage plain = renderOf(*first);
    const RVLayerPtr active = first->activeLayer();
    auto lut = first->effectsProvider().makeAdjustmentLayerWithIdentifier("LUTMappingAdjustmentLayer", active.get());
    ASSERT_TRUE(lut);
    active->addLayer(lut);
    // As the LUT editor does: the document's own copy of the file.
    const QString cached = first->historyManager()->updateCacheTextureWithPath(lutFile);
    ASSERT_FALSE(cached.isEmpty());
    lut->effects().first()->parameterWithIdentifier("Texture")->setOptionalData(
        QVariantMap{{"RVParameterOptionalDataPathKey", cached}, {"RVParameterOptionalDataOrigFileNameKey", "invert-red.cube"}},
        kRVOptionalDataTypeFileInfo);
    const QImage edited = renderOf(*first);
    // Guards the comparisons that follow: if the LUT did nothing, a look that had lost it would
    // give equal pictures too.
    ASSERT_NE(edited, plain) << "the LUT changes the picture";
    // Creating the look also marks the layer with its UUID, which is how it is found again further
    // down.
    ASSERT_TRUE(RVPresetHelpers::createPresetWithName("Red Turned", active));
    // With the original and the document's copy both removed, only a file kept with the look
    // itself can still supply the LUT.
    QFile::remove(lutFile);
    QFile::remove(cached);

    const auto look = RVPresetService::extractPresetWithUUID(active->presetUUID());
    ASSERT_TRUE(look);
    EXPECT_EQ(look->serialize().value("CachedResources").toMap().size(), 1) << "the look keeps the file it names";
    auto second = makeLoadedProcessor();
    RVPresetHelpers::installBatchLayersCreatedWithPreset(look, nullptr, second.get());
    // Exact equality with a second document that never saw the first one's files: the look must
    // carry everything the picture needs.
    EXPECT_EQ(renderOf(*second), edited);

    // Its thumbnail form reads the look's own copy too, and a renamed look keeps it.
    const auto thumbLayers = RVLayerManager::createLayersWithPreset(look, nullptr, true);
    ASSERT_EQ(thumbLayers.size(), 1);
    const QString kept = param(thumbLayers[0], "Texture")->textValue();
    EXPECT_TRUE(QFileInfo(kept).isFile()) << kept.toStdString();
    // Renaming changes the name and not the UUID, so the look is found by the same UUID. The
    // render from a third document then shows that its resource path still leads to the LUT.
    ASSERT_TRUE(RVPresetService::updatePreset(look, "Red Over"));
    const auto renamed = RVPresetService::extractPresetWithUUID(look->uuid());
    ASSERT_TRUE(renamed);
    auto third = makeLoadedProcessor();
    RVPresetHelpers::installBatchLayersCreatedWithPreset(renamed, nullptr, third.get());
    EXPECT_EQ(renderOf(*third), edited);
}

// The bundle's looks name only filters and values the engine has, and no two are the same look.
TEST(RVBundleLooks, EveryLookNamesKnownFiltersAndValuesAndEachIsDistinct)
{
    ScopedHome home;
    // Holds layer lists without names, so two looks with the same filters and values count as the
    // same however they are called.
    QList<QVariantList> seen;
    int count = 0;
    for (const auto& group : RVPresetService::loadGroups()) {
        if (!group->identifier().startsWith("bundle."))
            continue;
        for (const auto& preset : RVPresetService::loadPresetsFromGroupIdentifier(group->identifier())) {
            ++count;
            EXPECT_FALSE(seen.contains(preset->layersInfo())) << preset->name().toStdString();
            seen << preset->layersInfo();
            const auto layers = RVLayerManager::createLayersWithPreset(preset, nullptr);
            // Unknown filters are passed over without an error when layers are built, so a shorter
            // list is what gives one away. Equal sizes also mean that entry i and layer i belong
            // together in the loop below.
            ASSERT_EQ(layers.size(), preset->layersInfo().size()) << preset->name().toStdString();
            for (int i = 0; i < layers.size(); ++i)
                for (const QVariant& e : preset->layersInfo()[i].toMap().value("Effects").toList()) {
                    // The identifier goes through the same mapping that building uses, so a look
                    // written with an older effect name is still matched to the current effect.
                    const QString id = RVLayerManager::effectIdentifierForPreset(e.toMap().value("Identifier").toString());
                    RVImageEffectPtr match;
                    for (const auto& effect : layers[i]->effects())
                        if (effect->idForPreset() == id)
                            match = effect;
                    ASSERT_TRUE(match) << preset->name().toStdString() << ": " << id.toStdString();
                    // An unknown parameter would likewise be passed over without an error when the
                    // look is applied, so each key is looked up on the matched effect.
                    for (const QString& key : e.toMap().value("Parameters").toMap().keys())
                        EXPECT_TRUE(match->parameterWithIdentifier(key)) << preset->name().toStdString() << ": " << key.toStdString();
                }
        }
    }
    // Without a lower bound the test would also pass if no bundled look were found and the loops
    // never ran.
    EXPECT_GE(count, 12);
}

} // namespace
