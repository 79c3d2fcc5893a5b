/*
 * Keeps the registered sharing services in one process-wide list, without locking, so calls belong
 * on one thread. Adding and removing find a service by its identifier.
 */
#include "RVShareManager.h"

#include <algorithm>

namespace {

QList<RVSharingService>& services()
{
    static QList<RVSharingService> list;
    return list;
}

} // namespace

void RVShareManager::addSharingWithIdentifier(const QString& identifier, const QString& title, const QString& menuImageName,
                                              std::function<void(const RVShareRequest&)> handler, const QString& imageType)
{
    RVSharingService service{identifier, title, menuImageName, imageType, std::move(handler)};
    auto& list = services();
    const auto it = std::find_if(list.begin(), list.end(), [&](const RVSharingService& s) { return s.identifier == identifier; });
    // Replacing in place keeps the service's position, so registering again does not reorder the
    // menu.
    if (it != list.end())
        *it = std::move(service);
    else
        list.append(std::move(service));
}

void RVShareManager::removeSharingWithIdentifier(const QString& identifier)
{
    services().removeIf([&](const RVSharingService& s) { return s.identifier == identifier; });
}

QList<RVSharingService> RVShareManager::sharingServices()
{
    // The caller gets its own copy, so later registrations do not disturb a loop over it.
    return services();
}
