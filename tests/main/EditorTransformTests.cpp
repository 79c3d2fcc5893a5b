// Free transform and the turned crop on an X display, tried as a new user tries them: an image
// layer is scaled and turned with the frame's handles and applied, and the picture below shows
// on screen and in the exported file; a crop turned by 10° takes in none of the surround.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

const QString kTransformBar = QStringLiteral("transform bar controls: ");
const QString kCropBar = QStringLiteral("crop bar controls: ");
const QString kHeader = QStringLiteral("layers header: ");
constexpr QPoint kFileMenu(126, 9);
constexpr QPoint kExportItem(165, 163);

QString lastLine(const QString& log, const QString& prefix)
{
    const qsizetype at = log.lastIndexOf(prefix);
    return at < 0 ? QString() : log.mid(at + prefix.size()).section(QLatin1Char('\n'), 0, 0);
}

template <class Match>
int countOf(const QImage& image, Match match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += match(image.pixel(x, y)) ? 1 : 0;
    return n;
}

class EditorTransform : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        auto& defaults = RVUserDefaults::standard();
        defaults.reload();
        defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.png"));
        defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 0);
        defaults.synchronize();
    }
    void TearDown() override { RVUserDefaults::standard().reload(); }
    std::optional<QRect> waitForBox(const QString& prefix, const QString& name)
    {
        for (int i = 0; i < 40; ++i) {
            if (auto box = lastNamed(editor.lastLoggedBoxes(prefix), name))
                return box;
            editor.settle(0.25);
        }
        return std::nullopt;
    }
    // File ▸ Export... to `target`; the written picture.
    QImage exportTo(const QString& target, const QString& shot)
    {
        const QStringList windows = editor.visibleWindows();
        if (windows.isEmpty())
            return {};
        const QRect frame = editor.windowGeometry(windows.first());
        editor.clickAt(frame.topLeft() + kFileMenu, {}, 0.6);
        editor.clickAt(frame.topLeft() + kExportItem, {}, 0.6);
        if (!editor.waitForWindowCount(2, 10))
            return {};
        editor.settle(1.0);
        editor.key(QStringLiteral("ctrl+a"));
        editor.type(target, 20);
        editor.key(QStringLiteral("Return"));
        const QDeadlineTimer until(60000);
        while (!QFileInfo::exists(target) && !until.hasExpired())
            editor.settle(0.5);
        editor.settle(1.0);
        editor.screenshot(shot);
        return QImage(target);
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorTransform, AnImageLayerScaledAndTurnedWithTheFrameShowsThePictureBelowOnScreenAndInTheExport)
{
    const QString photo = home.path() + QStringLiteral("/blue.png");
    const QString layerFile = home.path() + QStringLiteral("/red.png");
    QImage blue(1200, 800, QImage::Format_RGB32);
    blue.fill(QColor(32, 64, 208));
    ASSERT_TRUE(blue.save(photo));
    QImage red(1200, 800, QImage::Format_RGB32);
    red.fill(QColor(208, 32, 32));
    ASSERT_TRUE(red.save(layerFile));

    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.5);
    // The image layer from the add menu's second item.
    const auto add = waitForBox(kHeader, QStringLiteral("add"));
    ASSERT_TRUE(add) << editor.log().right(3000).toStdString();
    editor.clickAt(add->center(), {}, 0.6);
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Return"), 0.4);
    editor.settle(1.5);
    editor.type(layerFile, 15);
    editor.key(QStringLiteral("Return"), 1.0);
    editor.settle(2.0);
    const QImage layered(editor.screenshot(QStringLiteral("transform-layer-added.png")));
    const QRect picture = solidBoxOf(layered, isRed);
    ASSERT_FALSE(picture.isEmpty()) << "the red layer covers the picture";

    editor.clickAt(picture.center(), {}, 0.6);
    editor.key(QStringLiteral("ctrl+0"), 1.0);
    editor.key(QStringLiteral("ctrl+t"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 4 ended"), 20)) << editor.log().right(3000).toStdString();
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

    const auto done = waitForBox(kTransformBar, QStringLiteral("doneButton"));
    ASSERT_TRUE(done) << editor.log().right(3000).toStdString();
    editor.clickAt(done->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("free transform: applied"), 20)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 4 to mode 2 ended"), 20)) << editor.log().right(3000).toStdString();
    editor.settle(2.0);
    // Back in hand mode side-by-side compare may be on (the user level turns it on): its Before
    // half would hide the layer. The top bar's Compare turns it off.
    if (lastLine(editor.log(), QStringLiteral("compare mode ")).endsWith(QLatin1Char('1'))) {
        const QStringList at = lastLine(editor.log(), QStringLiteral("control toggleCompareButton at ")).trimmed().split(QLatin1Char(','));
        ASSERT_EQ(at.size(), 2) << "the top bar logs its Compare button";
        editor.clickAt(QPoint(at[0].toInt(), at[1].toInt()), {}, 1.0);
        editor.settle(1.5);
    }
    const QImage applied(editor.screenshot(QStringLiteral("transform-applied.png")));
    EXPECT_GT(countOf(applied.copy(frame), isBlue), frame.width() * frame.height() / 3);
    EXPECT_GT(countOf(applied.copy(frame), isRed), frame.width() * frame.height() / 10);

    const QImage exported = exportTo(home.path() + QStringLiteral("/placed.png"), QStringLiteral("transform-exported.png"));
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
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#2040d0"),
                                 QStringLiteral("-fill"), QStringLiteral("#d02020"), QStringLiteral("-draw"),
                                 QStringLiteral("rectangle 0,0 599,799"), photo}),
              0);
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 60)) << editor.log().toStdString();
    editor.settle(1.0);
    const QImage opened(editor.screenshot(QStringLiteral("crop-turn-opened.png")));
    const QRect picture = boxOf(opened, isRed) | boxOf(opened, isBlue);
    ASSERT_FALSE(picture.isEmpty());
    editor.clickAt(picture.center(), {}, 0.6);
    editor.key(QStringLiteral("ctrl+0"), 1.0);
    editor.key(QStringLiteral("c"), 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 7 ended"), 20)) << editor.log().toStdString();

    // Half a degree per point dragged on the angle label: 20 points, 10°.
    const auto angle = waitForBox(kCropBar, QStringLiteral("angleFineTuneTextField"));
    ASSERT_TRUE(angle);
    editor.drag(angle->center(), angle->center() + QPoint(20, 0), 10, 0.03);
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("crop-turn-turned.png"));
    const auto apply = waitForBox(kCropBar, QStringLiteral("applyButton"));
    ASSERT_TRUE(apply);
    editor.clickAt(apply->center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 7 to mode 2 ended"), 20)) << editor.log().toStdString();
    editor.settle(2.0);
    editor.screenshot(QStringLiteral("crop-turn-applied.png"));

    const QImage exported = exportTo(home.path() + QStringLiteral("/turned.png"), QStringLiteral("crop-turn-exported.png"));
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
