// The history a tool keeps while it runs, on an X display: free transform and clone and stamp each
// show steps of their own in the History panel and under Edit's Undo and Redo, which walk them on
// the canvas; Apply leaves one named step in the document's history, Cancel leaves it as it was.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace screenshots;

bool near(QRgb p, int r, int g, int b)
{
    return std::abs(qRed(p) - r) < 14 && std::abs(qGreen(p) - g) < 14 && std::abs(qBlue(p) - b) < 14;
}
bool isOrange(QRgb p) { return near(p, 0xd0, 0x90, 0x40); }
bool isSlate(QRgb p) { return near(p, 0x40, 0x60, 0xa0); }

class EditorToolHistories : public EditorOnScreenTest {
protected:
    // The History panel's rows, newest first, as the top bar's button opens it; the panel is
    // closed again. Empty when the button is not shown or the panel logs nothing.
    QStringList historyRows()
    {
        const auto button = editor.lastLoggedPoint(QStringLiteral("control historyButton at "));
        if (!button)
            return {};
        const QString rows = QStringLiteral("history rows read ");
        const int shown = editor.logCount(rows);
        editor.clickAt(*button, {}, 0.5);
        if (!editor.waitForLogCount(rows, shown + 1, 5))
            return {};
        editor.settle(0.3);
        const QStringList names = editor.lastLoggedLine(rows).trimmed().split(u'|', Qt::SkipEmptyParts);
        editor.key(QStringLiteral("Escape"), 0.5);
        return names;
    }
    // The Edit menu's item that starts with `verb` ("Undo", "Redo") as the menu shows it, with
    // " (disabled)" when it is; the menu is closed again.
    std::string editItem(const QString& verb)
    {
        const auto title = editor.lastLoggedPoint(QStringLiteral("control menu title Edit at "));
        if (!title)
            return {};
        const QString holds = QStringLiteral("menu Edit holds ");
        const int shown = editor.logCount(holds);
        editor.clickAt(*title, {}, 0.3);
        if (!editor.waitForLogCount(holds, shown + 1, 5))
            return {};
        editor.settle(0.3);
        const QStringList items = editor.lastLoggedLine(holds).trimmed().split(u'|');
        const QStringList disabled = editor.lastLoggedLine(QStringLiteral("menu Edit disables ")).trimmed().split(u'|');
        editor.key(QStringLiteral("Escape"), 0.4);
        for (const QString& item : items)
            if (item == verb || item.startsWith(verb + u' '))
                return (disabled.contains(item) ? item + QStringLiteral(" (disabled)") : item).toStdString();
        return {};
    }
    // Edit > `item` (an Undo or Redo title), then time for the canvas to draw.
    bool chooseEdit(const QString& item)
    {
        if (!editor.chooseFromMainMenu(QStringLiteral("Edit"), item))
            return false;
        editor.settle(2.0);
        return true;
    }
    // The share of the picture (the red layer over the blue photo, wherever the mode's layout
    // puts it) that shows the photo.
    double blueShare(const QString& shot)
    {
        const QImage image(editor.screenshot(shot));
        const QRect picture = solidBoxOf(image, [](QRgb p) { return isRed(p) || isBlue(p); }, 0.15);
        return shareOf(image.copy(picture), isBlue);
    }

    const QStringList kChromeLines{QStringLiteral("control menu title Edit at"), QStringLiteral("control historyButton at")};
};

TEST_F(EditorToolHistories, FreeTransformStepsAreItsOwnUntilApplyMakesThemOneStepAndCancelLeavesNone)
{
    const QString photo = home.path() + QStringLiteral("/blue.png");
    const QString layerFile = home.path() + QStringLiteral("/red.png");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#2040d0")) && writeFlatPhoto(layerFile, QStringLiteral("#d02020")));
    ASSERT_TRUE(editor.openOnScreen({photo}, kChromeLines) && editor.addImageLayer(layerFile)) << editor.log().right(3000).toStdString();
    editor.settle(1.0);
    const QRect picture = solidBoxOf(QImage(editor.screenshot(QStringLiteral("tool-histories-layer.png"))), isRed);
    ASSERT_FALSE(picture.isEmpty()) << "the red layer covers the picture";
    const QStringList before = historyRows();
    ASSERT_GE(before.size(), 2) << editor.log().right(3000).toStdString();

    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo (disabled)")
        << "the tool starts with nothing to undo: its history begins at its entry";
    const QRect frame = solidBoxOf(QImage(editor.screenshot(QStringLiteral("tool-histories-transform-entered.png"))), isRed);
    ASSERT_FALSE(frame.isEmpty());

    // One drag of the corner halfway in is one step of the tool's own history.
    const QPoint corner(frame.right() - 1, frame.bottom() - 1);
    editor.drag(corner, corner - QPoint(frame.width() / 2, frame.height() / 2), 16, 0.03);
    editor.settle(1.5);
    const double scaled = blueShare(QStringLiteral("tool-histories-transform-scaled.png"));
    EXPECT_GT(scaled, 0.6) << "the photo shows where the layer was";
    const QStringList inTool = historyRows();
    ASSERT_EQ(inTool.size(), 2) << inTool.join(u'|').toStdString();
    EXPECT_TRUE(inTool[0].endsWith(QStringLiteral(": Transform"))) << inTool[0].toStdString();
    EXPECT_EQ(inTool[1].toStdString(), "Free Transform mode entered");
    const QString undoDrag = QStringLiteral("Undo ") + inTool[0];
    EXPECT_EQ(editItem(QStringLiteral("Undo")), undoDrag.toStdString());

    // Undo and Redo inside the tool walk its steps, on the canvas too.
    ASSERT_TRUE(chooseEdit(undoDrag)) << editor.log().right(3000).toStdString();
    EXPECT_LT(blueShare(QStringLiteral("tool-histories-transform-undone.png")), 0.05) << "the layer covers the picture again";
    const QString redoDrag = QStringLiteral("Redo ") + inTool[0];
    EXPECT_EQ(editItem(QStringLiteral("Redo")), redoDrag.toStdString());
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo (disabled)") << "not back into the document's steps";
    ASSERT_TRUE(chooseEdit(redoDrag));
    EXPECT_NEAR(blueShare(QStringLiteral("tool-histories-transform-redone.png")), scaled, 0.05);

    // Done: the document's history has the tool's work as one step.
    const auto done = editor.waitForBox(QStringLiteral("transform bar controls: "), QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().right(3000).toStdString();
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    ASSERT_TRUE(editor.turnCompareOff());
    const QStringList applied = historyRows();
    ASSERT_EQ(applied.size(), before.size() + 1) << applied.join(u'|').toStdString();
    EXPECT_EQ(applied[0].toStdString(), "Free Transform: Apply");
    EXPECT_EQ(applied.mid(1).join(u'|').toStdString(), before.join(u'|').toStdString());
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo Free Transform: Apply");
    EXPECT_NEAR(blueShare(QStringLiteral("tool-histories-transform-applied.png")), scaled, 0.05);
    ASSERT_TRUE(chooseEdit(QStringLiteral("Undo Free Transform: Apply")));
    EXPECT_LT(blueShare(QStringLiteral("tool-histories-transform-apply-undone.png")), 0.05) << "one undo takes the whole tool back";
    ASSERT_TRUE(chooseEdit(QStringLiteral("Redo Free Transform: Apply")));
    EXPECT_NEAR(blueShare(QStringLiteral("tool-histories-transform-apply-redone.png")), scaled, 0.05);
    const QRect placed = solidBoxOf(QImage(editor.screenshot(QStringLiteral("tool-histories-transform-placed.png"))), isRed, 0.1);

    // Cancel: the tool's steps go, and the document's history and picture are as they were.
    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QRect small = solidBoxOf(QImage(editor.screenshot(QStringLiteral("tool-histories-transform-again.png"))), isRed, 0.1);
    ASSERT_FALSE(small.isEmpty());
    editor.drag(small.center(), small.center() + QPoint(small.width() / 2, small.height() / 3), 16, 0.03);
    editor.settle(1.5);
    EXPECT_EQ(historyRows().value(1).toStdString(), "Free Transform mode entered");
    const auto cancel = editor.waitForBox(QStringLiteral("transform bar controls: "), QStringLiteral("cancelButton"));
    ASSERT_TRUE(cancel) << editor.log().right(3000).toStdString();
    editor.clickAt(cancel->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("from mode 4 to mode 2 ended"), 2, 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    EXPECT_EQ(historyRows().join(u'|').toStdString(), applied.join(u'|').toStdString());
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo Free Transform: Apply");
    const QRect cancelled = solidBoxOf(QImage(editor.screenshot(QStringLiteral("tool-histories-transform-cancelled.png"))), isRed, 0.1);
    EXPECT_LE(std::abs(cancelled.left() - placed.left()) + std::abs(cancelled.top() - placed.top()), 4)
        << "the layer lies where the applied transform put it";
    editor.terminate(2);
}

TEST_F(EditorToolHistories, CloneAndStampStrokesAreItsOwnStepsAndApplyAddsOneStep)
{
    const QString photo = home.path() + QStringLiteral("/halves.png");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#4060a0"), QStringLiteral("-fill"), QStringLiteral("#d09040"),
                                   QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 599,799")}));
    ASSERT_TRUE(editor.openOnScreen({photo}, kChromeLines)) << editor.log().right(3000).toStdString();
    // A step of the document's own, so that its History panel opens.
    editor.clickAt(editor.canvasArea().center(), {}, 0.6);
    editor.key(QStringLiteral("ctrl+0"), 1.0);
    editor.key(QStringLiteral("ctrl+bracketleft"), 1.5);
    editor.key(QStringLiteral("ctrl+bracketleft"), 1.5);
    const QStringList before = historyRows();
    ASSERT_GE(before.size(), 3) << editor.log().right(3000).toStdString();

    // The share of orange in the slate half, wherever the mode's layout puts the picture (rows
    // across a stroke hold little slate).
    const auto orangeInSlate = [&](const QString& shot) {
        const QImage image(editor.screenshot(shot));
        return shareOf(image.copy(solidBoxOf(image, isSlate, 0.05)), isOrange);
    };
    const QRect slateHalf = solidBoxOf(QImage(editor.screenshot(QStringLiteral("tool-histories-clone-opened.png"))), isSlate, 0.15);
    ASSERT_FALSE(slateHalf.isEmpty());
    ASSERT_TRUE(editor.enterMode(slateHalf.center(), QStringLiteral("ctrl+j"), 3)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("canvas hint: Click to set the source"), 10));
    editor.settle(1.5);
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo (disabled)")
        << "the tool starts with nothing to undo: its history begins at its entry";
    // The halves as the tool shows them.
    QRect light, dark;
    const auto findHalves = [&](const QString& shot) {
        const QImage image(editor.screenshot(shot));
        light = solidBoxOf(image, isOrange, 0.15);
        dark = solidBoxOf(image, isSlate, 0.15);
        return !light.isEmpty() && !dark.isEmpty();
    };
    ASSERT_TRUE(findHalves(QStringLiteral("tool-histories-clone-entered.png")));

    // The source in the orange half, a stroke across the slate one at height `y`.
    const auto stroke = [&](int y) {
        editor.moveTo(QPoint(light.center().x(), y), 0.3);
        editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
        editor.settle(0.5);
        const QPoint from(dark.left() + dark.width() / 4, y), to(dark.right() - dark.width() / 4, y);
        editor.moveTo(from, 0.2);
        editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        for (int i = 1; i <= 12; ++i)
            editor.moveTo(from + (to - from) * i / 12, 0.02);
        editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        editor.moveTo(QPoint(dark.center().x(), dark.bottom() - 10), 2.5);
        return QRect(from.x() + 10, y - 5, to.x() - from.x() - 20, 10);
    };
    const auto orangeIn = [&](const QString& shot, const QRect& band) { return shareOf(QImage(editor.screenshot(shot)).copy(band), isOrange); };
    const QRect band = stroke(dark.top() + dark.height() / 3);
    EXPECT_GT(orangeIn(QStringLiteral("tool-histories-clone-painted.png"), band), 0.6) << "the stroke shows the source";
    const QStringList inTool = historyRows();
    EXPECT_EQ(inTool.join(u'|').toStdString(), "Clone & Stamp: Brush|Clone and Stamp mode entered");
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo Clone & Stamp: Brush");

    ASSERT_TRUE(chooseEdit(QStringLiteral("Undo Clone & Stamp: Brush"))) << editor.log().right(3000).toStdString();
    EXPECT_LT(orangeIn(QStringLiteral("tool-histories-clone-undone.png"), band), 0.05) << "the stroke is gone from the canvas";
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo (disabled)") << "not back into the document's steps";
    ASSERT_TRUE(chooseEdit(QStringLiteral("Redo Clone & Stamp: Brush")));
    EXPECT_GT(orangeIn(QStringLiteral("tool-histories-clone-redone.png"), band), 0.6);

    // Apply: one step of the document's history, the stroke on the picture.
    const auto apply = editor.waitForBox(QStringLiteral("clone bar: "), QStringLiteral("applyButton"));
    ASSERT_TRUE(apply) << editor.log().right(3000).toStdString();
    editor.clickAt(apply->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 3 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    ASSERT_TRUE(editor.turnCompareOff());
    const QStringList applied = historyRows();
    ASSERT_EQ(applied.size(), before.size() + 1) << applied.join(u'|').toStdString();
    EXPECT_EQ(applied[0].toStdString(), "Clone And Stamp: Apply");
    EXPECT_EQ(applied.mid(1).join(u'|').toStdString(), before.join(u'|').toStdString());
    EXPECT_EQ(editItem(QStringLiteral("Undo")), "Undo Clone And Stamp: Apply");
    const double painted = orangeInSlate(QStringLiteral("tool-histories-clone-applied.png"));
    EXPECT_GT(painted, 0.01) << "the stroke is on the picture";

    // A stroke undone inside the tool leaves nothing to apply: the document's history stays.
    ASSERT_TRUE(editor.enterMode(slateHalf.center(), QStringLiteral("ctrl+j"), 3)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("canvas hint: Click to set the source"), 2, 10));
    editor.settle(1.5);
    ASSERT_TRUE(findHalves(QStringLiteral("tool-histories-clone-again.png")));
    const QRect lower = stroke(dark.top() + dark.height() * 2 / 3);
    EXPECT_GT(orangeIn(QStringLiteral("tool-histories-clone-second.png"), lower), 0.6);
    ASSERT_TRUE(chooseEdit(QStringLiteral("Undo Clone & Stamp: Brush")));
    EXPECT_LT(orangeIn(QStringLiteral("tool-histories-clone-second-undone.png"), lower), 0.05);
    const auto applyAgain = editor.waitForBox(QStringLiteral("clone bar: "), QStringLiteral("applyButton"));
    ASSERT_TRUE(applyAgain);
    editor.clickAt(applyAgain->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("from mode 3 to mode 2 ended"), 2, 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    EXPECT_EQ(historyRows().join(u'|').toStdString(), applied.join(u'|').toStdString());
    EXPECT_NEAR(orangeInSlate(QStringLiteral("tool-histories-clone-nothing-applied.png")), painted, 0.005)
        << "the first stroke stays, the undone one was not applied";
    editor.terminate(2);
}

} // namespace
