#pragma once
// The application menu's key equivalents: the menu's own items try a key first; a key none of them
// takes goes to the key-event service for the document.
#include "Common/Controllers/RVMainModelProtocol.h"

#include <functional>
#include <memory>

class QKeyEvent;

class RVMenu {
public:
    // The menu bar's own handling of a key equivalent, where one is installed.
    static void setStandardKeyEquivalentHandler(std::function<bool(const QKeyEvent&)> handler);
    static bool performKeyEquivalent(const QKeyEvent& event, const std::shared_ptr<RVMainModelProtocol>& mainModel);
};
