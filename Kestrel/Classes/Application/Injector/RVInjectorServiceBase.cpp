/*
 * Makes the editor's objects from the type of a protocol. makeBoundInstance asks the binding
 * groups in turn, and each group gives makeFrom a list of bindings, of which the first match makes
 * the object. Objects travel as void pointers to the protocol asked for, so the receiver must cast
 * back to that same protocol. registerProductClasses, which three of the groups and makeMainModel
 * call first, fills the product classes and also sets makePanelPart as the maker of the panel's
 * parts.
 */
#include "RVInjectorServiceBase.h"

#include "Application/Document/Model/RVCorDocument.h"
#include "Application/Commands/RVProgressCoordinator.h"
#include "Application/Commands/RVUIReaction.h"
#include "Application/Commands/RVUIValidator.h"
#include "Application/UserStories/NavigationTool/RVNavigationToolViewController.h"
#include "Application/Protocols/RVQueMainModelProtocol.h"
#include "Application/UserStories/HDRMerge/RVQueInfoViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustListHeaderController/RVQueAdjustListHeaderController.h"
#include "Application/UserStories/Option/Controllers/RVOptionSegmentViewController.h"
#include "Application/UserStories/Onboarding/RVUserLevelViewController.h"
#include "Application/UserStories/Topbar/RVTopbarViewController.h"
#include "Application/UserStories/Looks/RVPresetViewController.h"
#include "Application/UserStories/Layers/Histogram/RVHistogramViewController.h"
#include "Application/UserStories/Layers/RVLayerListViewController.h"
#include "Application/UserStories/Layers/RVLayersListHeaderController.h"
#include "Application/UserStories/Looks/RVPresetViewModel.h"
#include "Application/UserStories/Looks/RVSaveAsPresetViewController.h"
#include "Application/UserStories/Looks/RVWorkspaceSelectionController.h"
#include "Application/Window/Main/RVMainViewController.h"
#include "Application/Window/OpenImage/RVOpenImageController.h"
#include "Application/UserStories/Preview/Controllers/RVPreviewViewController/RVPreviewCanvasControls.h"
#include "Application/UserStories/Preview/Controllers/RVPreviewViewController/RVPreviewTools.h"
#include "Application/UserStories/Preview/Controllers/RVPreviewViewController/RVPreviewViewController.h"
#include "Application/UserStories/Preview/Controllers/Tools/RVCanvasToolRegistry.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustListHeaderController/RVAdjustListHeaderController.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustListViewController/RVAdjustListViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVInfoViewController/RVInfoViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVToolbarParts.h"
#include "Application/UserStories/Toolbar/Controllers/RVFiltersVCFactory/RVFiltersVCFactory.h"
#include "Application/UserStories/Toolbar/Controllers/RVLensEditor/RVALCParameterViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVWhiteBalanceEditor/RVColorTemperatureEffectViewController.h"
#include "Application/UserStories/Toolbar/Controllers/CustomEffectViewControllers/Toning/RVToningEditorsRegistration.h"
#include "Application/UserStories/Toolbar/Controllers/RVAdjustHeaderViewController/RVAdjustHeaderViewController.h"
#include "Application/UserStories/Toolbar/Controllers/RVHeaderToolsController/RVHeaderToolsController.h"
#include "Application/UserStories/Toolbar/Controllers/RVToolbarViewController/RVToolbarViewController.h"
#include "Service/Services/RVAppStateService.h"

#include <initializer_list>

namespace {

using Maker = void* (*)();

// The maker is a plain function pointer, so its lambda can capture nothing; the types come in
// through the template arguments.
struct Binding {
    std::type_index protocol;
    Maker make;
};

// new instance: the product subclass when there is one.
template <class P, class Impl>
Binding newInstance()
{
    // The inner cast to P must stay: with several base classes the P part can lie at another
    // address than the object, and a void pointer taken straight from Impl would be read wrongly
    // as P. release hands the ownership to the caller.
    return {typeid(P), [] { return static_cast<void*>(static_cast<P*>(RVProductClass::newInstance<Impl>().release())); }};
}

// plain: the class itself.
template <class P, class Impl>
Binding plain()
{
    // Does not ask the product classes, so registering one for Impl changes nothing for a protocol
    // bound this way.
    return {typeid(P), [] { return static_cast<void*>(static_cast<P*>(new Impl)); }};
}

// The canvas with its tools and on-canvas controls.
Binding canvasPreview()
{
    return {typeid(RVPreviewProtocol), [] {
                // The preview comes first because its canvas controls are made with a pointer to
                // it.
                auto* preview = new RVPreviewViewController;
                preview->setTools(std::make_shared<RVPreviewTools>());
                preview->setCanvasControls(std::make_shared<RVPreviewCanvasControls>(preview));
                return static_cast<void*>(static_cast<RVPreviewProtocol*>(preview));
            }};
}

// Building the list makes no objects; only the maker of the first matching binding runs. Null when
// no binding matches.
void* makeFrom(std::initializer_list<Binding> bindings, std::type_index protocol)
{
    for (const Binding& binding : bindings)
        if (binding.protocol == protocol)
            return binding.make();
    return nullptr;
}

// The view controller made for one of the panel's part protocols; anything else is deleted.
template <class... P>
RVViewController* viewControllerOf(std::type_index protocol, void* made)
{
    RVViewController* controller = nullptr;
    bool known = false;
    // A void pointer cannot be tested with dynamic_cast, so the fold below first casts it to the
    // one P whose type equals the protocol. For RVHistogramProtocol only that branch calls take,
    // and the dynamic_cast then crosses from the protocol to the view controller side of the same
    // object.
    auto take = [&](auto* typed) {
        known = true;
        controller = dynamic_cast<RVViewController*>(typed);
        // An object that is no view controller has no owner from here on, so it is deleted through
        // its protocol.
        if (!controller)
            delete typed;
    };
    ((protocol == typeid(P) ? take(static_cast<P*>(made)) : void()), ...);
    return known ? controller : nullptr;
}

RVViewController* makePanelPart(std::type_index protocol, const std::shared_ptr<RVMainModelProtocol>& model,
                                QObject* parent)
{
    // A main model of the HDR kind has its own information bar.
    if (protocol == typeid(RVImageInfoProtocol) && dynamic_cast<const RVQueMainModelProtocol*>(model.get())) {
        // Tested before the groups, which bind this protocol to RVInfoViewController and would
        // give the ordinary bar. A null model fails the cast and gets that ordinary bar as well.
        auto* controller = new RVQueInfoViewController(parent);
        controller->setMainModel(model);
        return controller;
    }
    // ... and compact filter headers.
    if (protocol == typeid(RVAdjustListHeaderProtocol) && dynamic_cast<const RVQueMainModelProtocol*>(model.get())) {
        auto* controller = new RVQueAdjustListHeaderController(parent);
        // No null test is needed, since the cast above succeeds only for a model that exists.
        controller->setMainModel(model);
        return controller;
    }
    // Most parts are bound in the toolbar group; the image information and the save-preset
    // controller are bound in the deep-layer group, hence the second try.
    void* made = RVInjectorServiceBase::instanceToolbar(protocol);
    if (!made)
        made = RVInjectorServiceBase::instanceDeepLayer(protocol);
    if (!made)
        return nullptr;
    // A new panel part has to be added to this list as well as to a binding group, or it comes
    // back as null.
    RVViewController* controller =
        viewControllerOf<RVHistogramProtocol, RVLayerListProtocol, RVAdjustListProtocol, RVAdjustSavePresetProtocol,
                         RVImageInfoProtocol, RVHeaderToolsProtocol, RVToolbarHeaderProtocol,
                         RVWorkspaceSelectionProtocol, RVAdjustListHeaderProtocol>(protocol, made);
    if (!controller)
        return nullptr;
    // From here a given parent owns the part. Without a model the part is returned unbound.
    controller->setParent(parent);
    if (model)
        controller->setMainModel(model);
    return controller;
}

void registerProductClasses()
{
    // A local static runs the set-up once, on the first call, even with several threads. Nothing
    // in it may make an instance through a group that calls registerProductClasses, since entering
    // the set-up again while it runs is undefined.
    static const bool registered = [] {
        // From here on newInstance for RVDocument makes an RVCorDocument, and the next two lines
        // do the same for the top bar and the adjust header.
        RVProductClass::registerProductClass<RVDocument, RVCorDocument>();
        RVProductClass::registerProductClass<RVTopbarViewController, RVCorTopbarViewController>();
        RVProductClass::registerProductClass<RVAdjustHeaderViewController, RVCorAdjustHeaderViewController>();
        // The panel makes its parts through the injector.
        RVToolbarParts::setMaker(&makePanelPart);
        // The tool areas borrow their editors from the editor pool.
        RVFiltersVCFactory::bindAsEditorSource();
        // The canvas tools, with their option bars.
        RVCanvasToolRegistry::registerStandardTools();
        RVALCParameterViewController::registerRowType();
        RVColorTemperatureEffectViewController::registerEditor();
        registerToningEditors();
        // The value has no meaning of its own; it gives the static something to be initialised
        // with.
        return true;
    }();
    (void)registered;
}

} // namespace

void* RVInjectorServiceBase::instanceDeepLayer(std::type_index protocol)
{
    // Has to come before the bindings, because newInstance can only find a product class that is
    // registered already.
    registerProductClasses();
    // Handled ahead of the list because a class bound in the registry takes precedence over the
    // editor's own screen.
    if (protocol == typeid(RVOnboardingViewControllerProtocol)) {
        // The registry's class when it binds one, else the user-level screen.
        if (RVBaseInjectorService::resolveImplementationClassForProtocol<RVOnboardingViewControllerProtocol>())
            return RVBaseInjectorService::makeInstanceByProtocol<RVOnboardingViewControllerProtocol>().release();
        return makeResolvedEditorInstance(protocol);
    }
    // The kind of binding matters: RVTopbarProtocol gives the registered
    // RVCorTopbarViewController, while the plain entries give exactly the class named.
    return makeFrom({newInstance<RVMainProtocol, RVMainViewController>(),
                     newInstance<RVTopbarProtocol, RVTopbarViewController>(),
                     newInstance<RVOptionSegmentProtocol, RVOptionSegmentViewController>(),
                     plain<RVToolbarProtocol, RVToolbarViewController>(),
                     canvasPreview(),
                     plain<RVPresetViewProtocol, RVPresetViewController>(),
                     plain<RVNavigationToolProtocol, RVNavigationToolViewController>(),
                     newInstance<RVImageInfoProtocol, RVInfoViewController>(),
                     newInstance<RVOpenImageControllerProtocol, RVOpenImageController>(),
                     newInstance<RVAdjustSavePresetProtocol, RVSaveAsPresetViewController>()},
                    protocol);
}

void* RVInjectorServiceBase::instanceToolbar(std::type_index protocol)
{
    registerProductClasses();
    // RVToolbarHeaderProtocol gives an RVCorAdjustHeaderViewController, the product class
    // registered for its controller.
    return makeFrom({newInstance<RVToolbarHeaderProtocol, RVAdjustHeaderViewController>(),
                     plain<RVHistogramProtocol, RVHistogramViewController>(),
                     newInstance<RVLayerListProtocol, RVLayerListViewController>(),
                     newInstance<RVAdjustListProtocol, RVAdjustListViewController>(),
                     plain<RVLayersListHeaderProtocol, RVLayersListHeaderController>(),
                     newInstance<RVWorkspaceSelectionProtocol, RVWorkspaceSelectionController>(),
                     newInstance<RVAdjustListHeaderProtocol, RVAdjustListHeaderController>(),
                     newInstance<RVHeaderToolsProtocol, RVHeaderToolsController>()},
                    protocol);
}

void* RVInjectorServiceBase::instanceService(std::type_index protocol)
{
    // Nothing is kept here: a second call makes a second service, so a caller that wants to share
    // one has to hold on to it.
    return makeFrom({newInstance<RVAppStateProtocol, RVAppStateService>(),
                     plain<RVUIValidatorProtocol, RVUIValidator>(),
                     plain<RVUIReactionProtocol, RVUIReaction>(),
                     plain<RVProgressDelegate, RVProgressCoordinator>()},
                    protocol);
}

void* RVInjectorServiceBase::instanceModel(std::type_index protocol)
{
    registerProductClasses();
    // The main model is not in this list; makeMainModel makes it, because it must be owned as a
    // document from the start.
    return makeFrom({plain<RVPresetViewModelProtocol, RVPresetViewModel>()},
                    protocol);
}

void* RVInjectorServiceBase::makeBoundInstance(std::type_index protocol)
{
    // The order decides when two groups bind the same protocol: the earlier one makes the object.
    // The groups are static functions, so a subclass that declares its own
    // specialInstanceForProtocol is not asked here.
    for (auto group : {instanceDeepLayer, instanceToolbar, instanceService, instanceModel, specialInstanceForProtocol})
        if (void* made = group(protocol))
            return made;
    return nullptr;
}

// Names the class without making it. It has to name the class that makeResolvedEditorInstance
// makes for the same protocol, so the two are changed together.
std::optional<RVImplementationClass> RVInjectorServiceBase::resolveEditorClass(std::type_index protocol)
{
    if (protocol != typeid(RVOnboardingViewControllerProtocol))
        return std::nullopt;
    return RVImplementationClass{typeid(RVUserLevelViewController), demangle(typeid(RVUserLevelViewController))};
}

void* RVInjectorServiceBase::makeResolvedEditorInstance(std::type_index protocol)
{
    if (protocol != typeid(RVOnboardingViewControllerProtocol))
        return nullptr;
    // The cast to the protocol comes first, as makeResolvedInstance reads the void pointer back as
    // that type.
    return static_cast<RVOnboardingViewControllerProtocol*>(new RVUserLevelViewController);
}

std::shared_ptr<RVMainModelProtocol> RVInjectorServiceBase::makeMainModel()
{
    // Without this a first call would come before RVCorDocument is registered as the product class
    // of RVDocument.
    registerProductClasses();
    // Owned as the document itself, so that its weak self-references work from the start.
    return std::shared_ptr<RVDocument>(RVProductClass::newInstance<RVDocument>().release());
}
