#pragma once
// The editor's injector: makes window-level controllers, right-hand panels, the services of a
// document and the models by protocol. What it does not bind goes to the core injector beneath it
// (engine objects, and the registry).
// Stateless: the bindings are fixed comparisons of protocol types.
#include "RVProductClass.h"

#include "Common/Controllers/RVContentProtocol.h"
#include "Common/Controllers/RVViewController.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"   // the core injector tests processor types
#include "RVCore/RVCoreInjectorService.h"

#include <memory>
#include <optional>
#include <typeindex>

class RVInjectorServiceBase : public RVCoreInjectorService {
public:
    // A new instance for P, or null when nothing is bound.
    template <class P>
    static std::shared_ptr<P> makeInstanceByProtocol()
    {
        if constexpr (std::is_same_v<P, RVMainModelProtocol>)
            return makeMainModel();
        if (void* made = makeBoundInstance(typeid(P)))
            return std::shared_ptr<P>(static_cast<P*>(made));
        return RVCoreInjectorService::makeInstanceByProtocol<P>();
    }

    // As above; an instance that adopts RVContentProtocol is bound to the main model first.
    // Without a main model nothing is made.
    template <class P>
    static std::shared_ptr<P> makeInstanceByProtocol(const std::shared_ptr<RVMainModelProtocol>& mainModel)
    {
        if (!mainModel)
            return nullptr;
        std::shared_ptr<P> instance = makeInstanceByProtocol<P>();
        if (auto* content = dynamic_cast<RVContentProtocol*>(instance.get()))
            content->setMainModel(mainModel);
        return instance;
    }

    // A view controller for P owned by `parent`, bound to the main model when one is given; null
    // when what is bound to P is no view controller (a stand-in).
    template <class P>
    static RVViewController* makeViewControllerByProtocol(const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                                          QObject* parent)
    {
        P* made = static_cast<P*>(makeBoundInstance(typeid(P)));
        auto* controller = dynamic_cast<RVViewController*>(made);
        if (!controller) {
            delete made;
            return nullptr;
        }
        controller->setParent(parent);
        if (mainModel)
            controller->setMainModel(mainModel);
        return controller;
    }

    // History managers are made fresh whatever the parameters; anything else goes to the core
    // injector with them (engine images).
    template <class P>
    static std::shared_ptr<P> makeInstanceByProtocol(const QVariantMap& params)
    {
        if constexpr (std::is_same_v<P, RVHistoryManagerProtocol>)
            return RVCoreInjectorService::makeHistoryManager();
        else
            return RVCoreInjectorService::makeInstanceByProtocol<P>(params);
    }

    // The class bound to P: the registry's answer first, then the editor's own.
    template <class P>
    static std::optional<RVImplementationClass> resolveImplementationClassForProtocol()
    {
        if (auto bound = RVBaseInjectorService::resolveImplementationClassForProtocol<P>())
            return bound;
        return resolveEditorClass(typeid(P));
    }

    // A new instance of the class resolveImplementationClassForProtocol gives, made with `new`.
    template <class P>
    static std::shared_ptr<P> makeResolvedInstance()
    {
        if (RVBaseInjectorService::resolveImplementationClassForProtocol<P>())
            return RVBaseInjectorService::makeInstanceByProtocol<P>();
        if (void* made = makeResolvedEditorInstance(typeid(P)))
            return std::shared_ptr<P>(static_cast<P*>(made));
        return nullptr;
    }

    // The four binding groups, each a new instance as a pointer to the protocol asked for, or null
    // for a protocol outside the group.
    static void* instanceDeepLayer(std::type_index protocol);
    static void* instanceToolbar(std::type_index protocol);
    static void* instanceService(std::type_index protocol);
    static void* instanceModel(std::type_index protocol);
    static void* specialInstanceForProtocol(std::type_index protocol) { return nullptr; }
    // The document, made as its product class (RVCorDocument) and owned by a shared pointer of its
    // own type.
    static std::shared_ptr<RVMainModelProtocol> makeMainModel();

protected:
    static void* makeBoundInstance(std::type_index protocol);
    static std::optional<RVImplementationClass> resolveEditorClass(std::type_index protocol);
    static void* makeResolvedEditorInstance(std::type_index protocol);
};
