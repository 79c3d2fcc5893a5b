/*
 * Answers for the updater's protocol alone, once with the class and once with a new instance;
 * other protocols get an empty answer.
 */
#include "RVInjectorService.h"

#include "Application/UserStories/AuxiliaryWindows/RVUpdaterUtils.h"

std::optional<RVImplementationClass> RVInjectorService::resolveUpdaterClass(std::type_index protocol)
{
    if (protocol != typeid(RVUpdaterUtilsProtocol))
        return std::nullopt;
    return RVImplementationClass{typeid(RVUpdaterUtils), demangle(typeid(RVUpdaterUtils))};
}

void* RVInjectorService::makeResolvedUpdater(std::type_index protocol)
{
    if (protocol != typeid(RVUpdaterUtilsProtocol))
        return nullptr;
    // Cast to the protocol before it becomes a void pointer, because makeResolvedInstance casts it
    // back to exactly that type.
    return static_cast<RVUpdaterUtilsProtocol*>(new RVUpdaterUtils);
}
