/*
 * Covers the table that turns a key command and the current mode into calls on a target. The
 * target writes each call down as text, in order, so a test compares plain strings. The large
 * table runs five keys in each listed mode with hand as the navigation mode. The two tests after
 * it vary the navigation mode and the layer's state, to show when leaving a mode falls back to
 * hand.
 */
#include "Application/DocumentActions/RVDocumentKeyCommands.h"
#include "Service/Protocols/RVModes.h"

#include <QKeyEvent>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Writes down what the key table asked for.
class RecordingTarget : public RVKeyCommandTarget {
public:
    std::uint64_t mode = RVModeHand;
    std::uint64_t navigation = RVModeHand;
    bool initialLayerActive = false;
    bool canEdit = true;
    // Calls are appended in order and joined with ", " for comparison, so an expected "" means
    // that no call was made at all, and an extra call fails the row.
    QStringList calls;

    std::uint64_t currentMode() const override { return mode; }
    std::uint64_t navigationMode() const override { return navigation; }
    void reactionMark(std::int64_t mark) override { calls << QStringLiteral("mark %1").arg(mark); }
    void applyOrCancel(bool apply) override { calls << (apply ? "apply" : "cancel"); }
    void transitRevert() override { calls << "revert"; }
    // The transition is only recorded and mode stays as it was, so one target can be run again
    // from the same mode.
    void transitStartWithRelease(std::uint64_t to) override { calls << QStringLiteral("go %1").arg(to); }
    // The suffix shows the fromDocument flag in the text, so a row without it also checks that the
    // flag was false.
    void post(const QString& name, bool fromDocument) override { calls << name + (fromDocument ? " by document" : ""); }
    bool activeLayerIsInitialLayer() const override { return initialLayerActive; }
    bool canEditActiveLayer() const override { return canEdit; }
    void resetTunedFilter() override { calls << "reset filter"; }
    void resetLensOrTransform() override { calls << "reset lens"; }
};

struct Row {
    std::uint64_t mode;
    // Expected calls for Enter, Esc, Backspace, Done and Reset; "" is nothing.
    const char* enter;
    const char* esc;
    const char* backspace;
    const char* done;
    const char* reset;
};

const char* kMask = "kRVResetToInitialMaskNotification";

class KeyTable : public testing::TestWithParam<Row> {};

TEST_P(KeyTable, EachKeyDoesWhatItsModeSays)
{
    const Row& row = GetParam();
    // The pairs tie each key to its column. In the crop row, for example, Enter and Esc expect
    // "apply", Reset expects the crop notification, and the other two expect nothing.
    const std::pair<RVKeyCommand, const char*> keys[] = {{RVKeyCommand::Enter, row.enter},
                                                         {RVKeyCommand::Esc, row.esc},
                                                         {RVKeyCommand::Backspace, row.backspace},
                                                         {RVKeyCommand::Done, row.done},
                                                         {RVKeyCommand::Reset, row.reset}};
    for (const auto& [key, expected] : keys) {
        // A new target for each key keeps one key's calls out of the next comparison.
        RecordingTarget target;
        target.mode = row.mode;
        // RVModeHand is 2, so "go 2" in the rows means going back to this navigation mode.
        target.navigation = RVModeHand;
        RVDocumentKeyCommands::run(key, target);
        EXPECT_EQ(target.calls.join(", "), QString::fromUtf8(expected))
            << "mode " << row.mode << " key " << int(key);
    }
}

// The mode number becomes the test's name, and names in a suite must be unique, so a mode can have
// only one row here.
INSTANTIATE_TEST_SUITE_P(
    , KeyTable,
    testing::Values(Row{RVModeBrush, "mark 179", "mark 179", kMask, "mark 179", kMask},
                    Row{RVModeClone, "apply", "apply", "", "", ""},
                    Row{RVModeTransform, "apply", "apply", "", "", ""},
                    Row{RVModeCrop, "apply", "apply", "", "", "kRVCropResetNotification"},
                    Row{RVModeGradient, "revert", "revert", kMask, "apply", kMask},
                    Row{RVModeRadial, "revert", "revert", kMask, "apply", kMask},
                    Row{RVModeHDRMerge, "kRVCreateHDRNotification by document", "mark 109", "", "", ""},
                    Row{RVModeDodgeBurn, "go 2", "go 2", "reset filter", "go 2", "reset filter"},
                    Row{RVModeBiColor, "go 2", "go 2", "reset filter", "go 2", "reset filter"},
                    Row{RVModeFilterLensCorrection, "revert", "revert", "reset lens", "revert", "reset lens"},
                    Row{RVModeFilterTransform, "revert", "revert", "reset lens", "revert", "reset lens"},
                    Row{RVModeVingette, "apply", "go 2", "", "", ""},
                    Row{RVModePipette, "apply", "go 2", "", "", ""},
                    Row{RVModeHand, "apply", "", "", "", ""},
                    Row{RVModeLoad, "apply", "", "", "", ""}),
    [](const auto& info) { return std::to_string(info.param.mode); });

TEST(KeyTableNavigation, LeavingATuningModeNeverEntersAMaskToolOnTheBaseLayer)
{
    RecordingTarget target;
    target.mode = RVModeDodgeBurn;
    target.navigation = RVModeBrush;
    // With the base layer active, the brush navigation mode is passed over for hand, giving "go
    // 2". Once another layer is active, the same key goes to the brush, giving "go 1".
    target.initialLayerActive = true;
    RVDocumentKeyCommands::run(RVKeyCommand::Enter, target);
    target.initialLayerActive = false;
    RVDocumentKeyCommands::run(RVKeyCommand::Enter, target);
    EXPECT_EQ(target.calls, (QStringList{"go 2", "go 1"}));
}

TEST(KeyTableNavigation, EscFromAFilterModeGoesToHandWhenTheLayerCannotBeEdited)
{
    RecordingTarget target;
    target.mode = RVModeSunLightRays;
    target.navigation = RVModeRadial;
    // A layer that cannot be edited sends Esc to hand, "go 2". When it can be edited, Esc returns
    // to the radial navigation mode, "go 10".
    target.canEdit = false;
    RVDocumentKeyCommands::run(RVKeyCommand::Esc, target);
    target.canEdit = true;
    RVDocumentKeyCommands::run(RVKeyCommand::Esc, target);
    EXPECT_EQ(target.calls, (QStringList{"go 2", "go 10"}));
}

} // namespace
