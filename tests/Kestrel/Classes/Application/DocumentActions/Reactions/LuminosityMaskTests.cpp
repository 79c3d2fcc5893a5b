/*
 * Checks how a mask is made from a layer's luminosity: which layers are switched off for the
 * rendering, how the mask reaches the layer as one history step, and when the progress sheet ends.
 * create() asks the document's processor for a copy, switches layers off on that copy and takes
 * the mask from it. The tests make the copy or the mask answer at once, late or with a failure,
 * and watch the mock layers and the history.
 */
#include "ReactionFixture.h"

#include "Application/DocumentActions/Reactions/RVDocumentLuminosityMask.h"

namespace {

using namespace rvtest;
using testing::_;
using testing::Return;

// The tree of every case: base, group, after at the top level; the group's sublayers top row
// first: above, target, below.
class LuminosityTree : public ReactionTest {
protected:
    LuminosityTree()
    {
        // The group lists its top row first, while the top-level list runs from the base upwards.
        // A layer that comes later in the rendering therefore has a lower index inside the group
        // but a higher one outside it.
        ON_CALL(*group, subLayers()).WillByDefault(Return(RVLayerList{above, inGroup, below}));
        // The link upwards is set as well, so that a sublayer's group can be found from the
        // sublayer.
        for (const auto& sub : {above, inGroup, below})
            ON_CALL(*sub, superlayer()).WillByDefault(Return(group.get()));
        processor->setLayers({base, group, after});
        processor->setHistory(history);
    }
    void expectDisabled(const QList<std::shared_ptr<Layer>>& disabled)
    {
        // Layers that must stay on get an explicit count of zero, because a NiceMock would
        // otherwise let a wrong switch-off pass in silence.
        for (const auto& l : {base, group, after, above, inGroup, below})
            EXPECT_CALL(*l, setEnabled(false)).Times(disabled.contains(l) ? 1 : 0);
    }

    std::shared_ptr<Layer> base = makeLayer(), group = makeLayer(), after = makeLayer();
    std::shared_ptr<Layer> above = makeLayer(), inGroup = makeLayer(), below = makeLayer();
    std::shared_ptr<testing::NiceMock<MockHistoryManager>> history = std::make_shared<testing::NiceMock<MockHistoryManager>>();
};

// The scripted copy shares its layers with the document's processor, so the layers the copy
// switches off can be watched on them.
TEST_F(LuminosityTree, ALayerInAGroupRendersWithoutTheGroupsLaterSublayersAndTheLaterTopLevelLayers)
{
    // base and below come before the target, and the group contains it, so these three stay on.
    expectDisabled({after, above});
    RVDocumentLuminosityMask::create(*document, inGroup);
}

TEST_F(LuminosityTree, ATopLevelLayerRendersWithoutTheLayersAfterIt)
{
    // The sublayers are part of the group's own picture, so none of them is switched off when the
    // group is the target.
    expectDisabled({after});
    RVDocumentLuminosityMask::create(*document, group);
}

TEST_F(LuminosityTree, TheMaskBecomesOneNamedStepAndTheSheetEnds)
{
    // Holds the copy back, so the sheet can be seen while the work is still pending.
    processor->setAnswer(ScriptedAnswer::Later);
    RVMaskBufferPtr applied;
    {
        // The mask has to be applied between the beginning and the end of the continuous change,
        // or it would fall outside the named step.
        testing::InSequence order;
        EXPECT_CALL(*history, registerHistoryWithActionName(QString("Luminosity Mask: Created")));
        EXPECT_CALL(*history, beginContinuousChange());
        EXPECT_CALL(*inGroup, applyMask(_, _)).WillOnce([&](RVMaskBufferPtr mask, std::function<void()> done) {
            applied = mask;
            // The change may end only after this callback, since applying a mask can finish later
            // than the call itself.
            done();
        });
        EXPECT_CALL(*history, endContinuousChange());
    }
    RVDocumentLuminosityMask::create(*document, inGroup);
    EXPECT_TRUE(progressShowing());
    processor->answerPending();   // the copy; the scripted copy answers its mask at once
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->width(), 400);
    EXPECT_FALSE(progressShowing());
}

TEST_F(LuminosityTree, AFailedCopyOrMaskKeepsTheLayersMaskAndStillEndsTheSheet)
{
    // Zero calls for both failures below: the layer keeps its mask and no empty step is left in
    // the history.
    EXPECT_CALL(*inGroup, applyMask(_, _)).Times(0);
    EXPECT_CALL(*history, registerHistoryWithActionName(_)).Times(0);

    processor->setAnswer(ScriptedAnswer::Failure);   // no copy
    RVDocumentLuminosityMask::create(*document, inGroup);
    EXPECT_FALSE(progressShowing());

    // A second processor is needed here, because the document's own must deliver a copy while the
    // mask made from that copy fails.
    auto copy = std::make_shared<ScriptedImageProcessor>();
    copy->setLayers(processor->layers());
    copy->setAnswer(ScriptedAnswer::Failure);   // a copy, but no mask
    EXPECT_CALL(*processor, obtainCopyAndDisableShowMask(true, _)).WillOnce([copy](bool, RVProcessorCompletion done) {
        done(copy);
    });
    RVDocumentLuminosityMask::create(*document, inGroup);
    EXPECT_FALSE(progressShowing());
}

TEST_F(LuminosityTree, NothingHappensWithoutALayerInTheTreeOrWithoutAWindow)
{
    EXPECT_CALL(*processor, obtainCopyAndDisableShowMask(_, _)).Times(0);
    RVDocumentLuminosityMask::create(*document, nullptr);
    // A fresh layer is neither at the top level nor in the group, so there is no telling which
    // layers come after it.
    RVDocumentLuminosityMask::create(*document, makeLayer());
    document->appState()->setCurrentWindow(nullptr);
    RVDocumentLuminosityMask::create(*document, inGroup);
    EXPECT_FALSE(RVProgress::isProgressActive(&window));
}

} // namespace
