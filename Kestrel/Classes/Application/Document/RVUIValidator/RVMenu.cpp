/*
 * Offers a key event to a replaceable standard handler first, and passes its key values to the key
 * event service with the main model when that handler is unset or declines.
 */
#include "RVMenu.h"

#include "RVKeyEventService.h"

#include "RVServices/RVUnicodeService.h"

#include <QKeyEvent>

namespace {
std::function<bool(const QKeyEvent&)>& standardHandler()
{
    static std::function<bool(const QKeyEvent&)> handler;
    return handler;
}
} // namespace

void RVMenu::setStandardKeyEquivalentHandler(std::function<bool(const QKeyEvent&)> handler)
{
    standardHandler() = std::move(handler);
}

bool RVMenu::performKeyEquivalent(const QKeyEvent& event, const std::shared_ptr<RVMainModelProtocol>& mainModel)
{
    const RVUnicodeValues key = RVUnicodeService::sharedInstance().unicodeValuesForEvent(event);
    // Tested before the call because calling an empty std::function throws.
    if (standardHandler() && standardHandler()(event))
        return true;
    return RVKeyEventService::executeWithMainModel(mainModel, key);
}
