// The scripted processor answers as scripted; the document and canvas tests rely on it.
#include "RVCoreFakes.h"

using namespace rvtest;

TEST(ScriptedImageProcessor, AnswersAsScripted)
{
    struct Case {
        ScriptedAnswer answer;
        int atOnce;          // completions run inside the call
        bool picture;        // the first answer carries a picture
        bool invalidAfter;
    } cases[] = {
        {ScriptedAnswer::Immediately, 1, true, false},
        {ScriptedAnswer::Failure, 1, false, false},
        {ScriptedAnswer::AfterInvalidation, 1, false, true},
        {ScriptedAnswer::Never, 0, false, false},
        {ScriptedAnswer::Later, 0, true, false},
    };
    for (const auto& c : cases) {
        // A fresh processor for each case, because one case leaves it invalid.
        auto p = std::make_shared<ScriptedImageProcessor>();
        p->setAnswer(c.answer);
        std::vector<RVRenderResult> results;
        p->processImageRect(QRectF(0, 0, 400, 300), QSizeF(40, 30), true, [&](const RVRenderResult& r) { results.push_back(r); });
        // Counted before answerPending, which separates answers given inside the call from those
        // held back.
        EXPECT_EQ(int(results.size()), c.atOnce);
        p->answerPending();
        if (c.answer == ScriptedAnswer::Never) {
            EXPECT_TRUE(results.empty());
            continue;
        }
        // Exactly one answer in total: releasing the pending ones must not repeat an answer
        // already given.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(bool(results[0].image), c.picture);
        EXPECT_EQ(p->isInvalid(), c.invalidAfter);
    }
}

TEST(ScriptedImageProcessor, PendingAnswersAfterInvalidationAreCancelled)
{
    ScriptedImageProcessor p;
    p.setAnswer(ScriptedAnswer::Later);
    int loads = 0;
    // Starts as true, so false below can only come from the completion.
    bool loaded = true;
    p.loadImageFromURLs({}, false, [&](bool ok, RVImagePtr, QString) { ++loads; loaded = ok; });
    RVRenderResult render;
    p.processLowResWithCompletionHandler([&](const RVRenderResult& r) { render = r; });
    // The load and the low-resolution render both wait.
    EXPECT_EQ(p.pendingCount(), 2);
    // Invalidating drops neither completion. Both still run once when released, the load as failed
    // and the render as cancelled, so a caller waiting for an answer gets one.
    p.makeInvalid();
    p.answerPending();
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(render.cancelled());
    EXPECT_EQ(p.pendingCount(), 0);
}
