/*
 * Keeps one table of bar makers for the whole program, filled by registration and read when a mode
 * needs its bar.
 */
#include "RVOptionControllersFactory.h"

#include "Common/Controllers/RVViewController.h"

#include <QHash>

namespace {
QHash<std::uint64_t, RVOptionControllersFactory::BarMaker>& barMakers()
{
    // Created on first use, so makers can register even during static initialisation.
    static QHash<std::uint64_t, RVOptionControllersFactory::BarMaker> map;
    return map;
}
} // namespace

void RVOptionControllersFactory::registerBar(std::uint64_t mode, BarMaker maker)
{
    // A second maker for the same mode replaces the first.
    barMakers().insert(mode, std::move(maker));
}

RVViewController* RVOptionControllersFactory::optionControllerForMode(std::uint64_t mode,
                                                                      const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                                                      QObject* parent) const
{
    const auto it = barMakers().constFind(mode);
    // An empty maker counts as none and gives null.
    RVViewController* bar = it != barMakers().constEnd() && *it ? (*it)(parent) : nullptr;
    if (bar)
        bar->setMainModel(mainModel);
    return bar;
}
