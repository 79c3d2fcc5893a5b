// Lens correction and white balance as a new user meets them: a photo whose EXIF names a lens the
// lens database knows gets "Lens and Transform" from the catalogue, and ticking "Lens Profile
// Correction" lifts its corners; "White Balance" added to a grey photo turns warm as its
// temperature slider is dragged, and its preset button then reads "Custom".
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// The tests drive a running editor with synthetic mouse and keyboard input and learn its state
// from two sources: labelled lines in its log and the pixels of screenshots. Both follow one path:
// make a flat photo, open it, measure a patch, add a filter through the catalogue, find a
// control's logged box, operate it and measure the same patch again. Line counts are read before
// an action, so that the wait after it needs a new line and cannot be satisfied by an old one.
const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kControls = QStringLiteral("editor controls: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kLensSwitch = QStringLiteral("lens switch AutoLensCorrectionOn: ");
const QString kPreset = QStringLiteral("white balance preset: ");

// Mean red minus mean blue over a box of the screenshot.
double warmth(const QImage& shot, const QRect& box)
{
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the box, hence <= in both
    // loops.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            // Neutral grey adds 0, a warm pixel such as (200, 150, 120) adds 80, and a bluish one
            // counts negative.
            sum += qRed(p) - qBlue(p);
            ++count;
        }
    return count ? sum / count : 0;
}

class LensAndWhiteBalance : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // A flat grey JPEG of 1200 × 800.
    QString greyPhoto(const QString& name, const QString& colour)
    {
        const QString photo = home.path() + QLatin1Char('/') + name;
        // EXPECT, because ASSERT returns without a value and would not compile in a function
        // returning QString. After a failed convert the path is still returned.
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:") + colour, photo}),
                  0);
        return photo;
    }
    // Opens the photo and waits for its first full picture; the window's frame.
    QRect open(const QString& photo)
    {
        EXPECT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
        return editor.windowGeometry(editor.visibleWindows().value(0));
    }
    // Adds the catalogue's filter found by typing `search`, then scrolls the panel to its end.
    bool addFilter(const QString& search, const QString& name, const QRect& frame)
    {
        const auto filterRows = editor.lastLoggedBoxes(kRows);
        if (filterRows.isEmpty())
            return false;
        // Read before the add, while this box is current; it places the click that opens the
        // catalogue and later the pointer for scrolling.
        const QRect first = filterRows.first().second;
        const int catalogueLines = editor.logCount(kCatalogue);
        editor.clickAt(addFiltersPoint(editor, first));
        if (!editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10))
            return false;
        editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), search});
        editor.settle(0.5);
        std::optional<QRect> row;
        // The list may still be following the typed search, so the row is looked up by its full
        // name up to 40 times, 0.25 s apart, about 10 s in all.
        for (int i = 0; i < 40 && !row; ++i) {
            row = lastNamed(editor.lastLoggedBoxes(kCatalogue), name);
            if (!row)
                editor.settle(0.25);
        }
        if (!row)
            return false;
        const int rows = editor.logCount(kRows);
        editor.clickAt(row->center());
        if (!editor.waitForLogCount(kRows, rows + 1, 15))
            return false;
        editor.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        editor.settle(1.0);
        // Wheel clicks go to whatever lies under the pointer, so it is first put in the column of
        // the filter rows, 60 % down the window.
        editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
        // Button 5 is one wheel notch down under X11.
        for (int i = 0; i < 25; ++i)
            editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
        editor.settle(1.0);
        return true;
    }
    // The control's box once the panel has stopped scrolling (two reads alike).
    std::optional<QRect> control(const QString& name)
    {
        std::optional<QRect> last;
        // Equal reads must be consecutive, 0.4 s apart; a read that misses the control clears the
        // earlier one. After 40 reads the last one is returned as it is: possibly still moving, or
        // empty, so callers check it.
        for (int i = 0; i < 40; ++i) {
            auto box = lastNamed(editor.lastLoggedBoxes(kControls), name);
            if (box && last && *box == *last)
                return box;
            last = box;
            editor.settle(0.4);
        }
        return last;
    }
    void quit()
    {
        editor.requestTermination();
        editor.waitForWindowCount(2);
        editor.waitForExit(15);
    }

    // Declared before the editor, so it is constructed first and destroyed only after the editor
    // object is gone.
    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(LensAndWhiteBalance, LensProfileCorrectionLiftsTheCornersOfAKnownLens)
{
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString photo = greyPhoto(QStringLiteral("canon.jpg"), QStringLiteral("#505050"));
    // The generated JPEG names no camera or lens; these tags supply the body, lens, focal length
    // and aperture for the correction to go by.
    ASSERT_EQ(QProcess::execute(QStringLiteral("exiftool"),
                                {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Canon"),
                                 QStringLiteral("-Model=Canon EOS 5D Mark II"),
                                 QStringLiteral("-LensModel=Canon EF 24-105mm f/4L IS USM"), QStringLiteral("-FocalLength=24"),
                                 QStringLiteral("-FNumber=4"), photo}),
              0);
    const QRect frame = open(photo);
    const QImage before(editor.screenshot(QStringLiteral("lens-opened.png")));
    // The picture: the solid grey area of the canvas.
    const QRect picture = screenshots::solidBoxOf(before, [](QRgb p) {
        // 0x50 is 80, so each channel may lie between 69 and 91.
        return std::abs(qRed(p) - 0x50) < 12 && std::abs(qGreen(p) - 0x50) < 12 && std::abs(qBlue(p) - 0x50) < 12;
    });
    // Also keeps the patch below usable: at 201 pixels wide, a twentieth is still 10.
    ASSERT_GT(picture.width(), 200) << "picture box " << picture.width() << "x" << picture.height();
    // The right-hand corner: the catalogue, once opened, stands over the left of the canvas.
    const QSize patch(picture.width() / 20, picture.height() / 20);
    // Inset from the edges, so that no border pixel enters the mean: four rows stay free above the
    // patch and five columns to its right.
    const QRect corner(picture.topRight() + QPoint(-4 - patch.width(), 4), patch);
    const double plainCorner = screenshots::meanBrightness(before, corner);

    ASSERT_TRUE(addFilter(QStringLiteral("lens"), QStringLiteral("Lens and Transform"), frame))
        << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("lens-filter-added.png"));
    // The switches stand above the Distortion slider, one row each: profile, aberration, defringe.
    const auto distortion = control(QStringLiteral("Lens and Transform/Distortion"));
    ASSERT_TRUE(distortion) << editor.log().right(4000).toStdString();
    const int renders = editor.logCount(kShown);
    const int switches = editor.logCount(kLensSwitch);
    // Three rows of 23 pixels put the profile row at 69 to 46 pixels above the slider; adding 11
    // aims at its middle, 58 above.
    editor.clickAt(QPoint(distortion->x() + 40, distortion->top() - 3 * 23 + 11));
    ASSERT_TRUE(editor.waitForLogCount(kLensSwitch, switches + 1, 10)) << editor.log().right(3000).toStdString();
    // A new line alone proves only that the switch was reported; the text from the label's last
    // occurrence onwards shows that it is now on.
    EXPECT_TRUE(editor.log().mid(editor.log().lastIndexOf(kLensSwitch)).startsWith(kLensSwitch + QStringLiteral("on")));
    const QImage after = editor.shotAfterRender(QStringLiteral("lens-profile-on.png"), renders);
    const double correctedCorner = screenshots::meanBrightness(after, corner);
    EXPECT_GT(correctedCorner, plainCorner + 20) << "corner before " << plainCorner << ", after " << correctedCorner;
    quit();
}

TEST_F(LensAndWhiteBalance, DraggingTheTemperatureWarmsThePictureAndMakesThePresetCustom)
{
    const QRect frame = open(greyPhoto(QStringLiteral("grey.jpg"), QStringLiteral("#808080")));
    const QImage before(editor.screenshot(QStringLiteral("white-balance-opened.png")));
    // Covers 25 to 50 % of the window's width and 35 to 60 % of its height; a 1200 × 800 window
    // gives a 300 × 200 box at offset (300, 280).
    const QRect middle(frame.x() + frame.width() * 25 / 100, frame.y() + frame.height() * 35 / 100, frame.width() / 4,
                       frame.height() / 4);
    const double plain = warmth(before, middle);

    ASSERT_TRUE(addFilter(QStringLiteral("white"), QStringLiteral("White Balance"), frame))
        << editor.log().right(3000).toStdString();
    const auto slider = control(QStringLiteral("White Balance/Temperature"));
    editor.screenshot(QStringLiteral("white-balance-added.png"));
    ASSERT_TRUE(slider) << editor.log().right(4000).toStdString();

    const int renders = editor.logCount(kShown);
    const int presets = editor.logCount(kPreset);
    // Half the box's width is where the drag begins; the height is taken from the lower edge, 6
    // pixels up.
    const QPoint start(slider->x() + slider->width() / 2, slider->bottom() - 6);
    editor.moveTo(start);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Eight moves of a twentieth of the width with the button held, so the slider receives a drag
    // and not one jump. On a 200 pixel box each move is 10 pixels and the last ends 80 right of
    // the middle, at 90 % of the width.
    for (int step = 1; step <= 8; ++step)
        editor.moveTo(start + QPoint(slider->width() * step / 20, 0));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const double warmer = warmth(editor.shotAfterRender(QStringLiteral("white-balance-dragged.png"), renders), middle);
    // The photo is neutral grey, so the difference starts near 0 and the margin of 10 has to come
    // from the drag.
    EXPECT_GT(warmer, plain + 10) << "red minus blue before " << plain << ", after " << warmer;
    ASSERT_TRUE(editor.waitForLogCount(kPreset, presets + 1, 5));
    EXPECT_TRUE(editor.log().mid(editor.log().lastIndexOf(kPreset)).startsWith(kPreset + QStringLiteral("Custom")));
    quit();
}

} // namespace
