/*
 * Forwards requests for editors to one process-wide binding, which bind replaces as a whole;
 * returns go to whichever binding is current, not to the one that lent the editor.
 */
#include "Controllers/RVAdjustViewController/RVFilterEditorSource.h"

namespace {
RVFilterEditorSource::Binding& bound()
{
    static RVFilterEditorSource::Binding binding;
    return binding;
}
} // namespace

void RVFilterEditorSource::bind(Binding binding)
{
    bound() = std::move(binding);
}

RVSViewController* RVFilterEditorSource::filterVCForIdentifier(const QString& identifier,
                                                               const std::shared_ptr<RVEffectViewModel>& viewModel,
                                                               const QString& ownerIdentifier)
{
    // Calling an empty std::function throws, so an unbound source gives null instead, and
    // configOutlineView skips that effect.
    return bound().filterVCForIdentifier ? bound().filterVCForIdentifier(identifier, viewModel, ownerIdentifier)
                                         : nullptr;
}

void RVFilterEditorSource::deactivateFilterViewControllersForOwnerIdentifier(const QString& ownerIdentifier)
{
    if (bound().deactivateFilterViewControllersForOwnerIdentifier)
        bound().deactivateFilterViewControllersForOwnerIdentifier(ownerIdentifier);
}
