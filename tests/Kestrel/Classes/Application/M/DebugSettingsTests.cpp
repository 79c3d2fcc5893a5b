/*
 * Checks which stored records the debug model restores, how it handles resets and listeners, how a
 * text field becomes a number, and when the develop settings file opens the debug window. The
 * record tests put a value under kRVCorDebugStoreKey and then construct a model, because the model
 * reads the record at construction and writes one back. The settings tests write a file at
 * settingsPath() and then ask a manager. Defaults and the shared manager outlive a single test, so
 * the fixtures reload or reset them around each one.
 */
#include "Application/M/RVDevelopSettingsManager.h"
#include "Application/UserStories/Debug/RVCorDebugWindowController.h"
#include "Service/Services/RVCorDebugModel.h"

#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class DebugRecord : public testing::Test {
protected:
    // Members are constructed before this body runs, so the reload happens with `home` already in
    // place.
    DebugRecord() { RVUserDefaults::standard().reload(); }
    void store(const QVariantMap& record)
    {
        RVUserDefaults::standard().setValue(kRVCorDebugStoreKey, record);
        RVUserDefaults::standard().synchronize();
    }
    // The values the restore test looks at all differ from the defaults, for example 2000 against
    // 1700, so a restored record cannot pass for a default one.
    static QVariantMap record(double version)
    {
        return {{QStringLiteral("kRVCorDebugEnableLowResKey"), false}, {QStringLiteral("kRVCorDebugShowDevelopFiltersKey"), true},
                {QStringLiteral("kRVCorDebugLowResRetinaScaleKey"), 0.5}, {QStringLiteral("kRVCorDebugLowResNonRetinaScaleKey"), 0.75},
                {QStringLiteral("kRVCorDebugMinSideLengthKey"), 300.0}, {QStringLiteral("kRVCorDebugMaxSideLengthKey"), 2000.0},
                {QStringLiteral("kRVCorDebugVersion"), version}};
    }

    rvtest::ScopedHome home;
};

struct Listener : RVCorDebugModelObservingProtocol {
    int sides = 0;
    void debugModelDidChangeMaxSideLength(RVCorDebugModel*) override { ++sides; }
};

TEST_F(DebugRecord, OnlyARecordOfVersionOnePointThreeOrLaterIsRestored)
{
    struct Case {
        QVariant stored;
        bool restored;
    };
    // 1.3 is the lowest version accepted and 1.2 falls short of it. A string in place of the
    // record counts as no record.
    const Case cases[] = {{QVariant(), false}, {record(1.2), false}, {record(0), false},
                          {record(1.3), true}, {record(2.0), true}, {QStringLiteral("garbage"), false}};
    for (const Case& c : cases) {
        // Every round sets the key, even when nothing is to be stored, because the model of the
        // round before has written a record of its own.
        if (c.stored.isValid())
            RVUserDefaults::standard().setValue(kRVCorDebugStoreKey, c.stored);
        else
            RVUserDefaults::standard().setValue(kRVCorDebugStoreKey, QVariant());
        const RVCorDebugModel model;
        EXPECT_EQ(model.maxSideLength(), c.restored ? 2000 : 1700) << c.stored.toMap().value("kRVCorDebugVersion").toDouble();
        EXPECT_EQ(model.enableLowRes(), !c.restored);
        EXPECT_EQ(model.showDevelopFilters(), c.restored);
        // The default is a float, and 0.6f widened to double is about 0.60000002, so a comparison
        // with plain 0.6 would fail.
        EXPECT_EQ(model.lowresRetinaScale(), c.restored ? 0.5 : double(0.6f));
        // The defaults are written back at once.
        EXPECT_NEAR(RVUserDefaults::standard().value(kRVCorDebugStoreKey).toMap().value("kRVCorDebugVersion").toDouble(),
                    c.restored ? c.stored.toMap().value("kRVCorDebugVersion").toDouble() : double(1.3f), 1e-6);
    }
}

TEST_F(DebugRecord, ResetLeavesTheUnsavedFlagsAndAnUnchangedValueNotifiesNobody)
{
    RVCorDebugModel model;
    model.setShowFPS(true);
    model.setFastRAWOpeningEnabled(true);
    model.setMaxSideLength(900);
    model.resetToDefault();
    EXPECT_TRUE(model.showFPS());
    EXPECT_TRUE(model.fastRAWOpeningEnabled());
    EXPECT_EQ(model.maxSideLength(), 1700);

    // Added only after the reset, so the changes above are not counted.
    Listener listener;
    model.addListener(&listener);
    model.setMaxSideLength(1700);
    EXPECT_EQ(listener.sides, 0);
    model.setMaxSideLength(std::nan(""));
    model.setMaxSideLength(std::nan(""));
    EXPECT_EQ(listener.sides, 2) << "NaN never equals the stored value";
}

TEST_F(DebugRecord, AFieldWithoutANumberGivesNoValue)
{
    // Spaces around a number are ignored. "nan" and "inf" can be parsed as floating-point values,
    // yet they give no value here, just like empty text.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"12", 12.0}, {" 0.5 ", double(0.5f)}, {"", std::nullopt}, {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(RVCorDebugWindowController::numberFromField(QString::fromLatin1(text)), value) << text;
}

class DevelopSettings : public testing::Test {
protected:
    DevelopSettings() { RVDevelopSettingsManager::sharedInstance().setJsonContent({}); }
    // Replaces the shared manager with a new one, so settings held during a test do not reach the
    // next.
    ~DevelopSettings() override { RVDevelopSettingsManager::sharedInstance() = RVDevelopSettingsManager(); }
    // Makes the folder if needed. Opening with WriteOnly cuts off the old content, so a second
    // write replaces the first.
    void write(const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(RVDevelopSettingsManager::settingsPath()).path());
        QFile file(RVDevelopSettingsManager::settingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    rvtest::ScopedHome home;
};

TEST_F(DevelopSettings, OnlyAnObjectWithATrueShowDebugWindowOpensTheWindow)
{
    // A number counts as a flag here: 0 is false and 2 is true. An array and unreadable text leave
    // the window closed.
    const std::pair<const char*, bool> cases[] = {
        {"[1]", false}, {"garbage", false}, {"{}", false}, {"{\"ShowDebugWindow\": false}", false},
        {"{\"ShowDebugWindow\": 0}", false}, {"{\"ShowDebugWindow\": true}", true}, {"{\"ShowDebugWindow\": 2}", true}};
    for (const auto& [content, shown] : cases) {
        // A new manager for each case, since one that has read its settings would not look at the
        // next file.
        RVDevelopSettingsManager manager;
        write(content);
        EXPECT_EQ(manager.showDebugWindow(), shown) << content;
    }
}

TEST_F(DevelopSettings, AFileWrittenLaterIsSeenUntilOneIsRead)
{
    RVDevelopSettingsManager manager;
    EXPECT_FALSE(manager.showDebugWindow());
    // The failed look above is not remembered, so the same manager finds the file now.
    write("{\"ShowDebugWindow\": true}");
    EXPECT_TRUE(manager.showDebugWindow());
    write("{}");
    EXPECT_TRUE(manager.showDebugWindow()) << "once held, the settings are kept";
}

} // namespace
