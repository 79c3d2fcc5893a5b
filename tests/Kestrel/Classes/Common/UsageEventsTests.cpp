/*
 * Checks how a usage event is built from a key and a property list, and what firing it leaves in
 * the local log. Lookups go through static state in RVTrackUserAction, so the fixture empties the
 * property list after each test. The log file is read back as lines and matched by fragments of
 * its JSON. Hardware reporting also involves the main scheduler and a stored default, which limits
 * it to one report.
 */
#include "Common/Classes/RVAnalyticsEvents/RVTrackUserAction.h"

#include "TestPaths.h"

#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVUsageLog.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QVariantMap entry(const char* screen, const char* category, const char* action, const char* label = nullptr)
{
    QVariantMap e{{QStringLiteral("rv_screen"), QString::fromLatin1(screen)},
                  {QStringLiteral("rv_category"), QString::fromLatin1(category)},
                  {QStringLiteral("rv_action"), QString::fromLatin1(action)}};
    // Without a label the key is left out of the map rather than stored empty.
    if (label)
        e.insert(QStringLiteral("rv_label"), QString::fromLatin1(label));
    return e;
}

class UsageEvents : public testing::Test {
protected:
    // The home member is constructed before SetUp runs, so the defaults are reloaded with it
    // already in place.
    void SetUp() override { RVUserDefaults::standard().reload(); }
    // The list is static; left set, it would carry over into FactoriesOfTheBundleList, which sets
    // none and expects the bundle's keys.
    void TearDown() override { RVTrackUserAction::setAnalyticsProperties({}); }
    static QList<QByteArray> logLines()
    {
        QFile file(RVUsageLog::filePath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = file.readAll().split('\n');
        // Splitting leaves an empty piece after a final newline, so one logged line would give two
        // elements. Removing the empty ones makes the size equal the number of entries.
        lines.removeAll(QByteArray());
        return lines;
    }
    rvtest::ScopedHome home;
};

TEST_F(UsageEvents, LabelComesFromCallerThenAppearanceThenList)
{
    RVTrackUserAction::setAnalyticsProperties({
        {QStringLiteral("Label Order"), entry("S", "C", "A", "list label")},
        {QStringLiteral("Not A Dictionary"), QStringLiteral("text")},
    });
    EXPECT_EQ(RVTrackUserAction::eventKeyed(QStringLiteral("Label Order")).label(), QStringLiteral("list label"));

    const auto appearance = RVTrackUserAction::appearanceForEventKeyed(QStringLiteral("Label Order"));
    // Both calls give the same object, so edits made through this pointer reach events built later
    // for that key.
    EXPECT_EQ(appearance, RVTrackUserAction::appearanceForEventKeyed(QStringLiteral("Label Order")));
    appearance->setLabel(QStringLiteral("appearance label"));
    appearance->setScreen(QStringLiteral("Other Screen"));
    const auto fromAppearance = RVTrackUserAction::eventKeyed(QStringLiteral("Label Order"));
    EXPECT_EQ(fromAppearance.label(), QStringLiteral("appearance label"));
    EXPECT_EQ(fromAppearance.screen(), QStringLiteral("Other Screen"));
    // The category was not set on the appearance, so it still comes from the list, while label and
    // screen were overridden.
    EXPECT_EQ(fromAppearance.category(), QStringLiteral("C"));
    EXPECT_EQ(RVTrackUserAction::eventKeyed(QStringLiteral("Label Order"), QStringLiteral("given")).label(), QStringLiteral("given"));

    // Keys without properties have no event, whatever the label.
    EXPECT_FALSE(RVTrackUserAction::eventKeyed(QStringLiteral("Missing"), QStringLiteral("given")).isEvent());
    EXPECT_FALSE(RVTrackUserAction::eventKeyed(QStringLiteral("Not A Dictionary")).isEvent());
    EXPECT_EQ(RVTrackUserAction::appearanceForEventKeyed(QString()), nullptr);
}

// The bundle's own list knows every factory's key, and each factory carries its label.
TEST_F(UsageEvents, FactoriesOfTheBundleList)
{
    struct Case {
        RVTrackUserAction event;
        const char* key;
        // Null means that the event is expected to have an empty label.
        const char* label;
    };
    const Case cases[] = {
        {RVAppLaunchAction::standaloneExecution(), "Load IS_At Launch_App Launched", "as Standalone"},
        {RVAppLaunchAction::executedAsPluginNamed(QStringLiteral("PSElementsPlugin")), "Load IS_At Launch_App Launched", "PSElementsPlugin"},
        {RVEditImageScreenAction::filterResetAll(), "Edit IS_Edit Panel_Reset Filters", "Reset All"},
        {RVEditImageScreenAction::filterReset(QStringLiteral("Exposure")), "Edit IS_Edit Panel_Reset Filters", "Exposure"},
        {RVEditImageScreenAction::cloneAndStampToolCanceled(), "Edit IS_Topbar-Menu_Clone & Stamp Tool", "Cancel"},
        {RVEditImageScreenAction::maskingBrushApplied(), "Edit IS_Edit Panel_Masking Brush", "Apply"},
        {RVEditImageScreenAction::exportToImage(), "Edit IS_Global_Export-Share", "Exported To Image"},
        {RVGenericAction::openImageInRAW(false), "Open Image", "non-RAW"},
        {RVGenericAction::batchProcessingCanceled(), "Batch Processing", "Cancel"},
        {RVOnBoardingAction::passedSreen(5), "5screen passed", nullptr},
        {RVOnBoardingAction::letsGo(), "Let's go clicked", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(c.event.isEvent());
        EXPECT_EQ(c.event.displayName(), QString::fromUtf8(c.key));
        EXPECT_FALSE(c.event.action().isEmpty());
        EXPECT_EQ(c.event.label(), c.label ? QString::fromUtf8(c.label) : QString());
    }
    // The list has a key for screen 5 but none for 9, so this factory call yields an action that
    // is no event.
    EXPECT_FALSE(RVOnBoardingAction::passedSreen(9).isEvent());
}

TEST_F(UsageEvents, FiringWritesTheLocalLogAndAnEventlessKeyWritesNothing)
{
    RVTrackUserAction::setAnalyticsProperties({{QStringLiteral("Logged"), entry("S", "C", "A")}});
    RVTrackUserAction::eventKeyed(QStringLiteral("Logged"), QStringLiteral("x")).fire();
    RVTrackUserAction::eventKeyed(QStringLiteral("Missing"), QStringLiteral("x")).fire();
    const auto lines = logLines();
    // The missing key adds no line; stopping here on a wrong count also guards the lines.first()
    // calls below.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.first().contains("\"name\":\"Logged\""));
    EXPECT_TRUE(lines.first().contains("\"label\":\"x\""));
}

TEST_F(UsageEvents, HardwareIsReportedOnceASuccessIsRemembered)
{
    RVHardwareAction::fire();
    // The outcome arrives through the scheduler, so it has to run until idle before the default is
    // read.
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(QStringLiteral("AnalyticsHardware")));
    // With the success stored, this second call adds no hardware line, which keeps the count at 1.
    RVHardwareAction::fire();
    RVScheduler::main().runUntilIdle();
    int reports = 0;
    for (const QByteArray& line : logLines())
        reports += line.contains("\"kind\":\"hardware\"");
    EXPECT_EQ(reports, 1);
}

} // namespace
