// The turned crop and the free transform bar on an X display, tried as a new user tries them: an
// applied crop turned by 10° shows on the canvas as the export has it, and the free transform
// frame follows a typed width, a mirror and Reset at once.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace screenshots;

const QString kTransformBar = QStringLiteral("transform bar controls: ");

bool isPicture(QRgb p) { return isRed(p) || isBlue(p); }
bool isWhite(QRgb p) { return qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235; }

// The first red row from the top in column x of `box`: where the blue sky meets the red ground.
int horizonAt(const QImage& image, const QRect& box, int x)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        if (isRed(image.pixel(x, y)))
            return y;
    return -1;
}

// The horizon's slope across the middle 80 % of `box`, in rows per column.
double horizonSlope(const QImage& image, const QRect& box)
{
    const int left = box.left() + box.width() / 10, right = box.right() - box.width() / 10;
    const int yl = horizonAt(image, box, left), yr = horizonAt(image, box, right);
    if (yl < 0 || yr < 0)
        return std::nan("");
    return double(yr - yl) / (right - left);
}

class EditorTurnedCropAndTransformBar : public EditorExportOnScreenTest {
protected:
    // Types `text` into the bar's field `name` and ends it with `key`.
    void typeInto(const QString& bar, const QString& name, const QString& text, const QString& key)
    {
        const auto field = editor.waitForBox(bar, name);
        ASSERT_TRUE(field) << editor.log().right(3000).toStdString();
        editor.clickAt(field->center(), {}, 0.4);
        editor.key(QStringLiteral("ctrl+a"), 0.2);
        editor.type(text, 40, 0.3);
        editor.key(key, 0.3);
    }
};

TEST_F(EditorTurnedCropAndTransformBar, AnAppliedTurnedCropShowsOnTheCanvasAsTheExportHasIt)
{
    // Blue sky over red ground: the turn tilts the horizon.
    const QString photo = home.path() + QStringLiteral("/horizon.png");
    ASSERT_TRUE(writeHorizonPhoto(photo));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QImage opened(editor.screenshot(QStringLiteral("turned-crop-opened.png")));
    const QRect picture = boxOf(opened, isPicture);
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(editor.applyCropTurnedByTenDegrees(picture.center(), QStringLiteral("turned-crop-turned.png"))) << editor.log().toStdString();
    ASSERT_TRUE(editor.turnCompareOff()) << "the top bar logs its Compare button";
    const QImage shown(editor.screenshot(QStringLiteral("turned-crop-applied.png")));
    {
        QFile log(rvtest::outputPath(QStringLiteral("turned-crop-editor.log")));
        if (log.open(QIODevice::WriteOnly))
            log.write(editor.log().toUtf8());
    }
    // The canvas's picture: its solid sky and ground (the layer row's small thumbnail is not solid).
    const QRect onCanvas = solidBoxOf(shown, isBlue) | solidBoxOf(shown, isRed);
    ASSERT_FALSE(onCanvas.isEmpty());

    const QImage exported = editor.exportTo(home.path() + QStringLiteral("/turned.png"), QStringLiteral("turned-crop-exported.png"));
    ASSERT_FALSE(exported.isNull()) << editor.log().right(3000).toStdString();
    EXPECT_NEAR(double(onCanvas.width()) / onCanvas.height(), double(exported.width()) / exported.height(), 0.03);
    // No dark corner on the canvas: every corner is sky or ground.
    const QRect inset = onCanvas.adjusted(3, 3, -3, -3);
    for (const QPoint& p : {inset.topLeft(), inset.topRight(), inset.bottomLeft(), inset.bottomRight()}) {
        const QRgb c = shown.pixel(p);
        EXPECT_TRUE(isPicture(c)) << p.x() << "," << p.y() << " is " << qRed(c) << " " << qGreen(c) << " " << qBlue(c);
    }
    // The horizon is turned on the canvas as in the export (10° is a slope of about 0.18).
    const double exportSlope = horizonSlope(exported, exported.rect());
    const double canvasSlope = horizonSlope(shown, onCanvas);
    ASSERT_FALSE(std::isnan(exportSlope));
    ASSERT_FALSE(std::isnan(canvasSlope));
    EXPECT_GT(std::abs(exportSlope), 0.12);
    EXPECT_NEAR(canvasSlope, exportSlope, 0.03);
    editor.terminate(3);
}

TEST_F(EditorTurnedCropAndTransformBar, TheFreeTransformFrameFollowsATypedWidthAMirrorAndResetAtOnce)
{    ASSERT_TRUE(openBlueWithRedLayer(editor, home.path())) << editor.log().right(3000).toStdString();
    const QRect picture = solidBoxOf(QImage(editor.screenshot(QStringLiteral("frame-layer-added.png"))), isRed);
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QImage entered(editor.screenshot(QStringLiteral("frame-entered.png")));
    // Fitting to the window moved the picture: the layer is measured again.
    const QRect placed = solidBoxOf(entered, isRed, 0.1);
    ASSERT_FALSE(placed.isEmpty());
    const QRect around = placed.adjusted(-30, -30, 30, 30);
    const QRect frame = boxOf(entered.copy(around), isWhite);
    ASSERT_GT(frame.width(), picture.width() / 2) << "the frame holds the layer";

    // A small move with the frame first: a released handle must not keep the frame from following.
    const QPoint inside = placed.center() + QPoint(placed.width() / 5, 0);
    editor.drag(inside, inside + QPoint(4, 0), 4, 0.03);
    editor.settle(1.0);
    typeInto(kTransformBar, QStringLiteral("textFieldWidth"), QStringLiteral("600"), QStringLiteral("Return"));
    editor.settle(1.5);
    const QImage typed(editor.screenshot(QStringLiteral("frame-width-typed.png")));

    const QRect typedFrame = boxOf(typed.copy(around), isWhite);
    const QRect typedLayer = solidBoxOf(typed, isRed, 0.1);
    EXPECT_NEAR(typedFrame.width(), frame.width() / 2.0, frame.width() * 0.08) << "the frame took the typed width";
    EXPECT_NEAR(typedLayer.width(), placed.width() / 2.0, placed.width() * 0.08) << "and so did the layer";

    const auto flip = editor.waitForBox(kTransformBar, QStringLiteral("flipHorizontalButton"));
    ASSERT_TRUE(flip);
    editor.clickAt(flip->center(), {}, 0.6);
    editor.settle(1.5);
    const QRect flippedFrame = boxOf(QImage(editor.screenshot(QStringLiteral("frame-mirrored.png"))).copy(around), isWhite);
    EXPECT_NEAR(flippedFrame.width(), typedFrame.width(), 6) << "a mirror keeps the frame's size";
    EXPECT_NEAR(flippedFrame.center().x(), typedFrame.center().x(), 6) << "and its place";
    EXPECT_TRUE(editor.lastLoggedLine(QStringLiteral("transform bar values: ")).endsWith(QStringLiteral("angle 0")))
        << "a mirror is not a turn: " << editor.lastLoggedLine(QStringLiteral("transform bar values: ")).toStdString();

    const auto reset = editor.waitForBox(kTransformBar, QStringLiteral("resetButton"));
    ASSERT_TRUE(reset);
    editor.clickAt(reset->center(), {}, 0.6);
    editor.settle(1.5);
    const QRect resetFrame = boxOf(QImage(editor.screenshot(QStringLiteral("frame-reset.png"))).copy(around), isWhite);
    EXPECT_NEAR(resetFrame.width(), frame.width(), 6) << "Reset gives the frame the whole picture again";
    editor.terminate(3);
}

} // namespace
