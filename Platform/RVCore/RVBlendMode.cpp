/*
 * Maps each blend mode between its enum value, stored identifier, menu name and engine value
 * through one constant table. Lookups by mode go through entryFor, while lookups by identifier
 * scan the table themselves. A mode or identifier without a row is read as Normal, and
 * isKnownIdentifier tells a real Normal from that fallback.
 */
#include "RVCore/RVBlendMode.h"

#include "RVCore/RVVeskIncludes.h"

#include "RVServices/RVSLocalization.h"

#include <array>

namespace {
// The identifier is the text looks store, so changing one makes looks saved with it read as
// Normal. The name is a localization key and may differ from it, as Color Burn does from
// ColorBurn.
struct ModeEntry {
    RVBlendModeType mode;
    const char* identifier;
    const char* name;
    vesk::BlendMode engine;
};
// Normal has to stay first, because entryFor returns the first row for a mode it can't find. The
// row order is also the order of allModes.
constexpr std::array kModes{
    ModeEntry{RVBlendModeType::Normal, "Normal", "Normal", vesk::BlendMode::Normal},
    ModeEntry{RVBlendModeType::Multiply, "Multiply", "Multiply", vesk::BlendMode::Multiply},
    ModeEntry{RVBlendModeType::ColorBurn, "ColorBurn", "Color Burn", vesk::BlendMode::ColorBurn},
    ModeEntry{RVBlendModeType::Screen, "Screen", "Screen", vesk::BlendMode::Screen},
    ModeEntry{RVBlendModeType::Overlay, "Overlay", "Overlay", vesk::BlendMode::Overlay},
    ModeEntry{RVBlendModeType::SoftLight, "SoftLight", "Soft Light", vesk::BlendMode::SoftLight},
    ModeEntry{RVBlendModeType::Darken, "Darken", "Darken", vesk::BlendMode::Darken},
    ModeEntry{RVBlendModeType::HardLight, "HardLight", "Hard Light", vesk::BlendMode::HardLight},
    ModeEntry{RVBlendModeType::Lighten, "Lighten", "Lighten", vesk::BlendMode::Lighten},
    ModeEntry{RVBlendModeType::Difference, "Difference", "Difference", vesk::BlendMode::Difference},
    ModeEntry{RVBlendModeType::Subtract, "Subtract", "Subtract", vesk::BlendMode::Subtract},
    ModeEntry{RVBlendModeType::Luminosity, "Luminosity", "Luminosity", vesk::BlendMode::Luminosity},
    ModeEntry{RVBlendModeType::Hue, "Hue", "Hue", vesk::BlendMode::Hue},
    ModeEntry{RVBlendModeType::Color, "Color", "Color", vesk::BlendMode::Color},
};

const ModeEntry& entryFor(RVBlendModeType mode)
{
    for (const auto& e : kModes)
        if (e.mode == mode)
            return e;
    return kModes[0];
}
} // namespace

QList<RVBlendModeType> RVBlendMode::allModes()
{
    QList<RVBlendModeType> modes;
    for (const auto& e : kModes)
        modes.append(e.mode);
    return modes;
}

QString RVBlendMode::identifierForBlendMode(RVBlendModeType mode)
{
    return QString::fromLatin1(entryFor(mode).identifier);
}

QString RVBlendMode::nameForBlendMode(RVBlendModeType mode)
{
    return RVSLocalization::localizedStringForKey(QString::fromLatin1(entryFor(mode).name));
}

RVBlendModeType RVBlendMode::blendModeWithIdentifier(const QString& identifier)
{
    // The match is exact and case-sensitive: SoftLight is found, while "Soft Light" or "softlight"
    // gives Normal.
    for (const auto& e : kModes)
        if (identifier == QLatin1String(e.identifier))
            return e.mode;
    return RVBlendModeType::Normal;
}

bool RVBlendMode::isKnownIdentifier(const QString& identifier)
{
    for (const auto& e : kModes)
        if (identifier == QLatin1String(e.identifier))
            return true;
    return false;
}

vesk::BlendMode RVBlendMode::toEngine(RVBlendModeType mode)
{
    return entryFor(mode).engine;
}
