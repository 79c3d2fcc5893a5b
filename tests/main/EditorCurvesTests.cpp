// The curves filter as a new user meets it: Curves added from the catalogue, a point added in its
// curve box brightens the picture, and the filter list's Filters Amount slider weakens it again.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kCurveBox = QStringLiteral("curves editor: ");
const QString kFooter = QStringLiteral("footer: ");

class EditorCurves : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // The newest box logged under `prefix` with `name`, waited for; must lie inside `frame`.
    std::optional<QRect> shownBox(const QString& prefix, const QString& name, const QRect& frame)
    {
        for (int i = 0; i < 60; ++i) {
            if (auto box = lastNamed(editor.lastLoggedBoxes(prefix), name); box && frame.contains(*box))
                return box;
            editor.settle(0.25);
        }
        return std::nullopt;
    }
    // Where the editor last said a control is ("control <name> at x,y"); a null point when it did not.
    QPoint controlAt(const QString& name) const
    {
        return editor.controlAt(name).value_or(QPoint());
    }
    bool clickControl(const QString& name)
    {
        const QPoint at = controlAt(name);
        if (at.isNull())
            return false;
        editor.clickAt(at);
        return true;
    }
    double brightnessAfterRender(const QString& name, int rendersBefore, const QRect& frame)
    {
        EXPECT_TRUE(editor.waitForLogCount(kShown, rendersBefore + 1, 30)) << name.toStdString();
        editor.settle(1.0);
        return screenshots::canvasBrightness(QImage(editor.screenshot(name)), frame);
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorCurves, APointBrightensAndTheFiltersAmountWeakensIt)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));
    const double plain = screenshots::canvasBrightness(QImage(editor.screenshot(QStringLiteral("curves-opened.png"))), frame);

    // "+ Add Filters" above the first row opens the catalogue; "curves" finds the filter.
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect first = filterRows.first().second;
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, first));
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10)) << editor.log().right(3000).toStdString();
    editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("curves")});
    editor.settle(0.5);
    std::optional<QRect> curvesRow;
    for (int i = 0; i < 40 && !curvesRow; ++i) {
        curvesRow = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("Curves"));
        editor.settle(0.25);
    }
    ASSERT_TRUE(curvesRow) << editor.log().right(3000).toStdString();
    const int rows = editor.logCount(kRows);
    editor.clickAt(curvesRow->center());
    ASSERT_TRUE(editor.waitForLogCount(kRows, rows + 1, 15));
    editor.settle(1.0);
    // The new filter is the last row: the wheel over the panel brings it and the footer into view.
    editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 40; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.settle(1.0);

    // The curve box is shown; a click at (0.5, 0.8) of it adds a point that lifts the mid-tones.
    const auto box = shownBox(kCurveBox, QStringLiteral("curve view"), frame);
    editor.screenshot(QStringLiteral("curves-added.png"));
    ASSERT_TRUE(box) << editor.log().right(4000).toStdString();
    int renders = editor.logCount(kShown);
    editor.clickAt(box->topLeft() + QPoint(5 + 100, 222 - (21 + 159)));
    const double curved = brightnessAfterRender(QStringLiteral("curves-point-added.png"), renders, frame);
    EXPECT_GT(curved, plain + 15) << "plain " << plain << ", with the point " << curved;

    // The footer's Filters Amount slider, dragged to its left end, takes the filters' effect away.
    const auto amount = shownBox(kFooter, QStringLiteral("Filters Amount"), frame);
    ASSERT_TRUE(amount) << editor.log().right(4000).toStdString();
    renders = editor.logCount(kShown);
    const QPoint start(amount->center().x(), amount->bottom() - 6);
    editor.moveTo(start);
    editor.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int step = 1; step <= 6; ++step)
        editor.moveTo(start - QPoint(amount->width() * step / 5, 0));
    editor.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    const double weakened = brightnessAfterRender(QStringLiteral("curves-amount-zero.png"), renders, frame);
    EXPECT_LT(weakened, curved - 10) << "with the point " << curved << ", amount at zero " << weakened;
    EXPECT_NEAR(weakened, plain, 4);

    editor.requestTermination();
    editor.waitForWindowCount(2);
    editor.waitForExit(15);
}

TEST_F(EditorCurves, LensCorrectionSlidesItsEditorAboveTheFilters)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect firstRow = filterRows.first().second;

    // Lens > Lens Correction... enters the lens correction mode.
    ASSERT_TRUE(clickControl(QStringLiteral("menu title Lens"))) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("menu Lens holds Defringe|Lens Correction..."), 5));
    editor.screenshot(QStringLiteral("lens-menu.png"));
    // Its second row, by the keyboard.
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Return")});
    editor.settle(1.5);
    const auto slot = shownBox(QStringLiteral("filter list: "), QStringLiteral("lens and transform slot"), frame);
    editor.screenshot(QStringLiteral("lens-slot-shown.png"));
    ASSERT_TRUE(slot) << editor.log().right(4000).toStdString();
    EXPECT_GT(slot->height(), 20);
    EXPECT_LE(slot->top(), firstRow.top()) << "the slot sits above the rows";

    // Escape leaves the mode: the editor slides out.
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("lens-slot-hidden.png"));
    editor.requestTermination();
    editor.waitForWindowCount(2);
    editor.waitForExit(15);
}

} // namespace
