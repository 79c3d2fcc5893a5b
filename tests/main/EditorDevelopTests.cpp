// The develop filter's editor as a new user meets it: on a JPEG its tabs without the camera-only
// rows; on a DNG the camera profile row, whose menu lists the profiles, and choosing one changes
// the picture; on a grey under a warm light its white balance pipette, from its button or its
// key, makes the picture neutral and the preset "Custom".
#include "EditorProcess.h"
#include "Screenshots.h"
#include "SyntheticDng.h"
#include "TestPaths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include <optional>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kRows = QStringLiteral("filter rows: ");
const QString kDevelop = QStringLiteral("develop editor: ");
const QString kProfiles = QStringLiteral("camera profiles: ");
const QString kControls = QStringLiteral("toning controls: ");
const QString kPreset = QStringLiteral("white balance preset: ");
const QString kPicked = QStringLiteral("white balance pipette: temperature");
const QString kWarmGrey = QStringLiteral("#8a7a6c");


// Mean colour of the middle of the canvas.
std::array<double, 3> canvasColour(const QImage& shot, const QRect& window)
{
    const QRect box(window.x() + window.width() * 25 / 100, window.y() + window.height() * 35 / 100,
                    window.width() * 25 / 100, window.height() * 25 / 100);
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); y += 4)
        for (int x = box.left(); x <= box.right(); x += 4) {
            const QRgb p = shot.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
            ++n;
        }
    for (double& c : sum)
        c /= std::max(1, n);
    return sum;
}

// Mean colour of a box of the screenshot.
std::array<double, 3> meanColour(const QImage& shot, const QRect& r)
{
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(shot.height() - 1, r.bottom()); y += 2)
        for (int x = std::max(0, r.left()); x <= std::min(shot.width() - 1, r.right()); x += 2) {
            const QRgb p = shot.pixel(x, y);
            sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
            ++n;
        }
    for (double& c : sum)
        c /= std::max(1, n);
    return sum;
}

// How far a colour is from grey: its largest channel minus its smallest.
double cast(const std::array<double, 3>& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

double difference(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

class DevelopEditor : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // Opens `photo` and shows the develop filter's editor; its last logged boxes.
    QList<std::pair<QString, QRect>> openWithDevelopEditor(const QString& photo)
    {
        EXPECT_TRUE(editor.openOnScreen({photo})) << editor.log().right(3000).toStdString();
        frame = editor.windowGeometry(editor.visibleWindows().value(0));
        if (!editor.waitForLog(kDevelop, 3)) {
            // The row is folded: its header opens it.
            const auto develop = lastNamed(editor.lastLoggedBoxes(kRows), QStringLiteral("Develop"));
            EXPECT_TRUE(develop) << namesOf(editor.lastLoggedBoxes(kRows)).join(u',').toStdString();
            if (develop)
                editor.clickAt(QPoint(develop->x() + 60, develop->center().y()));
            EXPECT_TRUE(editor.waitForLog(kDevelop, 10)) << editor.log().right(3000).toStdString();
        }
        // The develop filter is the last row: the wheel over the panel brings it into view.
        const auto rows = editor.lastLoggedBoxes(kRows);
        const int lines = editor.logCount(kDevelop);
        if (!rows.isEmpty())
            editor.moveTo(QPoint(rows.first().second.center().x(), frame.y() + frame.height() * 6 / 10));
        for (int i = 0; i < 30; ++i)
            editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
        editor.waitForLogCount(kDevelop, lines + 1, 5);
        editor.settle(1.0);
        // Below it the footer may take the bottom of the list: back up until its top shows.
        const int listTop = frame.y() + frame.height() / 2;
        for (int i = 0; i < 15 && topOf(editor.lastLoggedBoxes(kDevelop)) < listTop; ++i) {
            const int before = editor.logCount(kDevelop);
            editor.xdotool({QStringLiteral("click"), QStringLiteral("4")});
            editor.waitForLogCount(kDevelop, before + 1, 2);
        }
        editor.settle(1.0);
        return editor.lastLoggedBoxes(kDevelop);
    }
    static int topOf(const QList<std::pair<QString, QRect>>& boxes)
    {
        int top = std::numeric_limits<int>::max();
        for (const auto& box : boxes)
            top = std::min(top, box.second.top());
        return top;
    }
    // The develop editor's boxes once it logs again after `before` lines.
    QList<std::pair<QString, QRect>> developAfter(int before)
    {
        EXPECT_TRUE(editor.waitForLogCount(kDevelop, before + 1, 10));
        return editor.lastLoggedBoxes(kDevelop);
    }

    // Opens a grey under a warm light with the develop editor shown; the picture's box, inset from
    // its edges, found by its colour on screen.
    QRect openWarmGrey()
    {
        const QString photo = home.path() + QStringLiteral("/warm.jpg");
        EXPECT_TRUE(writeFlatPhoto(photo, kWarmGrey));
        openWithDevelopEditor(photo);
        const QImage shot(editor.screenshot(QStringLiteral("develop-warm-grey.png")));
        const QRect picture = screenshots::solidBoxOf(
            shot, [](QRgb p) { return std::abs(qRed(p) - 0x8a) < 14 && std::abs(qGreen(p) - 0x7a) < 14 && std::abs(qBlue(p) - 0x6c) < 14; },
            0.1);
        return picture.adjusted(20, 20, -20, -20);
    }
    // The develop filter's white balance pipette button, as last logged.
    std::optional<QRect> pipetteButton()
    {
        std::optional<QRect> button;
        for (int i = 0; i < 20 && !button; ++i, editor.settle(0.25))
            button = lastNamed(editor.lastLoggedBoxes(kControls), QStringLiteral("White Balance/pipette"));
        return button;
    }
    // After a pick in `canvas`: the picture is neutral and the preset reads "Custom". The picture
    // shows beside the photo as it was, so the right half's top is the edited picture.
    void expectNeutralAndCustom(const QRect& canvas, const std::array<double, 3>& before, int renders, int presets,
                                const QString& shotName)
    {
        const QRect edited(canvas.center().x() + 10, canvas.top(), canvas.width() / 2 - 10, canvas.height() / 3);
        const auto after = meanColour(editor.shotAfterRender(shotName, renders), edited);
        EXPECT_LT(cast(after), cast(before) / 3) << "before " << before[0] << "/" << before[1] << "/" << before[2]
                                                << ", after " << after[0] << "/" << after[1] << "/" << after[2];
        ASSERT_TRUE(editor.waitForLogCount(kPreset, presets + 1, 5));
        EXPECT_TRUE(editor.log().mid(editor.log().lastIndexOf(kPreset)).startsWith(kPreset + QStringLiteral("Custom")));
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
    QRect frame;
};

TEST_F(DevelopEditor, OnAJpegTheTabsShowWithoutTheCameraRows)
{
    const QString photo = home.path() + QStringLiteral("/street.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                                           QStringLiteral("gradient:#4070a0-#c08040"), photo}),
              0);
    auto boxes = openWithDevelopEditor(photo);
    editor.screenshot(QStringLiteral("develop-jpeg-adjust.png"));
    const QStringList names = namesOf(boxes);
    for (const char* tab : {"tab Adjust", "tab Lens", "tab Transform"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(tab))) << tab << ": " << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("exposureContainer"))) << names.join(u',').toStdString();
    EXPECT_FALSE(names.contains(QStringLiteral("dcpContainer"))) << "no camera profile on a JPEG";

    const auto lens = lastNamed(boxes, QStringLiteral("tab Lens"));
    ASSERT_TRUE(lens);
    const int lines = editor.logCount(kDevelop);
    editor.clickAt(lens->center());
    boxes = developAfter(lines);
    editor.screenshot(QStringLiteral("develop-jpeg-lens.png"));
    const QStringList lensNames = namesOf(boxes);
    EXPECT_TRUE(lensNames.contains(QStringLiteral("distortionContainer"))) << lensNames.join(u',').toStdString();
    EXPECT_FALSE(lensNames.contains(QStringLiteral("autoLensCorrectionContainer")));
    EXPECT_FALSE(lensNames.contains(QStringLiteral("chromaticAbberationContainer")));
    editor.terminate(15);
}

TEST_F(DevelopEditor, OnADngTheProfileRowListsProfilesAndChoosingOneChangesThePicture)
{
    const QString photo = home.path() + QStringLiteral("/camera.dng");
    rvtest::SyntheticDng dng;
    dng.width = 900;
    dng.height = 600;
    // Saturated colour patches, so a profile's colour changes show.
    dng.value = [](int x, int, int c) {
        const int patch = x / 150;
        static const double colours[6][3] = {{.8, .1, .1}, {.8, .7, .1}, {.1, .7, .1}, {.1, .6, .7}, {.1, .1, .8}, {.7, .1, .7}};
        return std::uint16_t(colours[patch % 6][c] * 40000 + 1500);
    };
    ASSERT_TRUE(dng.write(photo.toStdString()));
    auto boxes = openWithDevelopEditor(photo);
    // One profile of the user's own, in the folder the editor made for them.
    QString folder;
    for (QDirIterator it(home.path(), {QStringLiteral("CameraProfiles")}, QDir::Dirs, QDirIterator::Subdirectories);
         it.hasNext();)
        folder = it.next();
    ASSERT_FALSE(folder.isEmpty()) << "the editor's profile folder";
    ASSERT_TRUE(QFile::copy(rvtest::fixturePath(QStringLiteral("dcp/vivid.dcp")),
                            QDir(folder).filePath(QStringLiteral("Crafted Vivid.dcp"))));
    const QImage before(editor.screenshot(QStringLiteral("develop-dng-opened.png")));
    const auto row = lastNamed(boxes, QStringLiteral("dcpContainer"));
    ASSERT_TRUE(row) << namesOf(boxes).join(u',').toStdString();

    const int menus = editor.logCount(kProfiles);
    editor.clickAt(QPoint(row->right() - 80, row->center().y()));
    ASSERT_TRUE(editor.waitForLogCount(kProfiles, menus + 1, 10)) << editor.log().right(3000).toStdString();
    const auto items = editor.lastLoggedBoxes(kProfiles);
    editor.screenshot(QStringLiteral("develop-dng-profiles.png"));
    const QStringList titles = namesOf(items);
    EXPECT_TRUE(titles.contains(QStringLiteral("Corvane Default"))) << titles.join(u',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("RECENT PROFILES"))) << titles.join(u',').toStdString();
    const auto vivid = lastNamed(items, QStringLiteral("Crafted Vivid"));
    ASSERT_TRUE(vivid) << titles.join(u',').toStdString();

    const int renders = editor.logCount(kShown);
    editor.clickAt(vivid->center());
    EXPECT_TRUE(editor.waitForLogCount(kShown, renders + 1, 30));
    editor.settle(1.0);
    const QImage after(editor.screenshot(QStringLiteral("develop-dng-profile-chosen.png")));
    const double changed = difference(canvasColour(before, frame), canvasColour(after, frame));
    EXPECT_GT(changed, 6) << "the chosen profile shows on the canvas";
    editor.terminate(15);
}

TEST_F(DevelopEditor, ItsWhiteBalancePipetteOnAWarmGreyMakesThePictureNeutralAndThePresetCustom)
{
    const QRect canvas = openWarmGrey();
    ASSERT_GT(canvas.width(), 60) << "picture box " << canvas.width() << "x" << canvas.height();
    const auto before = meanColour(QImage(editor.screenshot(QStringLiteral("develop-pipette-before.png"))), canvas);
    ASSERT_GT(cast(before), 20) << "the photo starts warm";
    const auto pipette = pipetteButton();
    ASSERT_TRUE(pipette) << editor.log().right(3000).toStdString();

    editor.clickAt(pipette->center());
    // A click before the pipette mode has begun would pick nothing.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 1006 ended"), 15)) << editor.log().right(3000).toStdString();
    editor.settle(0.5);
    const int renders = editor.logCount(kShown);
    const int presets = editor.logCount(kPreset);
    editor.clickAt(canvas.center());
    ASSERT_TRUE(editor.waitForLog(kPicked, 10)) << editor.log().right(3000).toStdString();
    expectNeutralAndCustom(canvas, before, renders, presets, QStringLiteral("develop-pipette-picked.png"));
    editor.terminate(15);
}

TEST_F(DevelopEditor, ThePipetteKeyEntersTheDevelopPipetteAndPressedAgainLeavesIt)
{
    const QRect canvas = openWarmGrey();
    ASSERT_GT(canvas.width(), 60) << "picture box " << canvas.width() << "x" << canvas.height();
    const auto before = meanColour(QImage(editor.screenshot(QStringLiteral("develop-key-before.png"))), canvas);
    ASSERT_TRUE(pipetteButton()) << "the develop editor shows its white balance";

    // In and out again: a click on the picture then picks nothing.
    editor.moveTo(canvas.center());
    editor.key(QStringLiteral("w"), 0.8);
    editor.key(QStringLiteral("w"), 0.8);
    editor.clickAt(canvas.center());
    EXPECT_FALSE(editor.waitForLog(kPicked, 3)) << "the second press left the pipette";

    const int renders = editor.logCount(kShown);
    const int presets = editor.logCount(kPreset);
    editor.key(QStringLiteral("w"), 0.8);
    editor.screenshot(QStringLiteral("develop-key-pipette.png"));
    editor.clickAt(canvas.center());
    ASSERT_TRUE(editor.waitForLog(kPicked, 10)) << editor.log().right(3000).toStdString();
    expectNeutralAndCustom(canvas, before, renders, presets, QStringLiteral("develop-key-picked.png"));
    editor.terminate(15);
}

} // namespace
