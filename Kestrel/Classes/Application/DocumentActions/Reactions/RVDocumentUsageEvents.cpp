/*
 * Each function builds its event through RVEditImageScreenAction and fires it at once; the callers
 * decide when.
 */
#include "RVDocumentUsageEvents.h"

#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

void RVDocumentUsageEvents::filterResetAll()
{
    RVEditImageScreenAction::filterResetAll().fire();
}

void RVDocumentUsageEvents::luminosityMaskCreation()
{
    RVEditImageScreenAction::luminosityMaskCreation().fire();
}
