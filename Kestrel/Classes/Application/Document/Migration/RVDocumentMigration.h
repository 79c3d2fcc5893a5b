#pragma once
// Documents saved before 1.2.1 keep white-balance temperature and tint in the old, non-normalised
// form; their history is converted when they are read.
#include <QString>

#include <optional>

class RVHistoryManagerProtocol;

class RVDocumentMigration {
public:
    // The first version that writes normalised temperature and tint.
    static QString normalizedTemperatureAndTintVersion() { return QStringLiteral("1.2.1"); }

    // True for a missing version and for versions ordered before 1.2.1 ("" counts as 0).
    static bool needsNormalizedTemperatureAndTint(const std::optional<QString>& bundleVersion);
    // Converts the history when the version needs it; answers whether it did.
    static bool migrateToNormalizedTemperatureAndTintDocumentWithBundleVersion(
        const std::optional<QString>& bundleVersion, RVHistoryManagerProtocol* historyManager);
};
