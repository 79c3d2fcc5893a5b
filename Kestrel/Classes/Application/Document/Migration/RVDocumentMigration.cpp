/*
 * Decides from a document's version whether its history needs converting, and has the history
 * manager do it.
 */
#include "Application/Document/Migration/RVDocumentMigration.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVServices/RVServiceUtils.h"

bool RVDocumentMigration::needsNormalizedTemperatureAndTint(const std::optional<QString>& bundleVersion)
{
    if (!bundleVersion)
        return true;
    // 1.2.0 sorts below the limit and needs it; 1.2.1 itself does not.
    return RVServiceUtils::compareVersion(*bundleVersion, normalizedTemperatureAndTintVersion()) < 0;
}

bool RVDocumentMigration::migrateToNormalizedTemperatureAndTintDocumentWithBundleVersion(
    const std::optional<QString>& bundleVersion, RVHistoryManagerProtocol* historyManager)
{
    if (!historyManager || !needsNormalizedTemperatureAndTint(bundleVersion))
        return false;
    historyManager->migrateToNormalizedTemperatureAndTint();
    return true;
}
