/*
 * Sends one named tracking event per edit-panel action to the analytics service; the reset carries
 * a label, the mask creation none.
 */
#include "RVDocumentUsageEvents.h"

#include "RVServices/RVAnalytics.h"

void RVDocumentUsageEvents::filterResetAll()
{
    RVAnalytics::send(RVNamedUserTracking(QStringLiteral("Edit IS_Edit Panel_Reset Filters"), QStringLiteral("Reset All")));
}

void RVDocumentUsageEvents::luminosityMaskCreation()
{
    RVAnalytics::send(RVNamedUserTracking(QStringLiteral("Edit IS_Edit Panel_Create LuminosityMask"), {}));
}
