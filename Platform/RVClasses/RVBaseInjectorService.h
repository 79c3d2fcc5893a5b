#pragma once
// A registry from protocol (an abstract class) to the class that implements it. The key is the
// protocol type itself; an instance made through the registry is new and owned by the caller.
//
//   RVBaseInjectorService::bindProtocol<RVSuperMenuContentDisplaying, RVExtSuperMenuView>();
//   auto view = RVBaseInjectorService::makeInstanceByProtocol<RVSuperMenuContentDisplaying>();
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

// What resolveImplementationClassForProtocol answers: the bound class, not an instance.
struct RVImplementationClass {
    std::type_index type;
    QString name;
    bool operator==(const RVImplementationClass& o) const { return type == o.type; }
};

class RVBaseInjectorService {
public:
    // Binds P to Impl, made with Impl's default constructor. A later binding replaces an earlier one.
    template <class P, class Impl>
    static void bindProtocol()
    {
        static_assert(std::is_base_of_v<P, Impl>, "the implementation class must adopt the protocol");
        static_assert(std::is_default_constructible_v<Impl>, "bind a factory for classes without a default constructor");
        bindProtocol<P>(typeid(Impl), []() -> std::unique_ptr<P> { return std::make_unique<Impl>(); });
    }
    // Binds P to a factory; `implementation` names the class it makes.
    template <class P>
    static void bindProtocol(const std::type_info& implementation, std::function<std::unique_ptr<P>()> factory)
    {
        if (!factory)
            return;
        store(typeid(P), RVImplementationClass{std::type_index(implementation), demangle(implementation)}, std::any(std::move(factory)));
    }
    template <class P>
    static void unbindProtocol()
    {
        remove(typeid(P));
    }

    // The class bound to P, or none.
    template <class P>
    static std::optional<RVImplementationClass> resolveImplementationClassForProtocol()
    {
        return lookupClass(typeid(P));
    }
    // A new instance of the class bound to P, or null when nothing is bound.
    template <class P>
    static std::unique_ptr<P> makeInstanceByProtocol()
    {
        const std::any factory = lookupFactory(typeid(P));
        if (const auto* make = std::any_cast<std::function<std::unique_ptr<P>()>>(&factory))
            return (*make)();
        return nullptr;
    }

    static QString demangle(const std::type_info& type);

private:
    static void store(const std::type_info& protocol, const RVImplementationClass& cls, std::any factory);
    static void remove(const std::type_info& protocol);
    static std::optional<RVImplementationClass> lookupClass(const std::type_info& protocol);
    static std::any lookupFactory(const std::type_info& protocol);
};
