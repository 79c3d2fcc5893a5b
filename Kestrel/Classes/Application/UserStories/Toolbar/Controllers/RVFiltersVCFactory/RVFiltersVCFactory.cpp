/*
 * Maps identifiers to the functions that make editors, and lends editors to owners. A request
 * takes an idle editor from the pool or makes one, binds it to the view model if it is an effect
 * editor, and records it under the owner; deactivating that owner gives its editors back. The
 * makers must be registered through bindAsEditorSource before the first request, or custom
 * identifiers get the generic editor.
 */
#include "Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"

#include "Controllers/RVAdjustViewController/RVFilterEditorSource.h"
#include "Controllers/RVBlackWhiteHeader/RVBWChannelsViewController.h"
#include "Controllers/RVDevelopEditor/RVRawDevelopViewController.h"
#include "Controllers/RVDodgeBurnEditor/RVDodgeBurnViewController.h"
#include "Controllers/RVCurvesEditor/RVCurveEffectViewController.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"
#include "Controllers/RVFiltersVCFactory/RVReusableFiltersVCRepository.h"
#include "Controllers/RVLensEditor/RVLensAndTransformAdjustVC.h"
#include "Controllers/RVLutEditor/RVLUTMappingEffectViewController.h"
#include "Controllers/RVPhotoFilterEditor/RVPhotoFilterViewController.h"

#include <QHash>

namespace {
// Built on first use, so a registration from another file's static initialiser finds a ready map.
// Inserts and lookups take no lock and belong on one thread.
QHash<QString, RVFiltersVCFactory::Maker>& controllersMap()
{
    static QHash<QString, RVFiltersVCFactory::Maker> map;
    return map;
}
} // namespace

void RVFiltersVCFactory::registerEditor(const QString& identifier, Maker maker)
{
    // Insert replaces an existing entry: the last maker registered for an identifier wins.
    controllersMap().insert(identifier, std::move(maker));
}

RVSViewController* RVFiltersVCFactory::makeEditorForIdentifier(const QString& identifier)
{
    const auto it = controllersMap().constFind(identifier);
    // An unknown identifier, an empty maker (calling it would throw) and a maker that returns null
    // all end at the generic editor, so the result is never null.
    if (it != controllersMap().constEnd() && *it)
        if (RVSViewController* made = (*it)())
            return made;
    return new RVEffectViewController;
}

RVSViewController* RVFiltersVCFactory::filterVCForIdentifier(const QString& identifier,
                                                             const std::shared_ptr<RVEffectViewModel>& viewModel,
                                                             const QString& ownerIdentifier)
{
    RVSViewController* editor = RVReusableFiltersVCRepository::popCachedFilterVCForIdentifier(identifier);
    if (!editor)
        editor = makeEditorForIdentifier(identifier);
    // An editor from the pool is re-bound to the new effect.
    if (auto* effectEditor = qobject_cast<RVEffectViewController*>(editor))
        effectEditor->setViewModel(viewModel);
    // The pop took the editor off the idle list. Without this record the owner's deactivation
    // would not find it, and it would never return to the pool.
    RVReusableFiltersVCRepository::activateFilterVC(editor, identifier, ownerIdentifier);
    return editor;
}

void RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier(const QString& ownerIdentifier)
{
    // The editors are hidden and detached from their parent, not deleted; an owner with no
    // recorded editors is ignored.
    RVReusableFiltersVCRepository::deactivateFitersVCForOwnerIdentifier(ownerIdentifier);
}

void RVFiltersVCFactory::bindAsEditorSource()
{
    registerEditor(QStringLiteral("DevelopAdjustmentLayer"), [] { return new RVRawDevelopViewController; });
    registerEditor(QStringLiteral("DodgeBurnAdjustmentLayer"), [] { return new RVDodgeBurnViewController; });
    registerEditor(QStringLiteral("VESKCurveEffect"), [] { return new RVCurveEffectViewController; });
    registerEditor(QStringLiteral("VESKLUTMappingEffect"), [] { return new RVLUTMappingEffectViewController; });
    registerEditor(QStringLiteral("VESKPhotoFilterEffect"), [] { return new RVPhotoFilterViewController; });
    registerEditor(QStringLiteral("VESKBWChannelsEffect"), [] { return new RVBWChannelsViewController; });
    registerEditor(QStringLiteral("RVLensAndTransformAdjustVC"), [] { return new RVLensAndTransformAdjustVC; });
    // Lending and giving back are bound as a pair because both use the owner identifier as their
    // key.
    RVFilterEditorSource::bind({&RVFiltersVCFactory::filterVCForIdentifier,
                                &RVFiltersVCFactory::deactivateFilterViewControllersForOwnerIdentifier});
}
