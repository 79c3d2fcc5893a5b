// Erase mode on the canvas: the lasso's closing and cancelling rules, and the preparation of the
// working copy ending once whether the engine answers, fails or stays silent.
#include "Controllers/RVPreviewViewController/RVEraseConfigurator.h"
#include "Views/RVPolygonView/RVPolygonView.h"

#include "Application/Document/Model/RVCorDocument.h"
#include "Service/Services/RVAppStateService.h"

#include "RVCoreMocks.h"

#include "RVFoundation/RVScheduler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Keeps the closed paths in order, so the list's size tells whether a lasso was handed over and
// its entries tell which corners went with it.
struct Paths : RVPolygonViewDelegate {
    QList<QPolygonF> closed;
    void polygonViewPoligonPath(RVPolygonView*, const QPolygonF& path) override { closed << path; }
};

} // namespace

TEST(RVPolygonView, ClicksCloseOnTheFirstCornerOrADoubleClickAndAKeyDropsTheLasso)
{
    Paths delegate;
    RVPolygonView view(&delegate);
    view.resize(400, 300);

    // The second argument is the click count. The second click is 4 and 3 points off the first
    // corner, near enough to close the lasso, and it is not added as a corner itself.
    view.mouseDownAt({100, 100}, 1);
    view.mouseDownAt({104, 103}, 1);   // in the first corner's square
    ASSERT_EQ(delegate.closed.size(), 1);
    EXPECT_EQ(delegate.closed[0], QPolygonF({{100, 100}})) << "the first corner alone";
    EXPECT_TRUE(view.path().isEmpty());

    view.mouseDownAt({10, 10}, 1);
    view.mouseDownAt({200, 10}, 1);
    // Only the moving end of the path snaps; no corner is placed by a move. (14, 12) is drawn to
    // (10, 10), and moving away again ends the highlight without closing anything.
    view.mouseMovedTo({14, 12});
    EXPECT_TRUE(view.isHighlightedFirstPoint());
    EXPECT_EQ(view.path().last(), QPointF(10, 10)) << "the moving end snaps to the first corner";
    view.mouseMovedTo({200, 200});
    EXPECT_FALSE(view.isHighlightedFirstPoint());
    view.mouseDownAt({200, 200}, 1);   // a double click: its first press adds the corner
    // The second press closes the lasso and adds nothing, so (200, 200) appears once in the path
    // although it was pressed twice.
    view.mouseDownAt({200, 200}, 2);
    ASSERT_EQ(delegate.closed.size(), 2);
    EXPECT_EQ(delegate.closed[1], QPolygonF({{10, 10}, {200, 10}, {200, 200}}));

    view.mouseDownAt({50, 50}, 1);
    view.mouseDownAt({150, 50}, 1);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The event goes straight to the view, so the test needs neither a shown window nor keyboard
    // focus. QWidget's own key handler ignores a key press, so an event that is still accepted
    // afterwards was consumed by the view.
    QCoreApplication::sendEvent(&view, &key);
    EXPECT_TRUE(key.isAccepted()) << "the key does nothing else";
    EXPECT_TRUE(view.path().isEmpty());
    EXPECT_EQ(delegate.closed.size(), 2) << "a dropped lasso is handed to no one";
}

class EraseConfigurator : public testing::Test {
protected:
    EraseConfigurator()
    {
        // The scheduler is shared by the whole process. With the manual clock the timeout can pass
        // only when a test advances the time, and the destructor has to give the real clock back
        // for later tests.
        RVScheduler::main().setManualClock(true);
        document->setImageProcessor(processor);
        ON_CALL(*processor, isLoaded()).WillByDefault(testing::Return(true));
    }
    ~EraseConfigurator() override
    {
        // Message boxes left by a test would be counted by alerts() in the next one.
        // topLevelWidgets returns a list of its own, so deleting a box does not disturb the loop.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    // Counts the message boxes on screen; one that exists but is hidden does not count.
    int alerts() const
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<QMessageBox*>(w) && w->isVisible() ? 1 : 0;
        return n;
    }
    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<testing::NiceMock<rvtest::MockImageProcessor>> processor =
        std::make_shared<testing::NiceMock<rvtest::MockImageProcessor>>();
};

TEST_F(EraseConfigurator, AFailedOrSilentEngineEndsThePreparationOnceAndSaysSo)
{
    struct Case {
        const char* name;
        bool silent;
    };
    for (const Case c : {Case{"failure", false}, Case{"silence", true}}) {
        RVProcessorCompletion engineAnswer;
        // The mock stores the completion instead of calling it, which leaves the preparation
        // pending until the test answers or lets the time run out. That is why the count is still
        // 0 right after configure.
        EXPECT_CALL(*processor, obtainProcessorWithRasterizedImage(testing::_))
            .WillOnce([&](RVProcessorCompletion completion) { engineAnswer = std::move(completion); });
        EXPECT_CALL(*processor, setShowColdPixels(false)).Times(testing::AtLeast(1));
        int completions = 0;
        RVEraseConfigurator configurator(document, {});
        configurator.configure([&](std::shared_ptr<RVCloneAndStampProcessorProtocol>) { ++completions; });
        EXPECT_EQ(completions, 0) << c.name;
        if (c.silent)
            RVScheduler::main().advance(RVEraseConfigurator::kTimeoutSeconds + 1);
        else
            engineAnswer(nullptr);
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(alerts(), 1) << c.name;
        // The timeout has already ended this preparation, so the answer must neither complete it a
        // second time nor raise a second alert.
        if (c.silent)
            engineAnswer(nullptr);   // a late answer
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(alerts(), 1) << c.name;
        EXPECT_FALSE(document->appState()->workingProcessor()) << c.name;
        // The next round expects exactly one alert again, so this round's box has to go first.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(w))
                delete w;
        // Both rounds share the mock. Clearing here checks this round's expectations and drops the
        // action that refers to its local engineAnswer, while the isLoaded default set with
        // ON_CALL stays in force.
        testing::Mock::VerifyAndClearExpectations(processor.get());
    }
}

TEST_F(EraseConfigurator, ADroppedPreparationLetsGoOnceAndALateCopyIsNotUsed)
{
    RVProcessorCompletion engineAnswer;
    EXPECT_CALL(*processor, obtainProcessorWithRasterizedImage(testing::_))
        .WillOnce([&](RVProcessorCompletion completion) { engineAnswer = std::move(completion); });
    int completions = 0;
    {
        // The inner block destroys the configurator while the engine still owes its answer. Its
        // end has to run the completion, or whoever waits for the preparation would wait forever.
        RVEraseConfigurator configurator(document, {});
        configurator.configure([&](std::shared_ptr<RVCloneAndStampProcessorProtocol>) { ++completions; });
    }
    EXPECT_EQ(completions, 1);
    // This answer carries a usable processor, unlike the null ones above, and arrives when the
    // configurator is gone: it must not become the document's working processor. Advancing past
    // the timeout then shows that the dropped preparation raises no alert either.
    engineAnswer(std::make_shared<testing::NiceMock<rvtest::MockImageProcessor>>());
    RVScheduler::main().advance(RVEraseConfigurator::kTimeoutSeconds + 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(document->appState()->workingProcessor());
    EXPECT_EQ(alerts(), 0);
}
