#pragma once
// Maps a canvas mode to a new option bar for it, bound to the window's main model; none for a
// mode without a bar. Each canvas tool registers the maker of its bar under its modes.
#include "Common/Controllers/RVContentProtocol.h"

#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class RVViewController;

class RVOptionControllersFactory {
public:
    using BarMaker = std::function<RVViewController*(QObject* parent)>;

    static void registerBar(std::uint64_t mode, BarMaker maker);
    RVViewController* optionControllerForMode(std::uint64_t mode, const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                              QObject* parent = nullptr) const;
};
