/*
 * Fills the editor factory with pairs of an effect identifier and a function that creates the
 * matching editor. Nothing is constructed here: a controller comes into being when the stored
 * function is called, and each call makes a new one without a parent.
 */
#include "Controllers/CustomEffectViewControllers/Toning/RVToningEditorsRegistration.h"

#include "Controllers/CustomEffectViewControllers/Toning/RVAdjustableGradientEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVBiColorToningViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVSkinSoftenerEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVSkyEnhancerEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVSplitToningEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVSunLightRaysEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVTextureEffectViewController.h"
#include "Controllers/CustomEffectViewControllers/Toning/RVVignetteEffectViewController.h"
#include "Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"

#include "RVCore/RVImageEffectID.h"

// The identifiers are the lookup keys, so they must match those of the effects letter for letter.
// The functions capture nothing and so depend on no object's lifetime.
void registerToningEditors()
{
    RVFiltersVCFactory::registerEditor(QStringLiteral("VESKSplitToningEffect"), [] { return new RVSplitToningEffectViewController; });
    RVFiltersVCFactory::registerEditor(QStringLiteral("VESKBiColorEffect"), [] { return new RVBiColorToningViewController; });
    RVFiltersVCFactory::registerEditor(RVImageEffectID::textureOverlay(), [] { return new RVTextureEffectViewController; });
    RVFiltersVCFactory::registerEditor(QStringLiteral("VESKVignetteEffect"), [] { return new RVVignetteEffectViewController; });
    RVFiltersVCFactory::registerEditor(QStringLiteral("VESKSunLightRaysEffect"), [] { return new RVSunLightRaysEffectViewController; });
    // Three identifiers share one editor class. They are converted at run time because
    // QStringLiteral accepts a literal, not a loop variable. Another graduated effect served by
    // the same editor needs just one more entry in this list.
    for (const char* id : {"VESKAdjustableGraduatedEffect", "VESKAdjustableGraduatedEffectHDR", "VESKToolGraduatedNaturalDensityEffect"})
        RVFiltersVCFactory::registerEditor(QString::fromLatin1(id), [] { return new RVAdjustableGradientEffectViewController; });
    RVFiltersVCFactory::registerEditor(QStringLiteral("VESKSkinSoftenerEffect"), [] { return new RVSkinSoftenerEffectViewController; });
    RVFiltersVCFactory::registerEditor(QStringLiteral("VESKSkyEnhancerEffect"), [] { return new RVSkyEnhancerEffectViewController; });
}
