#pragma once
// Where a tool area gets the editor of one effect: the editor factory binds itself here, so the
// tool area needs no editor class. Unbound, a tool area shows no editors.
#include "RVServices/Views/RVSViewController.h"

#include <QString>

#include <functional>
#include <memory>

class RVEffectViewModel;

class RVFilterEditorSource {
public:
    struct Binding {
        // An editor for the identifier bound to the view model, lent to the owner; null for none.
        std::function<RVSViewController*(const QString& identifier, const std::shared_ptr<RVEffectViewModel>& viewModel,
                                          const QString& ownerIdentifier)>
            filterVCForIdentifier;
        // Every editor the owner borrowed goes back.
        std::function<void(const QString& ownerIdentifier)> deactivateFilterViewControllersForOwnerIdentifier;
    };
    static void bind(Binding binding);
    static RVSViewController* filterVCForIdentifier(const QString& identifier,
                                                    const std::shared_ptr<RVEffectViewModel>& viewModel,
                                                    const QString& ownerIdentifier);
    static void deactivateFilterViewControllersForOwnerIdentifier(const QString& ownerIdentifier);
};
