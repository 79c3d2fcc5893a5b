// The filter model's actions on engine filters: duplicate, remove, reset and enable.
#include "PanelTestSupport.h"

#include "Models/RVFilterModel.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "RVCore/RVDodgeBurnDispatchGroup.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"

namespace {

// Tests put this counter on the stack and register its raw address, so it must be removed from the
// model before it goes out of scope, because the fixture's model lives longer.
struct Changes : RVAbstractModelObservingProtocol {
    void handleChangesWith(RVAbstractModel*) override { ++count; }
    int count = 0;
};

class FilterModelTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        model.setMainModel(document);
    }
    void TearDown() override
    {
        // The model is a member and outlives this method, so it is given no filter before the base
        // fixture is torn down.
        model.setLayer(nullptr);
        PanelTest::TearDown();
    }
    // Looks in the filter's first effect alone, so the filter must have at least one effect. The
    // result may be null, which is why the duplicate test asserts on it before writing a value.
    static RVEffectParameterPtr exposureOf(const RVLayerPtr& filter)
    {
        return filter->effects().first()->parameterWithIdentifier(QStringLiteral("Exposure"));
    }
    RVFilterModel model;
};

TEST_F(FilterModelTest, TheSameLayerAgainSendsNoChangeNotice)
{
    const RVLayerPtr filter = addFilter();
    Changes changes;
    model.addListener(&changes);
    model.setLayer(filter);
    model.setLayer(filter);
    EXPECT_EQ(changes.count, 1);
    model.removeListener(&changes);
}

TEST_F(FilterModelTest, ADuplicateFollowsItsSourceAsOneNamedStepWithTheSourcesValues)
{
    const RVLayerPtr first = addFilter();
    const RVLayerPtr second = addFilter(QStringLiteral("ContrastAdjustmentLayer"));
    ASSERT_NE(exposureOf(first), nullptr);
    exposureOf(first)->setValue(0.75);
    const auto history = document->historyManager();
    // Read after both filters and the new exposure are in place, so the later difference of one
    // comes from the duplication alone.
    const int64_t levels = history->levelsOfHistory();
    model.setLayer(first);
    model.duplicateFilter();
    const RVLayerList filters = activeLayer()->subLayers();
    // The copy has to land directly behind its source: duplicating the first of [first, second]
    // gives [first, copy, second], not a copy at the end. The size is asserted first because the
    // list is indexed below.
    ASSERT_EQ(filters.size(), 3);
    EXPECT_EQ(filters[0], first);
    EXPECT_EQ(filters[1]->identifier(), first->identifier());
    EXPECT_EQ(filters[2], second);
    EXPECT_DOUBLE_EQ(exposureOf(filters[1])->value(), 0.75);
    EXPECT_EQ(history->levelsOfHistory(), levels + 1);
    EXPECT_EQ(history->actionNameOfLevel(history->currentLevelOfHistory()), first->name() + QStringLiteral(": Duplicated"));
}

TEST_F(FilterModelTest, RemovingTheFilterWhoseMaskIsEditedClearsTheEditedLayer)
{
    const RVLayerPtr painted = addFilter();
    const RVLayerPtr other = addFilter();
    processor()->setEditedLayer(painted);

    model.setLayer(other);
    model.removeFilter();
    EXPECT_EQ(processor()->editedLayer(), painted) << "another filter's removal keeps the edited layer";

    model.setLayer(painted);
    model.removeFilter();
    // The mode change runs through the scheduler, so its clock is moved on before the current mode
    // is compared with the target mode.
    RVScheduler::main().advance(2);
    EXPECT_EQ(processor()->editedLayer(), nullptr);
    EXPECT_EQ(document->appState()->toMode(), std::uint64_t(RVModeHand));
    EXPECT_EQ(document->appState()->currentMode(), std::uint64_t(RVModeHand)) << "the transition holds nothing back";
    EXPECT_TRUE(activeLayer()->subLayers().isEmpty());
}

// The values go back to their defaults at once; it is the processor's notify flag that stays off
// until the dodge and burn group empties or the wait limit passes.
TEST_F(FilterModelTest, AResetWaitsForDodgeAndBurnWorkAndNotifiesAgainEvenWhenItNeverEnds)
{
    const RVLayerPtr filter = addFilter();
    exposureOf(filter)->setValue(1.0);
    model.setLayer(filter);

    // Work that finishes: notifications come back when it does.
    RVDodgeBurnDispatchGroup::shared().enter();
    // The group was entered just before, so the reset finds work outstanding and has to wait.
    model.resetFilter();
    EXPECT_DOUBLE_EQ(exposureOf(filter)->value(), exposureOf(filter)->defaultValue());
    RVScheduler::main().advance(1);
    EXPECT_FALSE(processor()->notify());
    RVDodgeBurnDispatchGroup::shared().leave();
    RVScheduler::main().runUntilIdle();
    EXPECT_TRUE(processor()->notify());

    // Work that never answers: notifications come back after the wait limit, once.
    exposureOf(filter)->setValue(1.0);
    RVDodgeBurnDispatchGroup::shared().enter();
    model.resetFilter();
    // Stops half a unit short of the limit; the next advance of 1 ends half a unit beyond it, so
    // the two checks bracket the limit.
    RVScheduler::main().advance(RVFilterModel::kResetWaitLimit - 0.5);
    EXPECT_FALSE(processor()->notify());
    RVScheduler::main().advance(1);
    EXPECT_TRUE(processor()->notify());
    // Switched off by hand so that a second restore would show: if the late leave() still
    // triggered one, the flag would turn true again.
    processor()->setNotify(false);
    // Also balances the enter() above, since the group is shared and would otherwise stay occupied
    // after this test.
    RVDodgeBurnDispatchGroup::shared().leave();
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(processor()->notify()) << "the late answer must not switch notifications again";
    processor()->setNotify(true);
}

TEST_F(FilterModelTest, SwitchEnableTurnsTheEngineFilterOffAndOn)
{
    const RVLayerPtr filter = addFilter();
    model.setLayer(filter);
    model.switchEnable();
    EXPECT_FALSE(filter->isEnabled());
    model.switchEnable();
    EXPECT_TRUE(filter->isEnabled());
}

} // namespace
