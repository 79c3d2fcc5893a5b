/*
 * Passes a key press through three stages and stops at the first that takes it: a filter for held
 * mode keys, the handler installed by the menu bar, and the key-event service working on the given
 * main model.
 */
#include "RVMenu.h"

#include "RVKeyEventService.h"

#include "RVServices/RVUnicodeService.h"

#include <QKeyEvent>

namespace {
std::function<bool(const QKeyEvent&)>& standardHandler()
{
    // Stays empty until a handler is set, and calling an empty std::function throws, hence the
    // test before the call.
    static std::function<bool(const QKeyEvent&)> handler;
    return handler;
}
} // namespace

void RVMenu::setStandardKeyEquivalentHandler(std::function<bool(const QKeyEvent&)> handler)
{
    standardHandler() = std::move(handler);
}

// A held Return, Escape or Backspace applies, leaves or resets once, not again with every repeat.
static bool isRepeatedModeKey(const QKeyEvent& event)
{
    if (!event.isAutoRepeat())
        return false;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

bool RVMenu::performKeyEquivalent(const QKeyEvent& event, const std::shared_ptr<RVMainModelProtocol>& mainModel)
{
    if (isRepeatedModeKey(event))
        return true;
    const RVUnicodeValues key = RVUnicodeService::sharedInstance().unicodeValuesForEvent(event);
    if (standardHandler() && standardHandler()(event))
        return true;
    return RVKeyEventService::executeWithMainModel(mainModel, key);
}
