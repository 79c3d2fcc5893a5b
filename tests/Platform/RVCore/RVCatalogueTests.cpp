// The filter catalogue and the engine's effect tables must agree: every filter it offers is made
// with effects the engine knows, and every parameter the object layer names exists.
#include "CoreTestSupport.h"

#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/RVImageEffectID.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"

using namespace rvtest;

// Walks the catalogue's definitions, builds layers from them through the shared effects provider
// and looks their effect identifiers up in the engine's registry. The tests that build layers or
// ask the registry start the engine first. The last two tests look closer at single layers: the
// image layer's fixed parts and the mapping of raw temperatures to raster ones.
TEST(RVCatalogue, GroupsAreTheCataloguesCategoriesInOrder)
{
    QStringList names;
    for (const auto& g : RVIPEffectsProvider::sharedEffectsProvider().effectsInfo())
        names << g.toMap().value("Name").toString();
    // The lists are compared in order, so moving a category fails here as much as renaming one.
    EXPECT_EQ(names, (QStringList{"Essential", "Issue Fixers", "Creative", "Professional", "Utility", "Corvane 2019", "Develop"}));
}

TEST(RVCatalogue, EveryFilterIsMadeWithEffectsTheEngineKnows)
{
    startEngine();
    auto& provider = RVIPEffectsProvider::sharedEffectsProvider();
    for (const auto& d : RVAdjustmentLayerCatalog::definitions()) {
        // Raw effects are checked here by identifier alone, because the layer built below is
        // compared with the plain effects list only.
        for (const auto& list : {d.effects, d.rawEffects})
            for (const auto& id : list)
                EXPECT_TRUE(vesk::EffectRegistry::find(id.toStdString())) << d.identifier.toStdString() << ": " << id.toStdString();
        auto layer = provider.makeAdjustmentLayerWithIdentifier(d.identifier, nullptr);
        ASSERT_TRUE(layer) << d.identifier.toStdString();
        EXPECT_EQ(layer->effects().size(), d.effects.size());
        for (const auto& e : layer->effects())
            EXPECT_FALSE(e->parameters().isEmpty()) << e->identifier().toStdString();
    }
    // An unknown identifier gives a null layer, not an empty one, so callers can test the result.
    EXPECT_FALSE(provider.makeAdjustmentLayerWithIdentifier("NoSuchAdjustmentLayer", nullptr));
}

TEST(RVCatalogue, NamedEffectIdentifiersAreRegistered)
{
    startEngine();
    for (const QString& id : {RVImageEffectID::developCommon(), RVImageEffectID::developCommonRaw(), RVImageEffectID::textureOverlay(),
                              RVImageEffectID::lensCorrection(), RVImageEffectID::denoise(), RVImageEffectID::denoiseLaplacian(),
                              RVImageEffectID::sharpen(), RVImageEffectID::details(), RVImageEffectID::structureHDR()})
        EXPECT_TRUE(vesk::EffectRegistry::find(id.toStdString())) << id.toStdString();
}

TEST(RVCatalogue, ImageLayerCarriesDevelopAndLensCorrection)
{
    startEngine();
    auto image = RVIPEffectsProvider::sharedEffectsProvider().makeImageLayer(true, "Image");
    ASSERT_TRUE(image->developLayer());
    // The position counts too: the raw develop effect has to be the second effect of the layer.
    EXPECT_EQ(image->developLayer()->effects()[1]->identifier(), RVImageEffectID::developCommonRaw());
    ASSERT_TRUE(image->lensCorrectionEffect());
    EXPECT_EQ(image->lensCorrectionEffect()->identifier(), RVImageEffectID::lensCorrection());
}

TEST(RVCatalogue, RasterWhiteBalanceMapsRawLookValues)
{
    startEngine();
    auto layer = RVIPEffectsProvider::sharedEffectsProvider().makeAdjustmentLayerWithIdentifier("WhiteBalanceAdjustmentLayer", nullptr);
    auto temperature = layer->effects().first()->parameterWithIdentifier("Temperature");
    // The mapper is called below, so a missing one has to end the test here.
    ASSERT_TRUE(temperature && temperature->valueMapper());
    // The range is uneven around its middle: 2000 maps to -100, 6500 to 0 and 50000 to 100. The
    // last case lies below the range and stops at -100.
    struct Case { double kelvin; double percent; } cases[] = {{2000, -100}, {6500, 0}, {50000, 100}, {1000, -100}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(temperature->valueMapper()(1, c.kelvin), c.percent) << c.kelvin;
    // With 0 as its first argument the mapper hands the value back unchanged, where 1 converts it
    // from kelvin.
    EXPECT_DOUBLE_EQ(temperature->valueMapper()(0, 42), 42);
    auto raw = RVIPEffectsProvider::sharedEffectsProvider().makeImageLayer(true, "Image")->developLayer();
    for (const auto& e : raw->effects()) {
        // The image layer made with true works without a mapper on its Temperature. Effects that
        // lack the parameter give null here and are skipped.
        if (auto p = e->parameterWithIdentifier("Temperature")) {
            EXPECT_FALSE(p->valueMapper()) << e->identifier().toStdString();
        }
    }
}
