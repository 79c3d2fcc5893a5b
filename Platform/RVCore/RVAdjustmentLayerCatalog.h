#pragma once
// The filters the engine offers: each adjustment-layer identifier with its default effects, its
// catalogue group and texts. One table; the catalogue and the effects provider both read it.
#include <QString>
#include <QStringList>

#include <vector>

struct RVAdjustmentLayerDef {
    QString identifier;
    QString group;          // catalogue group title; empty: not offered in the catalogue
    QString name;           // localization key
    QString infoDescription;
    QStringList effects;    // raster image
    QStringList rawEffects; // RAW image; empty: same as effects
    QStringList subLayers;  // made with the layer, top row first
    bool enabled = true;    // false: made switched off, until the editor switches it on
};

namespace RVAdjustmentLayerCatalog {

inline const QString kImageLayerIdentifier = QStringLiteral("ImageAdjustmentLayer");
inline const QString kDevelopLayerIdentifier = QStringLiteral("DevelopAdjustmentLayer");

const std::vector<RVAdjustmentLayerDef>& definitions();
const RVAdjustmentLayerDef* find(const QString& identifier);
// Catalogue group titles in display order.
QStringList groupTitles();

} // namespace RVAdjustmentLayerCatalog
