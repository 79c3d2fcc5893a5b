// The retouching tools' settings and bars: erase (its steps, Option, the erase and its closing,
// engine failures and silence) and clone and stamp (steps, notifications, the bar's values and
// its closing).
#include "Application/UserStories/Option/Controllers/RVCloneModeViewController.h"
#include "Application/UserStories/Option/Controllers/RVEraseModeOptionSegment.h"
#include "Application/UserStories/Option/Controllers/RVOptionBarKit.h"
#include "Application/UserStories/Option/Controllers/RVOptionControllersFactory.h"
#include "Application/UserStories/Preview/Controllers/Tools/RVCanvasToolRegistry.h"
#include "Application/UserStories/Option/Controllers/RVSliderPopoverRow.h"

#include "Application/Document/Model/RVCorDocument.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVEraseSettings.h"
#include "Service/Settings/RVToolSettings.h"

#include "CoreTestSupport.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/RVEraseWorkingCopy.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Counts the posts of one notification by one sender while the action runs. The observer writes to
// a local counter, so its registration is a local too and ends with the call.
int countPosts(const QString& name, const void* sender, const std::function<void()>& action)
{
    int posts = 0;
    auto registration = RVNotificationCenter::defaultCenter().observe(name, sender, [&](const RVNotification&) { ++posts; });
    action();
    return posts;
}

// Finds the erase alert among the top-level widgets by its object name, as the bar gives no access
// to it. A hidden box or one with another name doesn't count, and null means that no alert is
// open.
QMessageBox* openAlert()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->objectName() == QStringLiteral("eraseErrorAlert") && box->isVisible())
            return box;
    return nullptr;
}

void closeAlerts()
{
    while (QMessageBox* box = openAlert()) {
        // Deletion on close is switched off so that the delete below is the only one. The box is
        // then gone at once, and the loop's next search can't find it again.
        box->setAttribute(Qt::WA_DeleteOnClose, false);
        box->close();
        delete box;
    }
}

} // namespace

TEST(EraseSettings, StepsAndSizesKeepTheRadiusWithinItsRange)
{
    struct Case {
        double radius;
        int step;
        double expected;
    };
    // One step is 6, and the result is held within 10 to 100: 98 + 6 = 104 becomes 100, and 12 - 6
    // = 6 becomes 10.
    for (const Case c : {Case{10, 1, 16}, Case{16, 1, 22}, Case{22, 1, 28}, Case{98, 1, 100}, Case{100, 1, 100}, Case{12, -1, 10}}) {
        RVEraseSettings settings(nullptr);
        settings.setBrushRadius(c.radius);
        settings.changeEraseBrushRadiusWithStep(c.step);
        EXPECT_EQ(settings.brushRadius(), c.expected) << c.radius << " + " << c.step;
    }
    RVEraseSettings settings(nullptr);
    // The size is a diameter. It is halved first and then held within the radius range: 10 gives 5
    // and is raised to 10, 500 gives 250 and is lowered to 100, 90 gives 45. The last pair leaves
    // 45, which the check after the loop relies on.
    for (const auto& [size, radius] : {std::pair{10.0, 10.0}, std::pair{500.0, 100.0}, std::pair{90.0, 45.0}}) {
        settings.setSize(size);
        EXPECT_EQ(settings.brushRadius(), radius) << "size " << size;
    }
    EXPECT_EQ(countPosts(RVCursorDidChangeNotification, &settings, [&] { settings.setBrushRadius(45); }), 0)
        << "an unchanged radius posts nothing";
}

TEST(EraseSettings, OptionSwapsBrushAndBrushEraserOnlyWhileBrushing)
{
    RVEraseSettings settings(nullptr);
    // Qt turns the bit of a modifier key itself around: a key other than a modifier carries them as given.
    const QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::AltModifier), release(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    // Draw mode 1 is the brush, 2 the brush eraser and 3 the lasso. Option moves between 1 and 2
    // only, and its release goes back to 1.
    settings.showBrushMode();
    EXPECT_FALSE(settings.isEraseBrush());
    settings.flagsChanged(press);
    EXPECT_EQ(settings.drawMode(), 2);
    EXPECT_TRUE(settings.isEraseBrush());
    settings.flagsChanged(release);
    EXPECT_EQ(settings.drawMode(), 1);
    settings.showPoligonMode();
    settings.flagsChanged(press);
    EXPECT_EQ(settings.drawMode(), 3) << "the lasso ignores Option";
}

// A document whose erase working copy holds a marking layer, with the erase bar over it.
class EraseBar : public testing::Test {
protected:
    EraseBar()
    {
        // The clock is made manual before the bar exists, so neither a transition nor the erase
        // timeout can run by itself during a test.
        RVScheduler::main().setManualClock(true);
        document->setImageProcessor(documentProcessor);
        documentProcessor->setHistoryManager(document->historyManager());
        // The marking layer lives in the copy and not in the document's processor. The copy then
        // becomes the working processor before the bar is made, so the bar finds it in place.
        marking = RVEraseWorkingCopy::makeNewEraseLayer(copy);
        state()->setWorkingProcessor(copy);
        state()->forceTransit(RVModeErase);
        RVCanvasToolRegistry::registerStandardTools();
        bar.reset(static_cast<RVEraseModeOptionSegment*>(RVOptionControllersFactory().optionControllerForMode(RVModeErase, document)));
        bar->view();
    }
    ~EraseBar() override
    {
        // The bar goes first, while the document and both processors are still there. What it
        // leaves in the queue is run before the clock is given back.
        bar.reset();
        closeAlerts();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
    }
    std::shared_ptr<RVAppStateService> state() { return document->appStateService(); }
    // Marks the whole image: the mask has the 64 by 48 size of both processors and is filled with
    // 255.
    void mark() { marking->applyMask(vesk::makeMask(64, 48, 255), {}); }
    void waitForEngine()
    {
        // The engine's workers hand their answers to the main queue, which the manual clock holds.
        for (int i = 0; i < 5; ++i) {
            // One round may not be enough, since an answer run from the main queue can start new
            // work in the pool. Waiting and draining are therefore repeated in this order.
            QThreadPool::globalInstance()->waitForDone();
            RVScheduler::main().runUntilIdle();
        }
    }

    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<RVImageProcessor> documentProcessor = rvtest::makeLoadedProcessor(64, 48);
    std::shared_ptr<RVImageProcessor> copy = rvtest::makeLoadedProcessor(64, 48);
    RVLayerPtr marking;
    std::unique_ptr<RVEraseModeOptionSegment> bar;
};

TEST_F(EraseBar, TheBarStartsInBrushModeAndItsButtonsFollowTheDrawMode)
{
    RVEraseSettings& settings = state()->eraseSettings();
    EXPECT_EQ(settings.drawMode(), 1);
    EXPECT_TRUE(bar->brushButton()->pushed());
    bar->eraseBrushButtonClick();
    EXPECT_EQ(settings.drawMode(), 2);
    EXPECT_TRUE(bar->eraseButton()->pushed());
    EXPECT_FALSE(bar->brushButton()->pushed());
    bar->poligonButtonClick();
    EXPECT_TRUE(bar->poligonButton()->pushed());
    settings.setHandMode(true);
    EXPECT_FALSE(bar->poligonButton()->pushed()) << "hand mode pushes none";
    settings.setBrushRadius(35);
    EXPECT_EQ(bar->sizeValueButton()->text(), QStringLiteral("70"));
}

TEST_F(EraseBar, ApplyAddsTheResultAboveTheActiveLayerAndMakesItActive)
{
    // A second layer is put on top and the bottom one made active again. A result that was simply
    // added at the end would land above top, so the order proves that it goes directly above the
    // active layer.
    const RVLayerPtr top = documentProcessor->createLayerAtIndex(1);
    documentProcessor->setActiveLayer(documentProcessor->initialLayer());
    mark();
    bar->closeWithApply(true);
    waitForEngine();
    const RVLayerList layers = documentProcessor->layers();
    ASSERT_EQ(layers.size(), 3);
    EXPECT_EQ(layers[1]->name(), QStringLiteral("Erase: Apply"));
    EXPECT_TRUE(layers[1]->hasPixelContent());
    EXPECT_EQ(layers[2], top);
    EXPECT_EQ(documentProcessor->activeLayer(), layers[1]);
    // Leaving also puts the state back: the document's processor is the working one again, the
    // draw mode is 0 and the separate history is gone.
    EXPECT_EQ(state()->workingProcessor(), documentProcessor);
    EXPECT_EQ(state()->eraseSettings().drawMode(), 0);
    EXPECT_FALSE(document->alternateHistoryManager());
    EXPECT_FALSE(openAlert());
}

TEST_F(EraseBar, ApplyWithNothingMarkedAddsNoLayerButEndsTheMode)
{
    // mark() isn't called, so there is nothing to erase. This counts as a normal end of the mode
    // and not as a failure, unlike a result that can't be made.
    bar->closeWithApply(true);
    waitForEngine();
    EXPECT_EQ(documentProcessor->layers().size(), 1);
    EXPECT_EQ(state()->eraseSettings().drawMode(), 0);
    EXPECT_EQ(state()->workingProcessor(), documentProcessor);
}

TEST_F(EraseBar, AResultThatCannotBeMadeAddsNoLayerAndSaysSo)
{
    bar->setEraseEngine([](const RVImageProcessorPtr&, std::function<void(RVLayerPtr)> completion, auto) {
        RVScheduler::main().async([completion] { completion(nullptr); });
    });
    mark();
    bar->closeWithApply(true);
    waitForEngine();
    EXPECT_EQ(documentProcessor->layers().size(), 1);
    EXPECT_TRUE(openAlert());
    // The temporary history opened for the erase has to be closed after a failure too, or later
    // steps would go into it.
    EXPECT_FALSE(document->historyManager()->isInTemporaryHistoryMode());
    EXPECT_EQ(state()->workingProcessor(), copy) << "the mode stays for another try";
}

TEST_F(EraseBar, EngineErrorsAndSilenceEndTheEraseOnceAndAPlainEraseCancelsNoTransition)
{
    struct Case {
        const char* name;
        bool silent;
    };
    for (const Case c : {Case{"error", false}, Case{"silence", true}}) {
        std::function<void(RVLayerPtr)> late;
        bar->setEraseEngine([&](const RVImageProcessorPtr&, std::function<void(RVLayerPtr)> completion,
                                std::function<void(QString, QString)> error) {
            // The completion is kept but not called, so that it can be sent after the erase has
            // already ended. In the silent case nothing else answers either, and only the timeout
            // can end the erase.
            late = completion;
            if (!c.silent)
                RVScheduler::main().async([error] { error(QStringLiteral("Failed"), QStringLiteral("The engine failed.")); });
        });
        mark();
        bar->eraseButtonClick();
        RVScheduler::main().runUntilIdle();
        if (c.silent) {
            // The queue has been drained but no time has passed, so the erase is still waiting:
            // its temporary history is open and no alert is up.
            EXPECT_TRUE(document->historyManager()->isInTemporaryHistoryMode()) << c.name;
            EXPECT_FALSE(openAlert()) << c.name;
            RVScheduler::main().advance(RVEraseModeOptionSegment::kEraseTimeoutSeconds + 1);
        }
        EXPECT_TRUE(openAlert()) << c.name;
        EXPECT_FALSE(document->historyManager()->isInTemporaryHistoryMode()) << c.name;
        EXPECT_FALSE(document->historyManager()->isHistoryRegistrationDisabled()) << c.name;
        // A null result would normally bring up the alert. The erase has ended by now, so this
        // answer must change nothing.
        late(nullptr);   // a late answer is dropped
        RVScheduler::main().runUntilIdle();
        closeAlerts();
        EXPECT_FALSE(openAlert()) << c.name << ": the late answer says nothing more";
    }
    // Neither erase held a transition: the next one runs to its end.
    bar.reset();
    state()->forceTransit(RVModeErase);
    // A hold left behind by one of the erases would stop this transition, and the mode would not
    // reach RVModeHand.
    state()->transitStartWithRelease(RVModeHand);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state()->currentMode(), RVModeHand);
}

TEST(CloneAndStampSettings, StepsStayInRangeAndOnlyChangesPost)
{
    RVCloneAndStampSettings settings;
    EXPECT_EQ(settings.opacity(), 100);
    settings.changeCloneBrushRadiusWithStep(1);
    EXPECT_EQ(settings.brushRadius(), 56);
    // The step is 6 and the radius is held within 5 to 200, so a hundred steps either way end
    // exactly at a limit, where the min and max queries answer true.
    settings.changeCloneBrushRadiusWithStep(-100);
    EXPECT_EQ(settings.brushRadius(), 5);
    EXPECT_TRUE(settings.isCloneBrushRadiusMin());
    settings.changeCloneBrushRadiusWithStep(100);
    EXPECT_EQ(settings.brushRadius(), 200);
    EXPECT_TRUE(settings.isCloneBrushRadiusMax());
    settings.setSoftness(5);
    settings.changeCloneSoftnessWithStep(-1);
    EXPECT_EQ(settings.softness(), 0);
    settings.changeCloneSoftnessWithStep(-1);
    EXPECT_EQ(settings.softness(), 0);
    // The radius is 200 before this, so the corrected value 5 is a real change and posts. The next
    // call asks for the 5 already held and stays silent.
    EXPECT_EQ(countPosts(RVCloneAndStampSettings::kBrushRadiusDidChange, &settings, [&] { settings.setBrushRadius(3); }), 1)
        << "3 is raised to 5";
    EXPECT_EQ(countPosts(RVCloneAndStampSettings::kBrushRadiusDidChange, &settings, [&] { settings.setBrushRadius(5); }), 0);
    EXPECT_EQ(countPosts(RVCloneAndStampSettings::kEraseModeDidChange, &settings, [&] { settings.setEraseMode(false); }), 0);
    // apply() is a request and not a value, so each call posts, even twice in a row.
    EXPECT_EQ(countPosts(RVCloneAndStampSettings::kDidApply, &settings, [&] { settings.apply(); settings.apply(); }), 2);
}

TEST(CloneModeBar, TheButtonsShowTheValuesAndOnlyApplyAsksForALayer)
{
    RVCanvasToolRegistry::registerStandardTools();
    // No fixture holds the clock here, so the test has to drop the bar, drain the queue and switch
    // the clock back itself at its end.
    RVScheduler::main().setManualClock(true);
    auto document = RVCorDocument::newInstance();
    RVCloneAndStampSettings& settings = document->appState()->cloneAndStampSettings();
    std::unique_ptr<RVCloneModeViewController> bar(
        static_cast<RVCloneModeViewController*>(RVOptionControllersFactory().optionControllerForMode(RVModeClone, document)));
    ASSERT_TRUE(bar);
    bar->view();
    settings.setBrushRadius(35);
    settings.setOpacity(40.4);
    EXPECT_EQ(bar->diameterButton()->text(), QStringLiteral("70"));
    EXPECT_EQ(bar->opacityButton()->text(), QStringLiteral("40%"));
    EXPECT_EQ(bar->softnessButton()->text(), QStringLiteral("100%"));
    // From 35 the drag asks for a radius of 535 and stops at 200, shown as the diameter 400.
    bar->sizeFineTuneTextField()->dragBy(500);
    EXPECT_EQ(settings.brushRadius(), 200);
    EXPECT_EQ(bar->diameterButton()->text(), QStringLiteral("400"));
    // Both ways of closing go through closeWithApply(), and only true posts the request for a
    // layer.
    EXPECT_EQ(countPosts(RVCloneAndStampSettings::kDidApply, &settings, [&] { bar->closeWithApply(false); }), 0);
    EXPECT_EQ(countPosts(RVCloneAndStampSettings::kDidApply, &settings, [&] { bar->closeWithApply(true); }), 1);
    bar.reset();
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
}

// The bar's brush picture opens the brush panel, which in this mode works on the clone settings.
TEST(CloneModeBar, TheBrushPanelsPresetsAndSlidersDriveTheCloneSettings)
{
    RVCanvasToolRegistry::registerStandardTools();
    RVScheduler::main().setManualClock(true);
    auto document = RVCorDocument::newInstance();
    // The mode is set before the panel is opened, because it decides whether the panel works on
    // the clone or the brush settings.
    document->appState()->forceTransit(RVModeClone);
    RVCloneAndStampSettings& clone = document->appState()->cloneAndStampSettings();
    RVBrushSettings& brush = document->appState()->brushSettings();
    const double brushRadius = brush.brushRadius();
    std::unique_ptr<RVCloneModeViewController> bar(
        static_cast<RVCloneModeViewController*>(RVOptionControllersFactory().optionControllerForMode(RVModeClone, document)));
    ASSERT_TRUE(bar);
    bar->view();
    bar->brushButtonClicked();
    RVBrushControlController* panel = bar->brushControl();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->cloneAndStampMode());
    panel->buttonPushed(12);   // pictogram 1: diameter 75, softness 0, opacity 100
    // The preset's diameter 75 is halved to 37.5 and rounded up to 38, so the bar's title shows 76
    // and not 75.
    EXPECT_EQ(clone.brushRadius(), 38);
    EXPECT_EQ(clone.softness(), 0);
    EXPECT_EQ(bar->diameterButton()->text(), QStringLiteral("76"));
    EXPECT_EQ(bar->softnessButton()->text(), QStringLiteral("0%"));
    EXPECT_EQ(brush.brushRadius(), brushRadius) << "the mask brush keeps its size";
    clone.setBrushRadius(60);
    EXPECT_DOUBLE_EQ(panel->brushRadiusSlider()->value(), 120) << "the panel follows the clone settings";

    // Each exit of the pointer from the panel has the canvas set its cursor again.
    int cursors = 0;
    RVObserverRegistration cursor = RVNotificationCenter::defaultCenter().observe(
        RVCursorDidChangeNotification, nullptr, [&](const RVNotification&) { ++cursors; });
    QEvent leave(QEvent::Leave);
    // The event goes straight to the panel's window, with no real pointer involved. sendEvent()
    // delivers it before it returns, so the count can be checked at once.
    QCoreApplication::sendEvent(panel->contentView()->window(), &leave);
    EXPECT_EQ(cursors, 1);
    bar.reset();
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
}

TEST(RetouchBarRows, TheSizePopoversFollowTheirSettingsAndADragOnTheEraseCaptionClosesIt)
{
    RVCanvasToolRegistry::registerStandardTools();
    RVScheduler::main().setManualClock(true);
    auto document = RVCorDocument::newInstance();
    RVCloneAndStampSettings& clone = document->appState()->cloneAndStampSettings();
    RVEraseSettings& erase = document->appState()->eraseSettings();
    std::unique_ptr<RVCloneModeViewController> cloneBar(
        static_cast<RVCloneModeViewController*>(RVOptionControllersFactory().optionControllerForMode(RVModeClone, document)));
    std::unique_ptr<RVEraseModeOptionSegment> eraseBar(
        static_cast<RVEraseModeOptionSegment*>(RVOptionControllersFactory().optionControllerForMode(RVModeErase, document)));
    ASSERT_TRUE(cloneBar && eraseBar);
    cloneBar->view();
    eraseBar->view();

    // Clone and stamp: the popover works in diameters while the settings hold the radius.
    clone.setBrushRadius(35);
    cloneBar->diameterButton()->click();
    RVSingleSliderPopoverController* popover = cloneBar->sizeRow()->popover();
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->maxValue, 400);
    EXPECT_EQ(popover->initialValue, 70);
    // 155 is halved to 77.5 and rounded to 78, so the title reads 156: it follows the stored
    // radius and not the slider.
    popover->valueDidChangeBlock(155);
    EXPECT_EQ(clone.brushRadius(), 78);
    EXPECT_EQ(cloneBar->diameterButton()->text(), QStringLiteral("156"));
    clone.setBrushRadius(50);
    EXPECT_DOUBLE_EQ(popover->sliderView()->value(), 100) << "a change from elsewhere moves the open slider";
    popover->closePopover();
    // The row lets go of its popover only once the queued work has run, so the queue is drained
    // before the check.
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(cloneBar->sizeRow()->popover(), nullptr);

    // Erase: the popover works in the size itself, and dragging the caption closes it first.
    eraseBar->sizeValueButton()->click();
    popover = eraseBar->sizeRow()->popover();
    ASSERT_NE(popover, nullptr);
    // The initial value is compared with size() directly, and 120 goes in and comes out unchanged,
    // with none of the halving seen in the clone row.
    EXPECT_EQ(popover->initialValue, erase.size());
    popover->valueDidChangeBlock(120);
    EXPECT_EQ(erase.size(), 120);
    EXPECT_EQ(eraseBar->sizeValueButton()->text(), QStringLiteral("120"));
    // The drag counts in sizes: 10 takes 120 to 130. Unlike the dodge and burn labels, which rest
    // while a popover is open, this one closes the popover and still changes the value.
    eraseBar->sizeFineTuneTextField()->dragBy(10);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(eraseBar->sizeRow()->popover(), nullptr);
    EXPECT_EQ(erase.size(), 130);

    // Both bars are destroyed while the document is alive, and the queue is drained after them, so
    // nothing they scheduled is left for the next test.
    cloneBar.reset();
    eraseBar.reset();
    RVScheduler::main().runUntilIdle();
    RVScheduler::main().setManualClock(false);
}
