/*
 * Builds adjustment layers from catalogue definitions and lays the same catalogue out as variant
 * maps, grouped by title. The private make() does the building, calling itself for sublayers. The
 * public factories add to its result: a superlayer decides the RAW variant and lends its history
 * manager, a caller may pass its own sublayers, and an image layer wraps the develop layer. The
 * provider holds no state, so a result depends on the catalogue and the arguments alone.
 */
#include "RVCore/RVIPEffectsProvider.h"

#include "RVCore/RVAdjustmentLayer.h"
#include "RVCore/RVAdjustmentLayerCatalog.h"
#include "RVServices/RVSLocalization.h"

RVIPEffectsProvider& RVIPEffectsProvider::sharedEffectsProvider()
{
    static RVIPEffectsProvider provider;
    return provider;
}

QVariantList RVIPEffectsProvider::effectsInfo() const
{
    QVariantList groups;
    // Titles set the order of groups and definitions the order within one. A title without
    // definitions still gives a group, with an empty list; a definition whose group is not among
    // the titles is left out.
    for (const auto& title : RVAdjustmentLayerCatalog::groupTitles()) {
        QVariantList layers;
        for (const auto& d : RVAdjustmentLayerCatalog::definitions()) {
            if (d.group != title)
                continue;
            QVariantMap record{{QStringLiteral("Identifier"), d.identifier},
                               {QStringLiteral("Name"), d.name},
                               {QStringLiteral("InfoDescription"), d.infoDescription},
                               {QStringLiteral("InfoImageName"), d.identifier}};
            if (d.identifier == RVAdjustmentLayerCatalog::kDevelopLayerIdentifier)
                record.insert(QStringLiteral("NameRAW"), QStringLiteral("RAW Develop"));
            layers << record;
        }
        QVariantMap group{{QStringLiteral("Name"), title}, {QStringLiteral("AdjustmentLayers"), layers}};
        // The develop filters belong to the image layer, not to the "add filter" list.
        if (title == QLatin1String("Develop") || title == QLatin1String("Corvane 2019"))
            group.insert(QStringLiteral("HiddenForAddFiltersPanel"), true);
        groups << group;
    }
    return groups;
}

// Null for an identifier the catalogue lacks. Sublayers are made by recursion with the same `raw`,
// so definitions must not name each other in a circle.
std::shared_ptr<RVAdjustmentLayer> RVIPEffectsProvider::make(const QString& identifier, bool raw) const
{
    const RVAdjustmentLayerDef* d = RVAdjustmentLayerCatalog::find(identifier);
    if (!d)
        return nullptr;
    // A RAW layer whose definition lists no RAW effects takes the ordinary ones.
    auto layer = RVAdjustmentLayer::make(d->identifier, RVSLocalization::localizedStringForKey(d->name), true,
                                         raw && !d->rawEffects.isEmpty() ? d->rawEffects : d->effects);
    // Unknown sublayers are skipped. Inserting at the current count appends, so the rest keep the
    // catalogue's order without gaps.
    for (const auto& sub : d->subLayers)
        if (auto s = make(sub, raw))
            layer->insertLayer(s, layer->subLayers().size());
    layer->setEnabled(d->enabled);
    return layer;
}

RVLayerPtr RVIPEffectsProvider::makeAdjustmentLayerWithIdentifier(const QString& identifier, RVLayerProtocol* superlayer) const
{
    // Without a superlayer the ordinary, non-RAW variant is made and no history manager is set.
    const bool raw = superlayer && superlayer->isRaw();
    auto layer = make(identifier, raw);
    if (layer && superlayer)
        layer->setDetachedHistoryManager(superlayer->historyManager());
    return layer;
}

RVLayerPtr RVIPEffectsProvider::makeAdjustmentLayerWithIdentifier(const QString& identifier, const RVLayerList& subLayers,
                                                                  RVLayerProtocol* superlayer) const
{
    // The definition's default sublayers are built first, then the given list is set; an empty
    // list is passed on as well and does not mean "keep the defaults".
    auto layer = makeAdjustmentLayerWithIdentifier(identifier, superlayer);
    if (layer)
        layer->setSubLayers(subLayers);
    return layer;
}

std::shared_ptr<RVAdjustmentLayer> RVIPEffectsProvider::makeImageLayer(bool raw, const QString& name) const
{
    // `name` is used as given, while make() localizes the catalogue's names. Should the develop
    // definition be absent, the image layer is still returned, without a sublayer.
    auto layer = RVAdjustmentLayer::make(RVAdjustmentLayerCatalog::kImageLayerIdentifier, name, false, {});
    if (auto develop = make(RVAdjustmentLayerCatalog::kDevelopLayerIdentifier, raw))
        layer->insertLayer(develop, 0);
    return layer;
}

RVLayerPtr RVIPEffectsProvider::makeDetachedImageLayer(bool raw) const
{
    return makeImageLayer(raw, QString());
}
