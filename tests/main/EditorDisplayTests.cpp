// The editor on an X display, started as a new user starts it; each case keeps a screenshot.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

// The right-hand panel shows the picture's colours as well (the layer thumbnails, the histogram):
// measures of the canvas leave the panel, the window's right 300 points, out.
template <class Match>
QRect canvasBox(const QImage& shot, Match match)
{
    // Works on a converted copy, so the caller's shot stays as it was and can be measured again
    // for another colour; RGB32 is also a format QPainter can draw on.
    QImage canvas = shot.convertToFormat(QImage::Format_RGB32);
    // The window is taken to be whatever is brighter than the near-black screen around it: a pixel
    // of (10,10,10) sums to 30 and counts as background, (11,10,10) as window.
    const QRect window = boxOf(canvas, [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 30; });
    // A shot without a window has no right edge to measure from, so nothing is blanked. The braces
    // also end the painter before the canvas is read below.
    if (!window.isEmpty()) {
        QPainter painter(&canvas);
        painter.fillRect(QRect(QPoint(window.right() - 300, 0), QPoint(canvas.width(), canvas.height())), Qt::black);
    }
    // The panel is black by now, so a match must not accept black, or the blanked strip would
    // count as picture.
    return boxOf(canvas, match);
}

// Every case gets a fixture object of its own. The editor is a local of the test body, so it is
// gone before the home folder below is.
class EditorOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no editor is started without a
        // display.
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    QString makeImage(const QString& name, const QStringList& convertArguments)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        QStringList arguments = convertArguments;
        arguments << path;
        // ASSERT_ macros return without a value and cannot be used in a function that returns one.
        // A failed conversion is therefore recorded here, and the path is still returned.
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), arguments), 0);
        return path;
    }

    rvtest::ScopedHome home;
};

TEST_F(EditorOnScreen, WithNoArgumentTheOpenImageScreenIsShown)
{
    EditorProcess editor;
    editor.start({}, QStringLiteral("xcb"));
    // Waits for the end of the transition, not for the window alone; the pause after it lets the
    // screen finish drawing before the shot.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"))) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage shot(editor.screenshot(QStringLiteral("editor-open-image-screen.png")));
    ASSERT_FALSE(shot.isNull());
    // The "Open Image" button is the screen's one teal patch.
    const double teal = shareOf(shot, isTeal);
    // The limit is a share of the shot: in one of 1000 x 1000 pixels, more than 2000 would have to
    // be teal.
    EXPECT_GT(teal, 0.002);
    EXPECT_EQ(editor.terminate(), 0);
}

TEST_F(EditorOnScreen, WithAJpegTheDocumentWindowOpensInEditing)
{
    const QString image = makeImage(QStringLiteral("photo.jpg"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#d02020")});
    EditorProcess editor;
    editor.start({image}, QStringLiteral("xcb"));
    // An image on the command line leads to mode 2, where a start without one ends in mode 100.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage shot(editor.screenshot(QStringLiteral("editor-editing-window.png")));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(editor.terminate(), 0);
}

TEST_F(EditorOnScreen, A24MegapixelPhotoShowsUprightAndFollowsZoomPanAndFit)
{
    // Stored landscape with red on the left and blue on the right, tagged "turn a quarter clockwise
    // to view": upright it is a portrait, red above blue.
    const QString image = makeImage(QStringLiteral("portrait.jpg"),
                                    {QStringLiteral("-size"), QStringLiteral("6000x4000"), QStringLiteral("xc:#d02020"),
                                     QStringLiteral("-fill"), QStringLiteral("#2040d0"), QStringLiteral("-draw"),
                                     QStringLiteral("rectangle 3000,0 5999,3999"), QStringLiteral("-quality"), QStringLiteral("90")});
    // The # after the tag name makes exiftool take 6 as the raw number instead of a description,
    // and -overwrite_original leaves no backup copy beside the photo.
    ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"), {QStringLiteral("-q"), QStringLiteral("-overwrite_original"),
                                                             QStringLiteral("-Orientation#=6"), image}), 0);
    EditorProcess editor;
    // The cases here that wait for the "full preview shown" line start the editor with "debug";
    // those that wait for mode changes do without.
    editor.start({image}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    const qsizetype lowRes = editor.log().indexOf(QStringLiteral("low-resolution"));
    // indexOf gives -1 for a missing line, which would pass the "comes before" check below, so
    // presence is checked first.
    ASSERT_GE(lowRes, 0) << "the fast picture comes first";
    EXPECT_LT(lowRes, editor.log().indexOf(QStringLiteral("full preview shown")));
    editor.settle(1.0);

    const QImage fit(editor.screenshot(QStringLiteral("editor-24mp-fit.png")));
    const QRect red = canvasBox(fit, isRed), blue = canvasBox(fit, isBlue);
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());
    EXPECT_LT(red.center().y(), blue.center().y()) << "upright: red above blue";
    // The union of both halves is the whole picture; its centre is the zoom anchor and its height
    // the reference for the last check.
    const QRect picture = red | blue;
    EXPECT_GT(picture.height(), picture.width()) << "upright: a portrait";

    // Zoom in at the centre of the picture, drag it, zoom back out to the fitted size.
    const QPoint centre = picture.center();
    // Pixels of the shot are used directly as pointer positions on the screen.
    const QString x = QString::number(centre.x()), y = QString::number(centre.y());
    ASSERT_TRUE(editor.xdotool({QStringLiteral("mousemove"), x, y}));
    // X reports the wheel as buttons: a click of 4 is one notch up, a click of 5 one notch down.
    for (int i = 0; i < 4; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("4")});
    editor.settle(1.5);
    const QImage zoomed(editor.screenshot(QStringLiteral("editor-24mp-zoomed.png")));
    // A share is compared, not a box: a zoomed picture may run past the canvas edges, where its
    // box would stop growing.
    const double zoomedShare = shareOf(zoomed, [](QRgb p) { return isRed(p) || isBlue(p); });
    EXPECT_GT(zoomedShare, shareOf(fit, [](QRgb p) { return isRed(p) || isBlue(p); }));

    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Ten moves of 30 pixels with the button held make a drag of 300 pixels straight down, in
    // steps as a hand would do it.
    for (int step = 1; step <= 10; ++step)
        editor.xdotool({QStringLiteral("mousemove"), x, QString::number(centre.y() + step * 30)});
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    editor.settle(1.5);
    const QImage panned(editor.screenshot(QStringLiteral("editor-24mp-panned.png")));
    // Dragging down shows more of the top half: more red than before.
    EXPECT_GT(shareOf(panned, isRed), shareOf(zoomed, isRed));

    editor.xdotool({QStringLiteral("mousemove"), x, y});   // back over the picture
    // Twelve notches out against four in: the eight extra ones must stop at the fitted scale, or
    // the height check below fails.
    for (int i = 0; i < 12; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.settle(1.5);
    const QImage refit(editor.screenshot(QStringLiteral("editor-24mp-refit.png")));
    const QRect again = canvasBox(refit, isRed) | canvasBox(refit, isBlue);
    // Five percent either way: a fitted height of 800 allows 760 to 840.
    EXPECT_NEAR(again.height(), picture.height(), picture.height() * 0.05);
    EXPECT_EQ(editor.terminate(), 0);
}

TEST_F(EditorOnScreen, WheelStepsInThenOutReturnToTheSameScale)
{
    const QString image = makeImage(QStringLiteral("steps.jpg"),
                                    {QStringLiteral("-size"), QStringLiteral("3000x2000"), QStringLiteral("xc:#d02020")});
    EditorProcess editor;
    editor.start({image}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.0);
    const QRect fitted = canvasBox(QImage(editor.screenshot(QStringLiteral("editor-steps-fit.png"))), isRed);
    ASSERT_FALSE(fitted.isEmpty());
    // Off the centre, so that the anchor matters too.
    const QPoint at = fitted.center() + QPoint(fitted.width() / 5, -fitted.height() / 6);
    // For a fitted picture of 900 x 600 the point lies 180 right of and 100 above the centre,
    // still well inside the red.
    editor.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    // The pause after each notch lets one step finish before the next arrives.
    auto wheel = [&](const char* button) {
        editor.xdotool({QStringLiteral("click"), QString::fromLatin1(button)});
        editor.settle(0.4);
    };
    // One step in (above the fitted scale, so that nothing is clamped), then in and out again.
    wheel("4");
    editor.settle(1.0);
    // This shot after one step is the reference for the return, not the fitted one.
    const QRect once = canvasBox(QImage(editor.screenshot(QStringLiteral("editor-steps-in.png"))), isRed);
    wheel("4");
    wheel("5");
    editor.settle(1.0);
    const QRect back = canvasBox(QImage(editor.screenshot(QStringLiteral("editor-steps-in-out.png"))), isRed);
    // Proves that the wheel did something; without it, an editor that ignores the wheel would pass
    // the checks below.
    EXPECT_GT(once.width(), fitted.width());
    EXPECT_NEAR(back.width(), once.width(), 2);
    EXPECT_NEAR(back.height(), once.height(), 2);
    // Equal sizes only show that the scale came back. If the steps in and out held different
    // points still, the picture would have the right size but be shifted, which left and top
    // reveal.
    EXPECT_NEAR(back.left(), once.left(), 2);
    EXPECT_NEAR(back.top(), once.top(), 2);
    EXPECT_EQ(editor.terminate(), 0);
}

// Red on the left, blue on the right, as the test photo was made.
bool isLandscapeRedLeft(const QImage& shot)
{
    const QRect red = canvasBox(shot, isRed), blue = canvasBox(shot, isBlue);
    // A colour that is not found makes the answer false before any centre is compared.
    return !red.isEmpty() && !blue.isEmpty() && red.center().x() < blue.center().x() &&
           (red | blue).width() > (red | blue).height();
}

// The same test as above turned a quarter: the centres are compared from top to bottom, and the
// height must exceed the width.
bool isPortraitRedTop(const QImage& shot)
{
    const QRect red = canvasBox(shot, isRed), blue = canvasBox(shot, isBlue);
    return !red.isEmpty() && !blue.isEmpty() && red.center().y() < blue.center().y() &&
           (red | blue).height() > (red | blue).width();
}

TEST_F(EditorOnScreen, KeysEnterAndLeaveCropTurnThePictureAndUndoAndRedoTheTurn)
{
    const QString image = makeImage(QStringLiteral("halves.jpg"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#d02020"),
                                     QStringLiteral("-fill"), QStringLiteral("#2040d0"), QStringLiteral("-draw"),
                                     QStringLiteral("rectangle 600,0 1199,799")});
    EditorProcess editor;
    editor.start({image}, QStringLiteral("xcb"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage opened(editor.screenshot(QStringLiteral("editor-keys-opened.png")));
    ASSERT_TRUE(isLandscapeRedLeft(opened));
    // The pointer over the picture and one click give the window the keyboard, as a user would.
    const QPoint centre = (canvasBox(opened, isRed) | canvasBox(opened, isBlue)).center();
    editor.xdotool({QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y())});
    editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    editor.settle(0.5);

    editor.xdotool({QStringLiteral("key"), QStringLiteral("c")});
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 7 ended"), 15)) << editor.log().toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("editor-keys-crop-mode.png"));
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    // The log already holds a "to mode 2 ended" line from the opening, so the wait names mode 7 as
    // the start; the shorter text could match the old line.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 7 to mode 2 ended"), 15)) << editor.log().toStdString();
    editor.settle(1.0);

    // A turn to the right puts the left (red) half on top; undo brings the landscape back, redo the turn.
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+bracketright")});
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("the picture turns right"), 10));
    // A quarter turn swaps the sides, 1200 x 800 to 800 x 1200. The later steps build on this
    // turn, so the case stops here if it fails.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("the canvas shows the image turned to 800 x 1200"), 10))
        << editor.log().toStdString();
    editor.settle(1.5);
    EXPECT_TRUE(isPortraitRedTop(QImage(editor.screenshot(QStringLiteral("editor-keys-turned.png")))));
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+z")});
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("undo of"), 10)) << "Ctrl+Z undoes the last step";
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("the canvas shows the image turned to 1200 x 800"), 10));
    editor.settle(1.5);
    EXPECT_TRUE(isLandscapeRedLeft(QImage(editor.screenshot(QStringLiteral("editor-keys-undone.png")))));
    editor.xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+z")});
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("redo of"), 10)) << "Ctrl+Shift+Z redoes it";
    // The first turn logged this same line, so only a second one shows that the redo reached the
    // canvas.
    EXPECT_TRUE(editor.waitForLogCount(QStringLiteral("the canvas shows the image turned to 800 x 1200"), 2, 10));
    editor.settle(1.5);
    EXPECT_TRUE(isPortraitRedTop(QImage(editor.screenshot(QStringLiteral("editor-keys-redone.png")))));
    // The edited document asks whether to save before it closes; the answer is not this test's.
    editor.terminate(3);
}

// The open panel's file name field takes a typed "c" as text; no tool starts.
TEST_F(EditorOnScreen, TypingCIntoATextFieldOnlyTypes)
{
    EditorProcess editor;
    editor.start({}, QStringLiteral("xcb"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 100 ended"))) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage screen(editor.screenshot(QStringLiteral("editor-typing-open-screen.png")));
    // Matches teal by its low red: (30,150,160) counts, (70,150,160) does not. The centre of the
    // box is clicked, which relies on the button being the only such patch.
    const QRect button = boxOf(screen, [](QRgb p) { return qRed(p) < 60 && qGreen(p) > 100 && qBlue(p) > 100; });
    ASSERT_FALSE(button.isEmpty());
    editor.xdotool({QStringLiteral("mousemove"), QString::number(button.center().x()), QString::number(button.center().y())});
    editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    editor.settle(2.0);
    editor.xdotool({QStringLiteral("type"), QStringLiteral("ccc")});
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("editor-typing-into-field.png"));
    // Checked after the pause, so that a tool started by the typing has had time to log. Leaving
    // out "ended" also catches a change to mode 7 that has not finished.
    EXPECT_FALSE(editor.log().contains(QStringLiteral("to mode 7")));
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    editor.settle(0.5);
    EXPECT_EQ(editor.terminate(), 0);
}

} // namespace
