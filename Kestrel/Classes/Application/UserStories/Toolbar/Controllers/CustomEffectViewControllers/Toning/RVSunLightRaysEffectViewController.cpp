/*
 * Fits the place-on-canvas editor to the sun rays effect: the constructor passes its button
 * strings to the base class, and the overrides name the canvas mode and build a new bound settings
 * object at each call.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVSunLightRaysEffectViewController.h"

#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Settings/RVFilterSettings.h"

RVSunLightRaysEffectViewController::RVSunLightRaysEffectViewController(QObject* parent)
    : RVPlaceOnCanvasEditor(QStringLiteral("Place Sun"), QStringLiteral("Sun rays button"), 29, parent)
{
}

std::uint64_t RVSunLightRaysEffectViewController::modeForEffect() const
{
    return RVModeSunLightRays;
}

std::shared_ptr<RVFilterSettingsProtocol> RVSunLightRaysEffectViewController::makeEffectSettings() const
{
    return std::make_shared<RVBoundFilterSettings<RVSunLightRaysSettings>>();
}
