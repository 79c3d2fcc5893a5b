// The parameter slider's read-out, keys and track colours, the overlay pixels manager, and the
// clipping display while a tone slider is dragged with Option held.
#include "PanelTestSupport.h"

#include "Controllers/RVAdjustViewController/RVEffectViewModel.h"
#include "Controllers/RVAdjustListViewController/RVAdjustListViewController.h"
#include "Controllers/RVEffectViewController/RVEffectViewController.h"
#include "Controllers/RVParamViewController/RVContinuousParamViewController.h"
#include "Controllers/RVParamViewController/RVParamNumberFormatter.h"

#include "Common/Controls/RVCorvaneSliderView.h"
#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVImageEffectProtocol.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVKeyboardListener.h"
#include "Service/Services/RVOverlayPixelsManager.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Follows a slider value from its text form to the clipping display on the canvas, first in
// separate parts and then with the real engine. RVOverlayPixelsManager joins two inputs, the
// Option key and the drag flags of the black and white sliders, into one type, and posts a
// notification when that type changes. RVAdjustListViewController turns the type into the
// processor's hot and cold pixel flags. The tests send key and mouse events straight to the
// widgets, so keyboard focus and the real pointer play no part.
TEST(ParamNumberFormatter, TakesOneFloatingConversionAndRefusesTheRest)
{
    struct Case {
        const char* pattern;
        // Applied before formatting: 0.25 with 100 prints as 25%. A multiplier of 0 is refused.
        double multiplier;
        double value;
        const char* shown;   // nullptr: the pattern is refused
    };
    // The accepted patterns hold a single f conversion with optional sign, width and precision;
    // text around it is kept, and %% prints one percent sign. Refused are other conversions, two
    // conversions, none at all, and a very large width or precision.
    const Case cases[] = {
        {"%+.2f", 1, 1.5, "+1.50"},
        {"%+.2f", 1, -0.001, "+0.00"},   // no "-0.00"
        {"%.0f K", 1, 5000, "5000 K"},
        {"%.0f°", 1, 45.4, "45°"},
        {"%.0f%%", 100, 0.25, "25%"},
        {"%5.1f", 1, 2, "  2.0"},
        {"%d", 1, 3, nullptr},
        {"%s", 1, 3, nullptr},
        {"%n", 1, 3, nullptr},
        {"%.0f and %.0f", 1, 3, nullptr},
        {"%.90f", 1, 3, nullptr},
        {"%999f", 1, 3, nullptr},
        {"plain", 1, 3, nullptr},
        {"%.0f", 0, 3, nullptr},
    };
    for (const Case& c : cases) {
        const auto formatter = RVParamNumberFormatter::fromPattern(QString::fromUtf8(c.pattern), c.multiplier);
        if (!c.shown) {
            EXPECT_FALSE(formatter) << c.pattern;
            continue;
        }
        // Fatal, because the next line dereferences the formatter.
        ASSERT_TRUE(formatter) << c.pattern;
        EXPECT_EQ(formatter->format(c.value), QString::fromUtf8(c.shown)) << c.pattern;
    }
    // A refused pattern still shows the whole number.
    EXPECT_EQ(RVParamNumberFormatter::formatterFor(QStringLiteral("%s"), 1)(12.4), QStringLiteral("12"));
}

// Sends a press with no release, so a key step has to be complete on the press alone.
void sendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
}

TEST(SliderKeys, ArrowsStepTheValueAndShiftTakesTenSteps)
{
    RVCorvaneSliderView slider;
    slider.setMinValue(-100);
    slider.setMaxValue(100);
    QList<double> changes;
    int ends = 0;
    slider.setSliderDidChangeValueBlock([&](double v) { changes << v; });
    slider.setSliderDidEndChangingValueBlock([&](double) { ++ends; });

    sendKey(&slider, Qt::Key_Right);
    sendKey(&slider, Qt::Key_Up, Qt::ShiftModifier);
    sendKey(&slider, Qt::Key_Left);
    // The range is 200 wide, so a step is 2: 0 goes to 2, Shift adds 20 to make 22, and Left takes
    // it back to 20.
    EXPECT_EQ(changes, (QList<double>{2, 22, 20}));   // a hundredth of the range, ten with Shift
    EXPECT_EQ(ends, 3) << "each key step is a change of its own";
    EXPECT_TRUE(slider.isChangedValue());

    // A set step replaces the hundredth of the range, so Down takes 20 to 19.
    slider.setHotkeyChangeStep(1.0);
    sendKey(&slider, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(slider.value(), 19);
    slider.setValue(99.5);
    sendKey(&slider, Qt::Key_Right, Qt::ShiftModifier);
    // The Shift step would reach 109.5 from 99.5.
    EXPECT_DOUBLE_EQ(slider.value(), 100) << "clamped to the range";

    slider.setEnabled(false);
    sendKey(&slider, Qt::Key_Left);
    // A disabled slider must ignore the key and stay at 100.
    EXPECT_DOUBLE_EQ(slider.value(), 100);
}

class OverlayPixelsManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Only notifications sent by this fixture's manager are recorded, so other managers in the
        // process do not disturb the list.
        observation = RVNotificationCenter::defaultCenter().observe(
            RVOverlayPixelsManager::kTypeDidChangeNotification, &manager, [this](const RVNotification& n) {
                posted << n.userInfo.value(RVOverlayPixelsManager::kTypeDidChangeToTypeKey).toULongLong();
            });
    }
    RVOverlayPixelsManager manager;
    QList<std::uint64_t> posted;
    // Declared last and so destroyed first, before the list and the manager that its callback is
    // tied to.
    RVObserverRegistration observation;
};

TEST_F(OverlayPixelsManagerTest, TypeFollowsOptionAndTheDraggedSliders)
{
    struct Case {
        bool option, black, white;
        std::uint64_t type;
    };
    // The type is 0 unless Option and a drag come together. Black gives 1 and white gives 2; when
    // both are dragged, black wins.
    const Case cases[] = {
        {false, false, false, 0}, {true, false, false, 0}, {false, true, false, 0}, {false, false, true, 0},
        {true, true, false, 1},   {true, false, true, 2},  {true, true, true, 1},
    };
    for (const Case& c : cases) {
        // A new manager for each case, since the flags would otherwise carry over.
        RVOverlayPixelsManager fresh;
        fresh.setOptionKeyPressed(c.option);
        fresh.setBlackOverlaySliderIsDragging(c.black);
        fresh.setWhiteOverlaySliderIsDragging(c.white);
        EXPECT_EQ(fresh.overlayPixelsType(), c.type) << c.option << c.black << c.white;
    }
}

TEST_F(OverlayPixelsManagerTest, PostsOnlyWhenTheTypeChanges)
{
    // Option pressed while nothing is dragged.
    manager.setOptionKeyPressed(true);
    EXPECT_TRUE(posted.isEmpty());
    // A Whites drag with Option already held, then Option let go (through the key listener's notice).
    manager.setWhiteOverlaySliderIsDragging(true);
    // Repeats the same state; the single 2 expected below shows that it posts nothing.
    manager.setWhiteOverlaySliderIsDragging(true);
    EXPECT_EQ(posted, (QList<std::uint64_t>{2}));
    // The manager hears of the key through this notification, with no direct call; a state of 0
    // means released.
    RVNotificationCenter::defaultCenter().post(RVKeyboardListener::kOptionKeyDidChangeStateNotification, nullptr,
                                               {{RVKeyboardListener::kOptionKeyDidChangeStateKey, 0}});
    EXPECT_FALSE(manager.optionKeyPressed());
    EXPECT_EQ(posted, (QList<std::uint64_t>{2, 0}));
    manager.setWhiteOverlaySliderIsDragging(false);
    // The type was already 0 once Option was let go, so ending the drag posts nothing more.
    EXPECT_EQ(posted.size(), 2);
}

class ClippingSliderTest : public PanelTest {
protected:
    // Binds the editor to the filter's first effect and returns the row whose parameter has the
    // given identifier, or null when there is none. The row comes from the editor's own list, so
    // the editor has to outlive the use of the pointer.
    RVContinuousParamViewController* sliderFor(RVEffectViewController& editor, const RVLayerPtr& filter, const QString& id)
    {
        auto model = std::make_shared<RVEffectViewModel>(document);
        model->setEffect(filter->effects().first());
        model->setLayer(filter);
        editor.setViewModel(model);
        // Gives the rows a real size, which the mouse tests need because they aim at the slider's
        // track. The preferred height is asked for after the view model is set, when the rows are
        // known.
        editor.view()->resize(300, editor.preferredHeight());
        for (RVSViewController* row : editor.controllers())
            if (auto* s = qobject_cast<RVContinuousParamViewController*>(row); s && s->parameter()->identifier() == id)
                return s;
        return nullptr;
    }
    // buttons is what remains held after the event: the left button for a press or a drag move,
    // none for a release.
    static void mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
};

TEST_F(ClippingSliderTest, AWhitesDragWithOptionPaintsTheWhiteClippingUntilRelease)
{
    RVAdjustListViewController list;   // shows the manager's type on the canvas
    list.setMainModel(document);
    const RVLayerPtr filter = addFilter(QStringLiteral("HighlightsShadowsAdjustmentLayer"));
    waitForEngine();
    RVEffectViewController editor;
    RVContinuousParamViewController* whites = sliderFor(editor, filter, QStringLiteral("Whites"));
    ASSERT_TRUE(whites);
    ASSERT_TRUE(whites->handleWhitePixels());
    RVOverlayPixelsManager& manager = document->appState()->overlayPixelsManager();
    // Option is set before the press, so the clipping type depends on the drag alone from here on.
    manager.setOptionKeyPressed(true);

    RVCorvaneSliderView* slider = whites->sliderView();
    const QRect track = slider->trackRect().toRect();
    mouse(slider, QEvent::MouseButtonPress, track.center(), Qt::LeftButton);
    mouse(slider, QEvent::MouseMove, track.center() + QPoint(20, 0), Qt::LeftButton);
    EXPECT_EQ(manager.overlayPixelsType(), RVOverlayPixelsManager::White);
    EXPECT_TRUE(processor()->showHotPixels());
    EXPECT_FALSE(processor()->showColdPixels());
    mouse(slider, QEvent::MouseButtonRelease, track.center() + QPoint(20, 0), Qt::NoButton);
    // Lets posted events run before the end of the drag is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(manager.overlayPixelsType(), RVOverlayPixelsManager::None);
    EXPECT_FALSE(processor()->showHotPixels());
    // Option goes up before the Shadows part, which needs a drag without it.
    manager.setOptionKeyPressed(false);

    // Shadows handles black pixels; without Option the canvas shows nothing.
    RVContinuousParamViewController* shadows = nullptr;
    for (RVSViewController* row : editor.controllers())
        if (auto* s = qobject_cast<RVContinuousParamViewController*>(row); s && s->parameter()->identifier() == u"Shadows")
            shadows = s;
    ASSERT_TRUE(shadows && shadows->handleBlackPixels());
    RVCorvaneSliderView* shadowsSlider = shadows->sliderView();
    // The point is in the widget's own coordinates, so the centre of the Whites track is used for
    // this row as well.
    mouse(shadowsSlider, QEvent::MouseButtonPress, track.center(), Qt::LeftButton);
    // The drag flag is set even though nothing is displayed; the type stays None only because
    // Option is up.
    EXPECT_TRUE(manager.blackOverlaySliderIsDragging());
    EXPECT_EQ(manager.overlayPixelsType(), RVOverlayPixelsManager::None);
    EXPECT_FALSE(processor()->showColdPixels());
    mouse(shadowsSlider, QEvent::MouseButtonRelease, track.center(), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(manager.blackOverlaySliderIsDragging());
    // A key step ends its own change.
    sendKey(shadowsSlider, Qt::Key_Right);
    // A flag left set by the key step would make a later Option press show clipping with nothing
    // being dragged.
    EXPECT_FALSE(manager.blackOverlaySliderIsDragging());
}

TEST_F(ClippingSliderTest, ExposureReadsOutItsFormatStepsByOneAndShowsItsTrackColours)
{
    const RVLayerPtr filter = addFilter();
    waitForEngine();
    RVEffectViewController editor;
    RVContinuousParamViewController* exposure = sliderFor(editor, filter, QStringLiteral("Exposure"));
    ASSERT_TRUE(exposure);
    RVCorvaneSliderView* slider = exposure->sliderView();
    EXPECT_EQ(slider->displayedValueText(), QString()) << "0 stays blank until the user moves it";
    EXPECT_EQ(slider->gradientColors().size(), 2);
    sendKey(slider, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(slider->value(), 1.0) << "one stop of the visible range";
    // The slider and the parameter use different scales: 1.0 on the slider is stored as 5/3, about
    // 1.667.
    EXPECT_NEAR(exposure->parameter()->value(), 5.0 / 3.0, 1e-9);
    EXPECT_EQ(slider->displayedValueText(), QStringLiteral("+1.00"));
    const auto history = processor()->historyManager();
    // Read after the first key step, so the check below counts only the second.
    const auto before = history->currentLevelOfHistory();
    sendKey(slider, Qt::Key_Left);
    waitForEngine();
    EXPECT_EQ(history->currentLevelOfHistory(), before + 1) << "one step per key";
    // The value is 0 again but no longer blank, because the user has now moved the slider.
    EXPECT_EQ(slider->displayedValueText(), QStringLiteral("+0.00"));
}

} // namespace
