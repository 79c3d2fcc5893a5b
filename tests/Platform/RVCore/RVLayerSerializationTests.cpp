// Looks and history read layers back from their serialization: every state a user can set must
// survive the trip.
#include "CoreTestSupport.h"

#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVCore/RVIPEffectsProvider.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVFoundation/RVLog.h"

using namespace rvtest;

namespace {
// Searches the effects in order and returns the first match, or null when no effect has the
// parameter. Tests assert on the result where a missing one would otherwise be dereferenced.
RVEffectParameterPtr param(const RVLayerPtr& layer, const QString& id)
{
    for (const auto& e : layer->effects())
        if (auto p = e->parameterWithIdentifier(id))
            return p;
    return nullptr;
}

// The look dictionary without the object layer's own identity keys.
QVariantMap lookOf(const RVLayerProtocol& layer) { return layer.serialize(); }
} // namespace

TEST(RVLayerSerialization, LookDictionaryRoundTripsThroughLayers)
{
    startEngine();
    auto& provider = RVIPEffectsProvider::sharedEffectsProvider();
    auto group = provider.makeImageLayer(false, QStringLiteral("Image"));
    auto exposure = provider.makeAdjustmentLayerWithIdentifier(QStringLiteral("ExposureAdjustmentLayer"), group.get());
    auto contrast = provider.makeAdjustmentLayerWithIdentifier(QStringLiteral("ContrastAdjustmentLayer"), group.get());
    auto saturation = provider.makeAdjustmentLayerWithIdentifier(QStringLiteral("SaturationAdjustmentLayer"), group.get());
    ASSERT_TRUE(exposure && contrast && saturation);
    ASSERT_TRUE(param(exposure, QStringLiteral("Exposure")));
    group->addLayer(exposure);
    group->addLayer(contrast);
    group->addLayer(saturation);
    // Each kind of state is set somewhere: values on exposure and contrast, amount and blend mode
    // on contrast and on the group, the enabled flag on saturation. A field dropped on the way
    // therefore shows up in at least one check.
    param(exposure, QStringLiteral("Exposure"))->setValue(1.25);
    param(contrast, QStringLiteral("Contrast"))->setValue(-20);
    contrast->setAmount(0.4);
    contrast->setBlendMode(RVBlendModeType::SoftLight);
    saturation->setEnabled(false);
    group->setAmount(0.75);
    group->setBlendMode(RVBlendModeType::Multiply);

    const QVariantMap look = lookOf(*group);
    const QVariantList subs = look.value("Sublayers").toMap().value("AdjustmentLayers").toList();
    ASSERT_EQ(subs.size(), 4);   // three filters over the develop filter
    // The list runs from the top down and the filter added last is on top: saturation 0, contrast
    // 1, exposure 2, develop 3. The indexes into the copy below rely on this order.
    EXPECT_EQ(subs[0].toMap().value("Identifier").toString(), "SaturationAdjustmentLayer");
    EXPECT_EQ(look.value("BlendModeIdentifier").toString(), "Multiply");

    auto copy = provider.makeImageLayer(false, QStringLiteral("Copy"));
    copy->restore(look);
    // Equal dictionaries cover every serialized key at once. The checks that follow read the
    // objects themselves, since a layer could give back the same dictionary without having applied
    // it.
    EXPECT_EQ(lookOf(*copy), look);
    ASSERT_EQ(copy->subLayers().size(), 4);
    EXPECT_DOUBLE_EQ(param(copy->subLayers()[2], QStringLiteral("Exposure"))->value(), 1.25);
    EXPECT_DOUBLE_EQ(copy->subLayers()[1]->amount(), 0.4);
    EXPECT_EQ(copy->subLayers()[1]->blendMode(), RVBlendModeType::SoftLight);
    EXPECT_FALSE(copy->subLayers()[0]->isEnabled());
    EXPECT_EQ(copy->blendMode(), RVBlendModeType::Multiply);
    EXPECT_DOUBLE_EQ(copy->amount(), 0.75);
}

TEST(RVLayerSerialization, RestoreKeepsMatchingObjectsAndSkipsUnknownFilters)
{
    startEngine();
    auto& provider = RVIPEffectsProvider::sharedEffectsProvider();
    auto layer = provider.makeImageLayer(false, QStringLiteral("Image"));
    // The history form is used because restoring has to find the existing objects again.
    auto history = layer->serializeWithOptions({{kRVSerializationOptionsHistoryKey, true}});
    // Holding these pointers keeps the old objects alive, so a newly made one could not turn up at
    // the same address and pass for them.
    const auto develop = layer->developLayer();
    const auto firstEffect = develop->effects().first();

    // A filter the engine does not know (an older or newer look) is passed over.
    QVariantMap unknown{{"Identifier", "NoSuchAdjustmentLayer"}, {"Effects", QVariantList{}}};
    QVariantMap withUnknown = history;
    QVariantList subs = withUnknown.value("Sublayers").toMap().value("AdjustmentLayers").toList();
    // Placed ahead of the develop filter, so a reader that stopped at the first unknown entry
    // would lose the develop filter as well.
    subs.prepend(unknown);
    withUnknown.insert("Sublayers", QVariantMap{{"AdjustmentLayers", subs}});

    layer->restore(withUnknown);
    ASSERT_EQ(layer->subLayers().size(), 1);
    EXPECT_EQ(layer->developLayer(), develop);                 // same object, by UUID
    EXPECT_EQ(layer->developLayer()->effects().first(), firstEffect);
}

namespace {
// The sink is a plain function and can capture nothing, so the lines are gathered in this
// file-level list. A test clears it before installing the sink.
QStringList logged;
void captureLog(RVLogLevel, const QString& line) { logged << line; }
} // namespace

// Identifiers the engine does not know are kept as read, carried into the stack and logged once.
TEST(RVLayerSerialization, UnknownEffectsAndParametersAreKeptAndReportedOnce)
{
    auto processor = makeLoadedProcessor();
    const auto develop = processor->initialLayer()->developLayer();
    // Nested maps and lists come out of a QVariant as copies. Each changed level therefore has to
    // be put back into the one above it: parameters into the effect, the effect into the list, the
    // list into the entry.
    QVariantMap entry = develop->serializeWithOptions({{kRVSerializationOptionsHistoryKey, true}});
    QVariantList effects = entry.value("Effects").toList();
    ASSERT_FALSE(effects.isEmpty());
    QVariantMap first = effects[0].toMap();
    QVariantMap parameters = first.value("Parameters").toMap();
    parameters.insert("NoSuchParameter", QVariantMap{{"Value", 4.0}});
    first.insert("Parameters", parameters);
    effects[0] = first;
    // Appended at the end, so index 0 is still the known effect that the checks below look at.
    effects << QVariantMap{{"Identifier", "VESKNoSuchEffect"}, {"Parameters", QVariantMap{{"Amount", QVariantMap{{"Value", 3.0}}}}}};
    entry.insert("Effects", effects);
    auto* concrete = dynamic_cast<RVAdjustmentLayer*>(develop.get());
    ASSERT_TRUE(concrete);
    concrete->restore(entry);

    // Serializing again must give the unknown parameter back with its value, so that saving does
    // not strip data the engine cannot use.
    const QVariantMap kept = develop->effects()[0]->serialize().value("Parameters").toMap();
    EXPECT_DOUBLE_EQ(kept.value("NoSuchParameter").toMap().value("Value").toDouble(), 4.0);

    // Lines logged while loading and restoring are dropped, then the stack is built twice. Each
    // unknown name must be reported by the first build and not repeated by the second. The sink is
    // taken out before the checks.
    logged.clear();
    RVLogSetSink(captureLog);
    processor->engineStack();
    processor->engineStack();
    RVLogSetSink(nullptr);
    const QString effectId = develop->effects()[0]->identifier();
    EXPECT_EQ(logged.filter("unknown parameter NoSuchParameter of effect " + effectId).size(), 1) << logged.join('\n').toStdString();
    EXPECT_EQ(logged.filter("unknown effect VESKNoSuchEffect").size(), 1) << logged.join('\n').toStdString();
}

TEST(RVLayerSerialization, ParameterValuesAreCheckedWhereTheyEnter)
{
    startEngine();
    auto layer = RVIPEffectsProvider::sharedEffectsProvider().makeAdjustmentLayerWithIdentifier(
        QStringLiteral("ExposureAdjustmentLayer"), nullptr);
    auto p = param(layer, QStringLiteral("Exposure"));
    ASSERT_TRUE(p);
    // Values beyond the range are clamped to its nearer end. NaN compares false with everything,
    // so a plain range check could let it through; the minimum is expected for it.
    struct Case { double in; double out; } cases[] = {
        {1.5, 1.5}, {1e9, p->maxValue()}, {-1e9, p->minValue()}, {std::nan(""), p->minValue()},
    };
    for (const auto& c : cases) {
        // Starting each case from the minimum means that 1.5 and the maximum must come from this
        // write and not from the case before.
        p->setValue(p->minValue());
        p->setValue(c.in);
        EXPECT_DOUBLE_EQ(p->value(), c.out) << c.in;
    }
    // The amount has its own limit, apart from the parameters: 7 becomes 1.
    layer->setAmount(7);
    EXPECT_DOUBLE_EQ(layer->amount(), 1);
}
