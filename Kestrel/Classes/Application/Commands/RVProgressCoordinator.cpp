#include "RVProgressCoordinator.h"

#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVUIConst.h"

bool RVProgressCoordinator::shouldShowProgressForWindow(QWidget*, const QString&)
{
    const auto document = m_mainModel.lock();
    const auto validator = document ? document->validator() : nullptr;
    const auto state = document ? document->appState() : nullptr;
    if (!validator || !state)
        return false;
    return validator->enabledMarkForMode(RVUIMarkProgressRule, state->fromMode()) ||
           validator->enabledMarkForMode(RVUIMarkProgressRule, state->toMode());
}
