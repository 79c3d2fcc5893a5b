/*
 * Asks the validator about a control's mark and copies the answers onto the widget or action; an
 * object that is neither is left as it was.
 */
#include "RVControlValidation.h"

#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Services/RVUserInterfaceService.h"

#include <QAction>
#include <QWidget>

namespace RVControlValidation {

std::int64_t mark(const QObject* control)
{
    return RVUserInterfaceService::markForUserInterfaceElement(control);
}

void enableValidate(QObject* control, RVUIValidatorProtocol* validator)
{
    const bool enabled = validator && validator->enabledMark(mark(control));
    // No QAction is a QWidget, so at most one of the two casts succeeds.
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setEnabled(enabled);
}

void hiddenValidate(QObject* control, RVUIValidatorProtocol* validator)
{
    const bool hidden = validator && validator->hiddenMark(mark(control));
    // QAction has only a visible flag, so the answer is inverted for it: hidden true becomes
    // visible false.
    if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setHidden(hidden);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setVisible(!hidden);
}

void validate(QObject* control, RVUIValidatorProtocol* validator)
{
    enableValidate(control, validator);
    hiddenValidate(control, validator);
}

} // namespace RVControlValidation
