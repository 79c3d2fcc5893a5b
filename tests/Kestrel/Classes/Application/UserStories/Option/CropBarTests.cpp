// The crop bar over a mocked processor: ratios and the lock reach the canvas overlay, typed sizes
// are corrected and keep a locked ratio on the image, the angle stays within ±45°, the menu marks
// the current ratio, custom ratios are kept once, and leaving the tool ends its hold also when the
// canvas never shows the applied crop.
#include "Application/UserStories/Option/Controllers/RVCropModeViewController.h"
#include "Application/UserStories/Option/Controllers/RVOptionControllersFactory.h"
#include "Application/UserStories/Preview/Controllers/Tools/RVCanvasToolRegistry.h"

#include "Application/Document/Model/RVCorDocument.h"
#include "Service/Protocols/RVModes.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Settings/RVCropModeSettings.h"

#include "RVCoreMocks.h"

#include "RVFoundation/RVScheduler.h"
#include "RVServices/Views/RVAbstractButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numbers>

namespace {

using testing::_;
using testing::NiceMock;
using testing::Return;
using rvtest::MockImageProcessor;

// Puts a real document and app state on a mocked processor with a 3000 × 2000 image, enters the
// crop mode and opens the bar. The expected rectangles in the tests follow from that image size.
class CropBar : public testing::Test {
protected:
    CropBar()
    {
        // Time now moves only through advance(), so the apply timeout can be reached without
        // waiting.
        RVScheduler::main().setManualClock(true);
        // Gives the test a container folder of its own before the bar exists, so stored data such
        // as custom ratios starts empty.
        qputenv("RV_CONTAINER_ROOT", containerRoot.path().toUtf8());
        document->setImageProcessor(processor);
        ON_CALL(*processor, canvasSize()).WillByDefault(Return(QSizeF(3000, 2000)));
        ON_CALL(*processor, isLoaded()).WillByDefault(Return(true));
        // Hand is entered first because it is the mode that leaving crop goes back to; the tests
        // read it as the sign that the tool's hold has ended.
        state()->transitStartWithRelease(RVModeHand);
        RVScheduler::main().runUntilIdle();
        state()->transitStartWithRelease(RVModeCrop);
        RVScheduler::main().runUntilIdle();
        // Set before the bar is made, so the bar starts from the whole image and takes that as its
        // initial crop.
        settings().setCropDescription(RVTCropDescription::originalDescriptionForImageSize(QSizeF(3000, 2000)));
        bar = std::make_unique<RVCropModeViewController>();
        bar->setMainModel(document);
        bar->view();
        // Observed only after the view is built, so posts made during the setup do not count and
        // the tests can expect exact numbers.
        overlayPosts = RVNotificationCenter::defaultCenter().observe(
            kRVCropDescParamDidChangeNotification, &settings(), [this](const RVNotification&) { ++posts; });
    }
    ~CropBar() override
    {
        // The bar goes first, then the work it may have queued is run while the document and the
        // manual clock are still there. The clock and the environment are process-wide and are put
        // back last.
        bar.reset();
        RVScheduler::main().runUntilIdle();
        RVScheduler::main().setManualClock(false);
        qunsetenv("RV_CONTAINER_ROOT");
    }
    std::shared_ptr<RVAppStateService> state() { return document->appStateService(); }
    RVCropModeSettings& settings() { return state()->cropModeSettings(); }
    // Returns a copy, so it has to be called again after a change; an edit in place needs
    // editableCropDescription().
    RVTCropDescription crop() { return *settings().cropDescription(); }
    // setText() does not report the end of editing, so the bar's handler is called by hand.
    void type(QLineEdit* field, const QString& text, bool width)
    {
        field->setText(text);
        width ? bar->widthChanged() : bar->heightChanged();
    }

    QTemporaryDir containerRoot;
    std::shared_ptr<RVCorDocument> document = RVCorDocument::newInstance();
    std::shared_ptr<NiceMock<MockImageProcessor>> processor = std::make_shared<NiceMock<MockImageProcessor>>();
    std::unique_ptr<RVCropModeViewController> bar;
    RVObserverRegistration overlayPosts;
    int posts = 0;
};

TEST_F(CropBar, TheFactoryMakesItForTheCropMode)
{
    // The tools are registered before the factory is asked for a controller.
    RVCanvasToolRegistry::registerStandardTools();
    std::unique_ptr<RVViewController> made(RVOptionControllersFactory().optionControllerForMode(RVModeCrop, document));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->metaObject()->className(), "RVCropModeViewController");
}

TEST_F(CropBar, RatioAndLockChangesReachTheOverlay)
{
    // Tag 3 is the 3:2 entry. Choosing a fixed ratio also closes the lock, and both together make
    // a single post.
    bar->cropRatioMenuItemSelected(3);
    EXPECT_EQ(crop().aspectRatio(), RVAspectRatio3x2);
    EXPECT_TRUE(bar->lockButton()->pushed());
    EXPECT_EQ(bar->btnRatio()->text(), QStringLiteral("3:2"));
    EXPECT_EQ(posts, 1);

    bar->cropRatioMenuItemSelected(RVCropRatios::kFreeTag);
    EXPECT_FALSE(bar->lockButton()->pushed());
    EXPECT_EQ(posts, 2);

    // Locking without a ratio takes the crop's own size as the ratio, here 3000 × 2000, not
    // reduced to 3:2.
    bar->lockButton()->setPushed(true);
    bar->toggleLockButton();
    EXPECT_EQ(crop().aspectRatio(), QSizeF(3000, 2000));
    EXPECT_EQ(posts, 3);
}

TEST_F(CropBar, TypedSizesAreCorrectedToTheImage)
{
    bar->cropRatioMenuItemSelected(RVCropRatios::kFreeTag);
    struct Case {
        const char* text;
        const char* shown;
        double width;
    } cases[] = {{"120.7", "120", 120}, {"100000", "3000", 3000}, {"", "50", 50}, {"2999", "2999", 2999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        type(bar->widthTextField(), QString::fromUtf8(c.text), true);
        EXPECT_EQ(bar->widthTextField()->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(crop().cropRect().width(), c.width);
        // A wider crop has to move left rather than pass the image's right edge.
        EXPECT_LE(crop().cropRect().right(), 3000);
    }
    // A size that changes nothing must not make the overlay redraw.
    const int before = posts;
    type(bar->widthTextField(), QStringLiteral("2999"), true);   // the same width again
    EXPECT_EQ(posts, before);
}

// Return applies the field and leaves it for the bar; Tab applies it and goes to the other field.
TEST_F(CropBar, ReturnAndTabInTheSizeFieldsApplyAndMoveOn)
{
    bar->cropRatioMenuItemSelected(RVCropRatios::kFreeTag);
    QWidget* view = bar->view();
    view->show();
    view->activateWindow();
    // Without an active window there is no focus widget to compare with.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    // The cases build on each other, starting from 3000 × 2000: the width goes to 2000, then to
    // 3000 after the cut, the height to 1500, and the emptied height to 50. With the ratio free,
    // the other side keeps its last value.
    struct Case {
        QLineEdit* field;
        const char* typed;
        Qt::Key key;
        QWidget* focus;   // where the typing goes next
        QSizeF size;      // of the crop afterwards
    } cases[] = {
        {bar->widthTextField(), "2000", Qt::Key_Return, view, {2000, 2000}},
        {bar->widthTextField(), "100000", Qt::Key_Tab, bar->heightTextField(), {3000, 2000}},
        {bar->heightTextField(), "1500", Qt::Key_Tab, bar->widthTextField(), {3000, 1500}},
        {bar->heightTextField(), "", Qt::Key_Enter, view, {3000, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        c.field->setFocus();
        c.field->selectAll();
        // Clears the selected text, so the case with nothing typed really leaves an empty field.
        QTest::keyClick(c.field, Qt::Key_Backspace);
        QTest::keyClicks(c.field, QString::fromUtf8(c.typed));
        QTest::keyClick(c.field, c.key);
        EXPECT_EQ(QApplication::focusWidget(), c.focus);
        EXPECT_EQ(crop().cropRect().size(), c.size);
        EXPECT_EQ(bar->widthTextField()->text(), QString::number(c.size.width()));
    }
    // Other keys stay with the field.
    bar->widthTextField()->setFocus();
    QTest::keyClick(bar->widthTextField(), Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), bar->widthTextField());
}

TEST_F(CropBar, ATypedSizeKeepsALockedRatioOnTheImage)
{
    bar->cropRatioMenuItemSelected(3);
    RVTCropDescription* d = settings().editableCropDescription();
    // Lies against the right edge (2400 + 600 = 3000), so growing it has to shift it.
    d->setCropRect(QRectF(2400, 1400, 600, 400));
    type(bar->widthTextField(), QStringLiteral("1500"), true);
    // The height follows as 1500 / 1.5 = 1000. To end at 3000 and 2000 at the latest, the crop
    // starts at 3000 - 1500 = 1500 and 2000 - 1000 = 1000.
    EXPECT_EQ(crop().cropRect(), QRectF(1500, 1000, 1500, 1000));
    // The height of 2000 asks for a width of 3000, which is the whole image.
    type(bar->heightTextField(), QStringLiteral("2000"), false);
    EXPECT_EQ(crop().cropRect(), QRectF(0, 0, 3000, 2000));
    EXPECT_EQ(bar->heightTextField()->text(), QStringLiteral("2000"));
}

TEST_F(CropBar, TheAngleStaysWithinFortyFiveDegrees)
{
    // The rotation is in radians and may be stored as a full turn minus the angle: 315° is read as
    // -45°.
    auto degrees = [this] {
        double d = crop().rotation() * 180 / std::numbers::pi;
        return d > 180 ? d - 360 : d;
    };
    struct Case {
        double value, expected;
    } cases[] = {{10, 10}, {60, 45}, {-100, -45}, {-12.5, -12.5}};
    for (const Case& c : cases) {
        bar->updateAngleWithValue(c.value);
        EXPECT_NEAR(degrees(), c.expected, 1e-9) << c.value;
        // The flag stays on through all the updates and is cleared by endUpdatingAngle(), not by a
        // new value.
        EXPECT_TRUE(crop().isAdjustingRotation());
    }
    bar->endUpdatingAngle();
    EXPECT_FALSE(crop().isAdjustingRotation());
    bar->updateAngleWithValue(0);
    // Ten units of dragging from 0 give 5°, so a unit is half a degree.
    bar->angleFineTuneTextField()->dragBy(10);
    EXPECT_NEAR(degrees(), 5, 1e-9);
    EXPECT_EQ(bar->angleValueBtn()->text(), QStringLiteral("5.00°"));
}

TEST_F(CropBar, TheMenuMarksTheRatioRespectingOrientation)
{
    bar->cropRatioMenuItemSelected(3);
    bar->validateMenuSelection();
    for (RVSuperMenuItem* item : bar->cropRatioMenu()->itemArray()) {
        if (item->isSeparatorItem())
            continue;
        // The comparison gives 1 for the 3:2 row and 0 for the others, so a second marked row
        // fails as well.
        EXPECT_EQ(item->state(), item->tag() == 3) << item->tag();
    }
}

TEST_F(CropBar, ACustomRatioIsKeptOnceAndApplied)
{
    EXPECT_TRUE(bar->customRatioEntered(QSizeF(3, 2)));
    // 3:2 is among the standard ratios, so it is applied but not added to the custom ones.
    EXPECT_TRUE(bar->customRatios().ratios().isEmpty());
    EXPECT_EQ(crop().aspectRatio(), QSizeF(3, 2));
    bar->customRatioEntered(QSizeF(7, 3));
    // 14:6 is the same ratio as 7:3 (14 / 6 = 7 / 3), so the list stays at one entry and the
    // button shows 7:3.
    bar->customRatioEntered(QSizeF(14, 6));
    ASSERT_EQ(bar->customRatios().ratios().size(), 1);
    EXPECT_TRUE(bar->lockButton()->pushed());
    EXPECT_EQ(bar->btnRatio()->text(), QStringLiteral("7:3"));
    RVSuperMenuItem* row = bar->cropRatioMenu()->itemWithTag(RVCropRatios::kFirstCustomTag);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title(), QStringLiteral("7:3"));
}

TEST_F(CropBar, ApplyWithoutChangesRestoresAndLetsTheModeGo)
{
    // An unchanged crop must not be sent to the processor, and the mode ends without any help from
    // the clock.
    EXPECT_CALL(*processor, setCropDescription(_)).Times(0);
    bar->applyButtonClick();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state()->currentMode(), RVModeHand);
}

TEST_F(CropBar, CancelAfterChangesRestoresTheInitialCrop)
{
    // Copied before the change, for comparison with what cancelling puts back.
    const RVTCropDescription initial = crop();
    bar->updateAngleWithValue(20);
    bar->cancelButtonClick();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state()->currentMode(), RVModeHand);
    EXPECT_EQ(crop(), initial);
}

TEST_F(CropBar, ApplyEndsItsHoldWhenTheCanvasNeverShowsTheCrop)
{
    bar->cropRatioMenuItemSelected(3);
    type(bar->widthTextField(), QStringLiteral("1200"), true);
    RVTCropDescription applied;
    // The mock keeps the description it is given but reports no finished canvas, which leaves the
    // bar waiting.
    EXPECT_CALL(*processor, setCropDescription(_)).WillOnce([&](const RVTCropDescription& d) { applied = d; });
    bar->applyButtonClick();
    RVScheduler::main().runUntilIdle();
    // The ratio is locked to 3:2, so the typed width of 1200 gives a height of 1200 / 1.5 = 800.
    EXPECT_EQ(applied.cropRect(), QRectF(0, 0, 1200, 800));
    EXPECT_EQ(state()->currentMode(), RVModeTransit);   // waits for the canvas
    // Just past the limit; the timeout's work then runs in the next drain.
    RVScheduler::main().advance(RVCropModeViewController::kApplyTimeout + 0.1);
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(state()->currentMode(), RVModeHand);
}

} // namespace
