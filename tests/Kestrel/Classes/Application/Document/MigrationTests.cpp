/*
 * Checks which saved versions trigger the temperature and tint migration, by comparing both the
 * returned answer and the number of migrations the fake history counted.
 */
#include "FakeHistoryManager.h"

#include "Application/Document/Migration/RVDocumentMigration.h"
#include "RVFoundation/RVBundle.h"

#include <gtest/gtest.h>

TEST(DocumentMigration, VersionsBefore121Migrate)
{
    struct Case {
        std::optional<QString> version;
        bool migrates;
    };
    // Parts compare as numbers: 1.10.2 is later than 1.2.1 because 10 > 2. A missing or empty
    // version migrates, and 1.2 counts as earlier than 1.2.1.
    const Case cases[] = {
        {std::nullopt, true}, {"", true},        {"1.0.5", true},  {"1.1", true},   {"1.2.0", true},
        {"1.2", true},        {"0.9", true},     {"1.2.1", false}, {"1.2.2", false}, {"1.10.2", false},
        {"1.3.0", false},     {"2.0", false},    {"2.2.1", false}, {"3.4.5", false}, {"1.2.1.9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.value_or("(none)").toStdString());
        FakeHistoryManager history;
        EXPECT_EQ(RVDocumentMigration::migrateToNormalizedTemperatureAndTintDocumentWithBundleVersion(c.version, &history),
                  c.migrates);
        EXPECT_EQ(history.migrations, c.migrates ? 1 : 0);
    }
}

TEST(DocumentMigration, ThisBuildNeverMigrates)
{
    const QString version = RVBundle::infoDictionary().value("CFBundleShortVersionString").toString();
    // An empty version would migrate, so it is ruled out first.
    ASSERT_FALSE(version.isEmpty());
    EXPECT_FALSE(RVDocumentMigration::needsNormalizedTemperatureAndTint(version));
}
