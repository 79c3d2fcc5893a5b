/*
 * Puts the updater's class behind the editor's bindings: both templates ask the base first and
 * turn to the updater only when the base has no answer.
 */
#pragma once
// What every caller asks: the editor's bindings, plus the software updater's class.
#include "RVInjectorServiceBase.h"

class RVInjectorService : public RVInjectorServiceBase {
public:
    // Hides the base template of the same name, so the updater is found only by calls made through
    // this class.
    template <class P>
    static std::optional<RVImplementationClass> resolveImplementationClassForProtocol()
    {
        if (auto bound = RVInjectorServiceBase::resolveImplementationClassForProtocol<P>())
            return bound;
        return resolveUpdaterClass(typeid(P));
    }

    template <class P>
    static std::shared_ptr<P> makeResolvedInstance()
    {
        if (auto made = RVInjectorServiceBase::makeResolvedInstance<P>())
            return made;
        // The void pointer already points to P, and the shared pointer takes ownership of the new
        // object.
        if (void* made = makeResolvedUpdater(typeid(P)))
            return std::shared_ptr<P>(static_cast<P*>(made));
        return nullptr;
    }

private:
    static std::optional<RVImplementationClass> resolveUpdaterClass(std::type_index protocol);
    static void* makeResolvedUpdater(std::type_index protocol);
};
