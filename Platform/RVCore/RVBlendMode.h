#pragma once
// Blend modes of a layer, with the identifiers looks store ("BlendModeIdentifier").
namespace vesk { enum class BlendMode; }

#include <QList>
#include <QString>

enum class RVBlendModeType {
    Normal, Multiply, ColorBurn, Screen, Overlay, SoftLight, Darken, HardLight, Lighten,
    Difference, Subtract, Luminosity, Hue, Color,
};

class RVBlendMode {
public:
    static QList<RVBlendModeType> allModes();
    static QString identifierForBlendMode(RVBlendModeType mode);
    static QString nameForBlendMode(RVBlendModeType mode);   // shown in menus (localized)
    // Unknown or empty identifiers give Normal.
    static RVBlendModeType blendModeWithIdentifier(const QString& identifier);
    static bool isKnownIdentifier(const QString& identifier);
    static vesk::BlendMode toEngine(RVBlendModeType mode);
};
