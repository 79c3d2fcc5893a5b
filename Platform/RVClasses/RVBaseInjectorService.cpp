/*
 * Holds the process-wide table behind the injector's templates, mapping a protocol's type to its
 * implementation class and a type-erased factory. Each access takes one mutex and lookups return
 * copies, so no reference into the table outlives the lock.
 */
#include "RVClasses/RVBaseInjectorService.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace {

struct Binding {
    RVImplementationClass cls;
    std::any factory;
};

std::mutex g_mutex;

std::unordered_map<std::type_index, Binding>& registry()
{
    // Built on first use, so a binding made during static initialization finds a constructed
    // table.
    static std::unordered_map<std::type_index, Binding> bindings;
    return bindings;
}

} // namespace

QString RVBaseInjectorService::demangle(const std::type_info& type)
{
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw type name when demangling fails.
    const QString out = QString::fromUtf8(status == 0 && name ? name : type.name());
    // __cxa_demangle allocates the name with malloc; freeing null is harmless.
    std::free(name);
    return out;
}

void RVBaseInjectorService::store(const std::type_info& protocol, const RVImplementationClass& cls, std::any factory)
{
    std::lock_guard lock(g_mutex);
    registry().insert_or_assign(std::type_index(protocol), Binding{cls, std::move(factory)});
}

void RVBaseInjectorService::remove(const std::type_info& protocol)
{
    std::lock_guard lock(g_mutex);
    registry().erase(std::type_index(protocol));
}

std::optional<RVImplementationClass> RVBaseInjectorService::lookupClass(const std::type_info& protocol)
{
    std::lock_guard lock(g_mutex);
    auto it = registry().find(std::type_index(protocol));
    if (it == registry().end())
        return std::nullopt;
    return it->second.cls;
}

std::any RVBaseInjectorService::lookupFactory(const std::type_info& protocol)
{
    // A copy: the factory runs outside the lock, so it may itself ask the injector for objects.
    std::lock_guard lock(g_mutex);
    auto it = registry().find(std::type_index(protocol));
    // An empty any makes the any_cast in makeInstanceByProtocol give null, and so a null instance.
    return it == registry().end() ? std::any() : it->second.factory;
}
