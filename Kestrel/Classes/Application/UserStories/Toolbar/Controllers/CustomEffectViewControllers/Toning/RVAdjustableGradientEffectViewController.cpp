/*
 * Fills in the shared place-on-canvas editor for graduated filters: the constructor passes the
 * button's text and room, the overrides name the mode and make its settings.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVAdjustableGradientEffectViewController.h"

#include "Controllers/RVCustomEffectViewController/RVFilterSettings.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Settings/RVFilterSettings.h"

// The 40 is added to the rows' height: two 26-high rows ask for 92.
RVAdjustableGradientEffectViewController::RVAdjustableGradientEffectViewController(QObject* parent)
    : RVPlaceOnCanvasEditor(QStringLiteral("Place Gradient"), QStringLiteral("Graduated filter button"), 40, parent)
{
}

std::uint64_t RVAdjustableGradientEffectViewController::modeForEffect() const
{
    return RVModeAdjGradient;
}

std::shared_ptr<RVFilterSettingsProtocol> RVAdjustableGradientEffectViewController::makeEffectSettings() const
{
    return std::make_shared<RVAdjustableGradientSettings>();
}
