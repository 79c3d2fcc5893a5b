#include "RVProgressCoordinator.h"

#include "Application/Document/Model/RVDocument.h"
#include "Service/Protocols/RVUIValidatorProtocol.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Services/RVUIConst.h"

bool RVProgressCoordinator::shouldShowProgressForWindow(QWidget*, const QString&)
{
    const auto document = std::dynamic_pointer_cast<RVDocument>(m_mainModel.lock());
    const auto validator = document ? document->validator() : nullptr;
    const auto modes = modeMachineOf(document ? document->applicationState() : nullptr);
    if (!validator || !modes)
        return false;
    return validator->enabledMarkForMode(RVUIMarkProgressRule, modes->fromMode()) ||
           validator->enabledMarkForMode(RVUIMarkProgressRule, modes->toMode());
}
