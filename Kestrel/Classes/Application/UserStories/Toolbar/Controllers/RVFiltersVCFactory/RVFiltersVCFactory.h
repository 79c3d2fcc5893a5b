#pragma once
// Which editor serves an effect or layer identifier, and lending editors from the pool. Custom
// editors register their makers under their identifiers; any other identifier gets the generic
// parameter-row editor.
#include <QString>

#include <functional>
#include <memory>

class RVEffectViewModel;
class RVSViewController;

class RVFiltersVCFactory {
public:
    using Maker = std::function<RVSViewController*()>;

    // An editor for the identifier bound to the view model, recorded as used by the owner.
    static RVSViewController* filterVCForIdentifier(const QString& identifier,
                                                    const std::shared_ptr<RVEffectViewModel>& viewModel,
                                                    const QString& ownerIdentifier);
    static void deactivateFilterViewControllersForOwnerIdentifier(const QString& ownerIdentifier);

    static void registerEditor(const QString& identifier, Maker maker);
    static RVSViewController* makeEditorForIdentifier(const QString& identifier);

    // Makes this factory the tool areas' source of editors.
    static void bindAsEditorSource();
};
