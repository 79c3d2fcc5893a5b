/*
 * Asks the document's validator about both ends of the mode machine's transition, so one end that
 * enables the rule is enough. Without a document, validator or mode machine the answer is no
 * sheet.
 */
#include "RVProgressCoordinator.h"

#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"

bool RVProgressCoordinator::shouldShowProgressForWindow(QWidget*, const QString&)
{
    const auto document = m_mainModel.lock();
    const auto validator = document ? document->validator() : nullptr;
    const auto modes = modeMachineOf(document ? document->appState() : nullptr);
    if (!validator || !modes)
        return false;
    return validator->enabledMarkForMode(RVUIMarkProgressRule, modes->fromMode()) ||
           validator->enabledMarkForMode(RVUIMarkProgressRule, modes->toMode());
}
