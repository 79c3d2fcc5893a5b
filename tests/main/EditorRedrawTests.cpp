// Every change of the picture shows on the canvas at once, without the pointer moving after it:
// the mask commands on a layer, their undo and redo; and an empty Dodge & Burn filter leaves the
// photo as it was, on screen and in an export, as one history step.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace screenshots;

// The red layer over the blue photo, as a mask lets it through: all of it, none of it, or a part.
enum class Shows { Layer, Photo, Blend };

bool shows(QRgb p, Shows what)
{
    switch (what) {
    case Shows::Layer: return isRed(p);
    case Shows::Photo: return isBlue(p);
    case Shows::Blend: return qRed(p) > 60 && qBlue(p) > 60 && !isRed(p) && !isBlue(p);
    }
    return false;
}

const char* nameOf(Shows what)
{
    switch (what) {
    case Shows::Layer: return "the red layer";
    case Shows::Photo: return "the blue photo";
    case Shows::Blend: return "a blend of both";
    }
    return "";
}

class EditorRedraw : public EditorOnScreenTest {
protected:
    // The middle of the picture, where the canvas shows the layer and the photo.
    QRect pictureBox() { return QRect(editor.canvasArea().center() - QPoint(40, 40), QSize(80, 80)); }
    // Shots until the picture shows `what` (each checked at once, as the editor renders on its
    // own): the last shot's colour, and whether it did within `seconds`.
    std::pair<bool, QRgb> waitForPicture(Shows what, const QString& shot, double seconds = 4)
    {
        QRgb colour = 0;
        for (double t = 0; t <= seconds; t += 0.25) {
            colour = meanColour(QImage(editor.screenshot(shot)), pictureBox());
            if (shows(colour, what))
                return {true, colour};
            editor.settle(0.25);
        }
        return {false, colour};
    }
};

TEST_F(EditorRedraw, EveryMaskCommandShowsOnTheCanvasAtOnceWithoutThePointerMoving)
{
    ASSERT_TRUE(openBlueWithRedLayer(editor, home.path())) << editor.log().right(4000).toStdString();
    // The mask brush on the red layer: its row chosen by its thumbnail while the brush is on.
    ASSERT_TRUE(editor.enterMode(editor.canvasArea().center(), QStringLiteral("b"), 1)) << editor.log().right(4000).toStdString();
    const auto rows = editor.lastLoggedBoxes(QStringLiteral("layer rows: "));
    const auto redRow = lastNamed(rows, QStringLiteral("red.png"));
    ASSERT_TRUE(redRow) << editor.log().right(3000).toStdString();
    editor.clickAt(QPoint(redRow->left() + 37, redRow->center().y()), {}, 1.5);
    ASSERT_TRUE(waitForPicture(Shows::Layer, QStringLiteral("redraw-start.png")).first);
    // The row's mask thumbnail, shown once the layer has a mask of its own.
    const QPoint maskThumbnail(redRow->left() + 60, redRow->center().y());
    auto key = [this](const char* keys) { return [this, keys] { editor.key(QString::fromLatin1(keys), 0); }; };
    auto shiftClickMask = [this, maskThumbnail] { editor.clickAt(maskThumbnail, {QStringLiteral("shift")}, 0); };
    auto fromMaskMenu = [this](const char* item) {
        return [this, item] { EXPECT_TRUE(editor.chooseFromMainMenu(QStringLiteral("Mask"), QString::fromLatin1(item))) << item; };
    };
    struct Step {
        const char* command;
        std::function<void()> give;
        Shows expected;
    };
    const Step steps[] = {
        {"Invert (Ctrl+I): the mask lets nothing through", key("ctrl+i"), Shows::Photo},
        {"Shift-click on the mask: the mask is off", shiftClickMask, Shows::Layer},
        {"Shift-click on the mask again: the mask is on", shiftClickMask, Shows::Photo},
        {"Undo of the shift-click", key("ctrl+z"), Shows::Layer},
        {"Redo of the shift-click", key("ctrl+shift+z"), Shows::Photo},
        {"Invert again: everything", key("ctrl+i"), Shows::Layer},
        {"Invert once more: nothing", key("ctrl+i"), Shows::Photo},
        {"Clear (Ctrl+Backspace): everywhere again", key("ctrl+BackSpace"), Shows::Layer},
        {"Invert: nothing", key("ctrl+i"), Shows::Photo},
        {"Mask > Delete", fromMaskMenu("Delete"), Shows::Layer},
        {"Mask > Create Luminosity Mask: the layer's brightness", fromMaskMenu("Create Luminosity Mask"), Shows::Blend},
        {"Mask > Fill: everywhere", fromMaskMenu("Fill"), Shows::Layer},
        {"Undo of the fill", key("ctrl+z"), Shows::Blend},
        {"Redo of the fill", key("ctrl+shift+z"), Shows::Layer},
    };
    int index = 0;
    for (const Step& step : steps) {
        const QString shot = QStringLiteral("redraw-mask-%1.png").arg(++index, 2, 10, QLatin1Char('0'));
        step.give();
        // Nothing more from the pointer: the canvas must show the change by itself.
        const auto [shown, colour] = waitForPicture(step.expected, shot);
        EXPECT_TRUE(shown) << step.command << ": the canvas shows " << describe(colour) << ", not "
                           << nameOf(step.expected);
    }
    editor.terminate(3);
}

// An empty Dodge & Burn filter changes nothing: the picture on the canvas and in an export stays
// as it was, and adding it is one step of the history, as any filter is.
class EditorDodgeBurnAdded : public EditorExportOnScreenTest {
protected:
    // The current level and the number of levels the history popover lists ("history at level L
    // of N"), read by opening it.
    std::optional<std::pair<int, int>> historyLevels()
    {
        const auto button = editor.lastLoggedPoint(QStringLiteral("control historyButton at "));
        if (!button)
            return std::nullopt;
        const QString line = QStringLiteral("history at level ");
        const int shown = editor.logCount(line);
        // A window without the keyboard takes the first click for itself.
        editor.clickAt(*button, {}, 0);
        bool listed = editor.waitForLogCount(line, shown + 1, 3);
        if (!listed) {
            editor.clickAt(*button, {}, 0);
            listed = editor.waitForLogCount(line, shown + 1, 5);
        }
        editor.settle(0.5);
        editor.screenshot(QStringLiteral("dodgeburn-added-history.png"));
        editor.key(QStringLiteral("Escape"), 0.8);
        if (!listed)
            return std::nullopt;
        const QStringList numbers = editor.lastLoggedLine(line).trimmed().split(QStringLiteral(" of "));
        if (numbers.size() != 2)
            return std::nullopt;
        return std::make_pair(numbers[0].toInt(), numbers[1].toInt());
    }
};

TEST_F(EditorDodgeBurnAdded, AnEmptyDodgeAndBurnLeavesThePictureAsItWasAsOneHistoryStep)
{
    const QString photo = home.path() + QStringLiteral("/harbour.png");
    ASSERT_TRUE(writeHarbourPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().right(4000).toStdString();
    ASSERT_TRUE(editor.turnCompareOff());
    editor.settle(1.5);
    const QRect picture = editor.canvasArea();
    const SkyAndShore before = skyAndShoreOf(QImage(editor.screenshot(QStringLiteral("dodgeburn-added-before.png"))), picture);

    const int renders = editor.logCount(QStringLiteral("full preview shown"));
    ASSERT_TRUE(editor.addFilter(QStringLiteral("dodge"), QStringLiteral("Dodge & Burn"))) << editor.log().right(3000).toStdString();
    // Escape in the search field closes the catalogue (a click on a row may have taken the keys).
    if (const auto search = lastNamed(editor.lastLoggedBoxes(QStringLiteral("catalogue rows: ")), QStringLiteral("search field")))
        editor.clickAt(search->center(), {}, 0.3);
    editor.key(QStringLiteral("Escape"), 0.5);
    const SkyAndShore after = skyAndShoreOf(editor.shotAfterRender(QStringLiteral("dodgeburn-added.png"), renders, 1.5), picture);
    EXPECT_TRUE(near(after.sky, before.sky, 3)) << "sky " << describe(after.sky) << ", was "
                                                 << describe(before.sky);
    EXPECT_TRUE(near(after.shore, before.shore, 3)) << "shore " << describe(after.shore) << ", was "
                                                     << describe(before.shore);

    // The opened photo is the history's one level (its button is off until there are two); the
    // filter adds one, and it is the current one.
    const auto levels = historyLevels();
    ASSERT_TRUE(levels) << editor.log().right(3000).toStdString();
    EXPECT_EQ(*levels, std::make_pair(1, 2)) << "history at level " << levels->first << " of " << levels->second;

    const QImage exported = editor.exportTo(home.path() + QStringLiteral("/exported.png"),
                                            QStringLiteral("dodgeburn-added-export.png"));
    ASSERT_FALSE(exported.isNull()) << editor.log().right(3000).toStdString();
    const QImage original(photo);
    ASSERT_EQ(exported.size(), original.size());
    const SkyAndShore written = skyAndShoreOf(exported, exported.rect());
    const SkyAndShore source = skyAndShoreOf(original, original.rect());
    EXPECT_TRUE(near(written.sky, source.sky, 2)) << "exported sky " << describe(written.sky);
    EXPECT_TRUE(near(written.shore, source.shore, 2)) << "exported shore " << describe(written.shore);
    editor.terminate(3);
}

} // namespace
