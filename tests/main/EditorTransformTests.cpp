// Free transform and the turned crop on an X display, tried as a new user tries them: an image
// layer is scaled and turned with the frame's handles and applied, and the picture below shows
// on screen and in the exported file; a crop turned by 10° takes in none of the surround.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

const QString kTransformBar = QStringLiteral("transform bar controls: ");

template <class Match>
int countOf(const QImage& image, Match match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += match(image.pixel(x, y)) ? 1 : 0;
    return n;
}

class EditorTransform : public EditorExportOnScreenTest {};

TEST_F(EditorTransform, AnImageLayerScaledAndTurnedWithTheFrameShowsThePictureBelowOnScreenAndInTheExport)
{
    ASSERT_TRUE(openBlueWithRedLayer(editor, home.path())) << editor.log().right(3000).toStdString();
    const QImage layered(editor.screenshot(QStringLiteral("transform-layer-added.png")));
    const QRect picture = solidBoxOf(layered, isRed);
    ASSERT_FALSE(picture.isEmpty()) << "the red layer covers the picture";

    ASSERT_TRUE(editor.enterMode(picture.center(), QStringLiteral("ctrl+t"), 4)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    const QImage entered(editor.screenshot(QStringLiteral("transform-entered.png")));
    const QRect frame = solidBoxOf(entered, isRed);
    ASSERT_FALSE(frame.isEmpty());

    // The bottom right handle halfway to the top left corner, then a turn from outside the frame.
    const QPoint corner(frame.right() - 1, frame.bottom() - 1);
    editor.drag(corner, corner - QPoint(frame.width() / 2, frame.height() / 2), 16, 0.03);
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("transform-scaled.png"));
    const QPoint outside(frame.right() - 30, frame.top() + 30);
    editor.drag(outside, outside + QPoint(0, frame.height() / 3), 16, 0.03);
    editor.settle(2.0);
    const QString turnedShot = editor.screenshot(QStringLiteral("transform-turned.png"));
    const QImage turned(turnedShot);
    {
        QFile log(QFileInfo(turnedShot).dir().filePath(QStringLiteral("transform-editor.log")));
        if (log.open(QIODevice::WriteOnly))
            log.write(editor.log().toUtf8());
    }
    EXPECT_GT(countOf(turned.copy(frame), isBlue), frame.width() * frame.height() / 3) << "the picture shows around the layer";
    EXPECT_GT(countOf(turned.copy(frame), isRed), frame.width() * frame.height() / 10) << "the layer is still there";

    const auto done = editor.waitForBox(kTransformBar, QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().right(3000).toStdString();
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("free transform: applied"), 20)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    // Back in hand mode side-by-side compare may be on: its Before half would hide the layer.
    ASSERT_TRUE(editor.turnCompareOff()) << "the top bar logs its Compare button";
    const QImage applied(editor.screenshot(QStringLiteral("transform-applied.png")));
    EXPECT_GT(countOf(applied.copy(frame), isBlue), frame.width() * frame.height() / 3);
    EXPECT_GT(countOf(applied.copy(frame), isRed), frame.width() * frame.height() / 10);

    const QImage exported = editor.exportTo(home.path() + QStringLiteral("/placed.png"), QStringLiteral("transform-exported.png"));
    ASSERT_FALSE(exported.isNull()) << editor.log().right(3000).toStdString();
    EXPECT_EQ(exported.size(), QSize(1200, 800));
    const int redPixels = countOf(exported, isRed);
    EXPECT_GT(countOf(exported, isBlue), 1200 * 800 / 3);
    EXPECT_GT(redPixels, 1200 * 800 / 12);
    // Turned: the red quadrilateral fills clearly less than its upright bounding box.
    const QRect redBox = boxOf(exported, isRed);
    EXPECT_LT(double(redPixels) / (redBox.width() * redBox.height()), 0.95);
    editor.terminate(3);
}

TEST_F(EditorTransform, ACropTurnedByTenDegreesTakesInNoneOfTheSurround)
{
    const QString photo = home.path() + QStringLiteral("/halves.jpg");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#2040d0"), QStringLiteral("-fill"), QStringLiteral("#d02020"),
                                   QStringLiteral("-draw"), QStringLiteral("rectangle 0,0 599,799")}));
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QImage opened(editor.screenshot(QStringLiteral("crop-turn-opened.png")));
    const QRect picture = boxOf(opened, isRed) | boxOf(opened, isBlue);
    ASSERT_FALSE(picture.isEmpty());
    ASSERT_TRUE(editor.applyCropTurnedByTenDegrees(picture.center(), QStringLiteral("crop-turn-turned.png"))) << editor.log().toStdString();
    editor.screenshot(QStringLiteral("crop-turn-applied.png"));

    const QImage exported = editor.exportTo(home.path() + QStringLiteral("/turned.png"), QStringLiteral("crop-turn-exported.png"));
    ASSERT_FALSE(exported.isNull()) << editor.log().right(3000).toStdString();
    EXPECT_LT(exported.width(), 1200) << "the turn shrank the crop";
    EXPECT_NEAR(double(exported.width()) / exported.height(), 1.5, 0.02) << "and kept its proportion";
    // Every corner is picture, none the dark surround.
    const int w = exported.width() - 1, h = exported.height() - 1;
    for (const QPoint& p : {QPoint(1, 1), QPoint(w - 1, 1), QPoint(1, h - 1), QPoint(w - 1, h - 1)}) {
        const QRgb c = exported.pixel(p);
        EXPECT_TRUE(isRed(c) || isBlue(c)) << p.x() << "," << p.y() << " is " << qRed(c) << " " << qGreen(c) << " " << qBlue(c);
    }
    editor.terminate(3);
}

} // namespace
