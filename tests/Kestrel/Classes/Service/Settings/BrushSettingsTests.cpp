// The brush settings: ranges, steps and their limits, the notifications of each change, the
// Option key and pen eraser, and the drawn brush cursor.
#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Settings/RVBrushCursor.h"
#include "Service/Settings/RVBrushSettings.h"
#include "Service/Settings/RVEraseSettings.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// Records the names of notifications in order of arrival. The brush's three are taken from one
// sender, the cursor's is registered without a sender. Create it after the setup calls whose posts
// must not count, and after the brush, so that it goes away first.
class Posts {
public:
    explicit Posts(const void* sender)
    {
        for (const QString& name : {kRVBrushSettingsDidChangeNotification, kRVBrushSettingsStateDidChangeNotification,
                                    RVBrushSettings::kShowMaskDidChangeNotification})
            m_tokens << RVNotificationCenter::defaultCenter().addObserver(name, sender, [this](const RVNotification& n) { names << n.name; });
        m_tokens << RVNotificationCenter::defaultCenter().addObserver(RVCursorDidChangeNotification, nullptr,
                                                                      [this](const RVNotification& n) { names << n.name; });
    }
    ~Posts()
    {
        // The callbacks hold a pointer to this object and the notification center outlives it, so
        // a registration left behind would write into a destroyed list.
        for (RVObserverToken t : m_tokens)
            RVNotificationCenter::defaultCenter().removeObserver(t);
    }
    int count(const QString& name) const { return int(names.count(name)); }
    QStringList names;

private:
    QList<RVObserverToken> m_tokens;
};

// The modifiers given are the complete state after the change. NoModifier therefore means that
// Option was let go, although the event type is a key press.
QKeyEvent flags(Qt::KeyboardModifiers modifiers)
{
    // Qt turns the bit of a modifier key itself around: a key other than a modifier carries them as given.
    return QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, modifiers);
}

// The other tests lean on these values: a reset returns to 50, 100 and 100, and a first setter
// call posts only if it differs from them.
TEST(BrushSettings, ANewBrushStartsAtItsDefaults)
{
    RVBrushSettings brush;
    EXPECT_EQ(brush.brushRadius(), 50);
    EXPECT_EQ(brush.softness(), 100);
    EXPECT_EQ(brush.opacity(), 100);
    EXPECT_EQ(brush.drawState(), 0);
    EXPECT_FALSE(brush.showMask());
    EXPECT_FALSE(brush.penAdjustRadius());
    EXPECT_FALSE(brush.penAdjustOpacity());
    EXPECT_FALSE(brush.isEraseBrush());
}

TEST(BrushSettings, SettersClampAndPostOnlyOnAChange)
{
    RVBrushSettings brush;
    Posts posts(&brush);
    // The value is clamped first and then compared: 3 becomes 5, which differs from 50 and posts;
    // 500 becomes 200 and posts again. Each change also announces a new cursor.
    brush.setBrushRadius(3);
    EXPECT_EQ(brush.brushRadius(), 5);
    brush.setBrushRadius(500);
    EXPECT_EQ(brush.brushRadius(), 200);
    EXPECT_EQ(posts.count(kRVBrushSettingsDidChangeNotification), 2);
    EXPECT_EQ(posts.count(RVCursorDidChangeNotification), 2);
    // All three calls repeat the value already held, so the count stays at 2.
    brush.setBrushRadius(200);
    brush.setSoftness(100);
    brush.setOpacity(100);
    EXPECT_EQ(posts.count(kRVBrushSettingsDidChangeNotification), 2);
}

TEST(BrushSettings, StepsStopAtTheirLimits)
{
    // For the radius, step is a number of single steps and its sign the direction; for softness
    // and opacity it is passed on as it is. One softness step is worth 10, so 95 up would be 105
    // and stops at 100.
    struct Case {
        const char* name;
        double radius, softness, opacity;
        int which;   // 0 radius, 1 softness, 2 opacity
        double step;
        double expected;
        bool posts;
    } cases[] = {
        {"diameter 100 up three times reads 136", 50, 100, 100, 0, 3, 68, true},
        {"radius 5 down stays 5", 5, 100, 100, 0, -1, 5, false},
        {"radius 8 down stops at the minimum", 8, 100, 100, 0, -1, 5, true},
        {"radius 197 up stops at 200", 197, 100, 100, 0, 1, 200, true},
        {"softness 95 up stops at 100", 50, 95, 100, 1, 1, 100, true},
        {"softness 100 down reads 90", 50, 100, 100, 1, -1, 90, true},
        {"opacity 0 down stays 0", 50, 100, 0, 2, -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RVBrushSettings brush;
        // The starting values are set before Posts exists, so only the step itself can be counted.
        brush.setBrushRadius(c.radius);
        brush.setSoftness(c.softness);
        brush.setOpacity(c.opacity);
        Posts posts(&brush);
        if (c.which == 0)
            for (int i = 0; i < int(std::abs(c.step)); ++i)
                brush.changeBrushRadiusWithStep(c.step > 0 ? 1 : -1);
        else if (c.which == 1)
            brush.changeSoftnessWithStep(c.step);
        else
            brush.changeOpacityWithStep(c.step);
        const double value = c.which == 0 ? brush.brushRadius() : c.which == 1 ? brush.softness() : brush.opacity();
        EXPECT_EQ(value, c.expected);
        // Asks only whether something was posted, because the first row takes three steps and may
        // post more than once. A step that is stopped at a limit it already stands on must stay
        // silent.
        EXPECT_EQ(posts.count(kRVBrushSettingsDidChangeNotification) > 0, c.posts);
    }
}

TEST(BrushSettings, LimitsCountTheWholeRadiusAndTheExactSoftness)
{
    RVBrushSettings brush;
    brush.setBrushRadius(5);
    EXPECT_TRUE(brush.isBrushRadiusMin());
    // The radius is cut to whole points for the limit: 199.6 counts as 199 and is not yet the
    // maximum, where rounding would give 200.
    brush.setBrushRadius(199.6);
    EXPECT_FALSE(brush.isBrushRadiusMax());
    brush.setBrushRadius(200);
    EXPECT_TRUE(brush.isBrushRadiusMax());
    // Softness is compared as it is. Cut to a whole number, 0.5 would wrongly count as the
    // minimum.
    brush.setSoftness(0.5);
    EXPECT_FALSE(brush.isSoftnessMin());
    brush.setSoftness(0);
    EXPECT_TRUE(brush.isSoftnessMin());
}

TEST(BrushSettings, ResetPostsOnceForEachValue)
{
    RVBrushSettings brush;
    // All three values are moved off their defaults first; one that already stood at its default
    // could not show a post for its own reset.
    brush.setBrushRadius(80);
    brush.setSoftness(20);
    brush.setOpacity(40);
    Posts posts(&brush);
    brush.resetSettings();
    EXPECT_EQ(posts.count(kRVBrushSettingsDidChangeNotification), 3);
    EXPECT_EQ(brush.brushRadius(), 50);
    EXPECT_EQ(brush.softness(), 100);
    EXPECT_EQ(brush.opacity(), 100);
}

TEST(BrushSettings, DrawStateIsAnnouncedAlsoWhenUnchanged)
{
    RVBrushSettings brush;
    Posts posts(&brush);
    // 0 is already the state of a new brush, and the post still comes. The mask below behaves
    // differently: two identical calls give one post.
    brush.setDrawState(0);
    EXPECT_EQ(posts.count(kRVBrushSettingsStateDidChangeNotification), 1);
    brush.setShowMask(true);
    brush.setShowMask(true);
    EXPECT_EQ(posts.count(RVBrushSettings::kShowMaskDidChangeNotification), 1);
}

TEST(BrushSettings, OptionSwapsTheStateWhileHeldAndThePenEraserInvertsIt)
{
    RVBrushSettings brush;
    // Option held turns state 0 into 1 and letting go restores 0. The event with Shift added must
    // not swap a second time, or the brush would draw again while Option is down.
    brush.flagsChanged(flags(Qt::AltModifier));
    EXPECT_EQ(brush.drawState(), 1);
    EXPECT_TRUE(brush.isEraseBrush());
    brush.flagsChanged(flags(Qt::AltModifier | Qt::ShiftModifier));   // another modifier while held
    EXPECT_EQ(brush.drawState(), 1);
    brush.flagsChanged(flags(Qt::NoModifier));
    EXPECT_EQ(brush.drawState(), 0);

    // The draw state is 0 here, so the pen's eraser alone makes the brush erase. With Option held
    // as well the two inversions cancel, and it draws.
    brush.setTabletEraserActivated(true);
    EXPECT_TRUE(brush.isEraseBrush());
    brush.flagsChanged(flags(Qt::AltModifier));
    EXPECT_FALSE(brush.isEraseBrush());
}

// A release of Option seen while another mode had the keyboard must not leave the brush erasing.
TEST(BrushSettings, EnteringTheModeResynchronisesOptionFromTheKeyboard)
{
    RVBrushSettings brush;
    brush.flagsChanged(flags(Qt::AltModifier));
    // Stops the test if the press was not taken in, because the checks after the sync would then
    // pass without proving anything.
    ASSERT_EQ(brush.drawState(), 1);
    // The release happened in another mode: the settings never saw it.
    brush.syncAltPressed(false);
    EXPECT_FALSE(brush.altPressed());
    EXPECT_EQ(brush.drawState(), 0);
    EXPECT_FALSE(brush.isEraseBrush());
    // A sync that agrees with the known state must be silent, so no recorded notification of any
    // name is allowed.
    Posts posts(&brush);
    brush.syncAltPressed(false);
    EXPECT_TRUE(posts.names.isEmpty());

    // The erase settings keep an Option state of their own and need the same sync.
    RVEraseSettings erase(nullptr);
    erase.setDrawMode(1);
    erase.flagsChanged(flags(Qt::AltModifier));
    ASSERT_TRUE(erase.isOptionPressed());
    erase.syncAltPressed(false);
    EXPECT_FALSE(erase.isOptionPressed());
}

TEST(BrushSettings, TheCursorFollowsDiameterSoftnessAndState)
{
    RVBrushSettings brush;
    brush.setBrushRadius(30);
    const QCursor drawing = brush.currentBrushCursor();
    // The picture is as wide as the diameter, 2 * 30. In adjust mode it is a fixed canvas of 400
    // that doesn't depend on the radius.
    EXPECT_EQ(drawing.pixmap().size(), QSize(60, 60));
    EXPECT_EQ(brush.currentBrushCursorInAdjustMode(true).pixmap().size(), QSize(400, 400));
}

// Pixels at the centre of a cursor image.
bool hasCentreMark(double diameter, unsigned type)
{
    // Softness 0 is used for all sizes.
    const RVBrushCursor::Image made = RVBrushCursor::brushCursorImage(diameter, 0, type);
    const QImage& image = made.image;
    // Cut to a whole number, so diameter 21 gives 10. The loop then looks at columns 8 to 12 and,
    // counted from the bottom, rows 8 to 12 as well. One pixel with alpha above 120 is enough to
    // report a mark.
    const int c = int(diameter) / 2;
    // The mark's dark bar crosses the centre; the fill there is only a faint white.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (qAlpha(image.pixel(c + dx, image.height() - 1 - (c + dy))) > 120)
                return true;
    return false;
}

TEST(BrushCursor, TheCentreMarkShowsOnlyAbove20Points)
{
    // The limit is strict: 20 has no mark and 21 has one, for plus and minus alike. The None row
    // has plenty of room at 60, so there the type alone keeps the mark away.
    struct Case {
        double diameter;
        unsigned type;
        bool mark;
    } cases[] = {{20, RVBrushCursor::Plus, false}, {21, RVBrushCursor::Plus, true},   {20, RVBrushCursor::Minus, false},
                 {21, RVBrushCursor::Minus, true}, {60, RVBrushCursor::None, false}, {60, RVBrushCursor::Plus, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "diameter " << c.diameter << " type " << c.type);
        EXPECT_EQ(hasCentreMark(c.diameter, c.type), c.mark);
    }
}

TEST(BrushCursor, HotSpotsSitAtTheCentre)
{
    // An odd diameter rounds the hot spot up: 21 / 2 = 10.5 becomes 11. The adjust rows keep
    // canvas and hot spot the same for a brush smaller than the canvas and for one larger.
    struct Case {
        double diameter;
        unsigned type;
        QSize size;
        QPoint hotSpot;
    } cases[] = {
        {400, RVBrushCursor::Plus, {400, 400}, {200, 200}},    // the largest brush (clone and stamp)
        {21, RVBrushCursor::Minus, {21, 21}, {11, 11}},
        {10, RVBrushCursor::Adjust, {400, 400}, {200, 200}},   // adjusting: always the 400-point canvas
        {500, RVBrushCursor::Adjust, {400, 400}, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "diameter " << c.diameter << " type " << c.type);
        const RVBrushCursor::Image made = RVBrushCursor::brushCursorImage(c.diameter, 50, c.type);
        EXPECT_EQ(made.image.size(), c.size);
        EXPECT_EQ(made.hotSpot, c.hotSpot);
    }
}

TEST(BrushCursor, TheSoftnessRingIsLeftOutWhenItHasNoRoom)
{
    // D = 2: (1 - 0) * 2 - 2 = 0, no ring; the image is only its two rings' pixels.
    const QImage tiny = RVBrushCursor::brushCursorImage(2, 0, RVBrushCursor::Plus).image;
    EXPECT_EQ(tiny.size(), QSize(2, 2));
    // Softness 0 puts the orange ring just inside the outer ring: at the top edge's centre there
    // is orange, softness 100 moves it to half the diameter.
    const QImage hard = RVBrushCursor::brushCursorImage(100, 0, RVBrushCursor::None).image;
    const QImage soft = RVBrushCursor::brushCursorImage(100, 100, RVBrushCursor::None).image;
    // Column 50 is the middle of an image 100 wide, so going down it crosses a ring at its topmost
    // point. Orange means not fully transparent and red more than 40 above blue, which leaves out
    // white, grey and black.
    auto orangeAt = [](const QImage& image, int y) {
        const QColor c = QColor::fromRgba(image.pixel(50, y));
        return c.alpha() > 0 && c.red() > c.blue() + 40;
    };
    // With softness 0 the ring lies close to the top edge, far from row 25. With softness 100 it
    // is 50 across, from row 25 to 75; the neighbouring rows are accepted too, as the drawn line
    // may fall a pixel to either side.
    EXPECT_FALSE(orangeAt(hard, 25));
    EXPECT_TRUE(orangeAt(soft, 26) || orangeAt(soft, 25) || orangeAt(soft, 24));
}

} // namespace
