#pragma once
// Maps a canvas mode to a new option bar for it, bound to the window's main model; none for a
// mode without a bar.
#include "Common/Controllers/RVContentProtocol.h"

#include <cstdint>
#include <memory>

class QObject;
class RVViewController;

class RVOptionControllersFactory {
public:
    RVViewController* optionControllerForMode(std::uint64_t mode, const std::shared_ptr<RVMainModelProtocol>& mainModel,
                                              QObject* parent = nullptr) const;
};
