// Brush strokes on a 24-megapixel picture in the editor on screen: each stroke shows on the mask
// overlay, undo takes the strokes back one by one and redo brings them again, and the editor's
// resident memory stays about flat from stroke to stroke (a stroke used to keep a whole copy of
// the mask, 23 MiB at this size).
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QFile>
#include <QImage>
#include <QProcess>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

bool isPictureGrey(QRgb p)
{
    return qRed(p) >= 106 && qRed(p) <= 118 && std::abs(qRed(p) - qGreen(p)) < 4 && std::abs(qRed(p) - qBlue(p)) < 4;
}
bool isOverlayRed(QRgb p) { return qRed(p) > qGreen(p) + 50 && qRed(p) > qBlue(p) + 50; }

// The editor's resident memory in MiB, from /proc.
double residentMiB(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

class EditorMaskMemory : public EditorOnScreenTest {};

TEST_F(EditorMaskMemory, StrokesShowUndoAndRedoAndTheEditorsMemoryStaysFlat)
{
    const QString photo = home.path() + QStringLiteral("/grey24.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("6000x4000"), QStringLiteral("xc:#707070"), photo}),
              0);
    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("full preview shown"), 90)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    QRect picture = solidBoxOf(QImage(editor.screenshot(QStringLiteral("mask-memory-opened.png"))), isPictureGrey);
    ASSERT_FALSE(picture.isEmpty());
    // A click gives the window the keyboard (and zooms in); Ctrl+0 fits the picture again.
    editor.moveTo(picture.center(), 0);
    editor.xdotool({QStringLiteral("click"), QStringLiteral("1")});
    editor.settle(0.5);
    editor.key(QStringLiteral("ctrl+0"), 1.5);
    picture = solidBoxOf(QImage(editor.screenshot(QStringLiteral("mask-memory-fitted.png"))), isPictureGrey);
    ASSERT_FALSE(picture.isEmpty());

    editor.key(QStringLiteral("b"), 0);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("from mode 2 to mode 1 ended"), 15)) << editor.log().right(3000).toStdString();
    editor.key(QStringLiteral("slash"), 1.0);   // the mask overlay

    // Strokes across the picture, each in a band of its own.
    constexpr int kStrokes = 7;
    std::vector<QRect> bands;
    std::vector<double> resident;
    for (int i = 0; i < kStrokes; ++i) {
        const int y = picture.top() + picture.height() * (i + 1) / (kStrokes + 1);
        bands.emplace_back(picture.left() + picture.width() / 4, y - 5, picture.width() / 2, 10);
    }
    // The bands that show the overlay's red: the strokes the mask holds.
    auto paintedBands = [&](const QImage& shot) {
        std::string painted;
        for (int b = 0; b < kStrokes; ++b)
            painted += shareOf(shot.copy(bands[size_t(b)]), isOverlayRed) > 0.5 ? 'x' : '.';
        return painted;
    };
    auto strokes = [](int count) { return std::string(size_t(count), 'x') + std::string(size_t(kStrokes - count), '.'); };

    for (int i = 0; i < kStrokes; ++i) {
        const int renders = editor.logCount(QStringLiteral("full preview shown"));
        const int y = bands[size_t(i)].center().y();
        editor.drag(QPoint(picture.left() + picture.width() / 6, y), QPoint(picture.right() - picture.width() / 6, y), 20);
        // The stroke's render, then the background passes it starts (0.5 s and 1 s later).
        const QImage shot = editor.shotAfterRender(QStringLiteral("mask-memory-stroke-%1.png").arg(i + 1), renders, 2.0);
        EXPECT_EQ(paintedBands(shot), strokes(i + 1)) << "after stroke " << i + 1;
        // Read once the stroke's background passes have ended: under load a pass still running
        // holds its pictures, and the readings then swing by more than a stroke's tiles.
        editor.settle(3.0);
        resident.push_back(residentMiB(editor.processId()));
    }
    // The first stroke makes the layer's mask and the first renders of each kind. From there on a
    // stroke keeps the tiles it painted while it is among the nearest history steps (some 6 MiB
    // with this brush, 1000 pixels wide) and the heap's own slack, not a copy of the whole mask
    // (23 MiB) on top: a loose bound.
    ASSERT_GT(resident.front(), 0);
    EXPECT_LT(resident.back() - resident[1], 20.0 * (kStrokes - 2))
        << "resident MiB after each stroke: " << testing::PrintToString(resident);

    // Undo takes the strokes back, the last first; redo brings them back in order. A restored mask
    // does not make the canvas draw again by itself: the overlay switched off and on again draws
    // it afresh, so each shot shows the mask the step brought back.
    auto stepAndShow = [&](const QString& keys, const QString& name) {
        editor.key(keys, 0.5);
        const int renders = editor.logCount(QStringLiteral("full preview shown"));
        editor.key(QStringLiteral("slash"), 0.5);
        editor.key(QStringLiteral("slash"), 0.2);
        return editor.shotAfterRender(name, renders, 1.0);
    };
    for (int i = kStrokes; i > 0; --i)
        EXPECT_EQ(paintedBands(stepAndShow(QStringLiteral("ctrl+z"), QStringLiteral("mask-memory-undone-%1.png").arg(i))),
                  strokes(i - 1))
            << "stroke " << i << " undone";
    for (int i = 1; i <= kStrokes; ++i)
        EXPECT_EQ(paintedBands(stepAndShow(QStringLiteral("ctrl+shift+z"), QStringLiteral("mask-memory-redone-%1.png").arg(i))),
                  strokes(i))
            << "stroke " << i << " redone";
    editor.terminate(5);
}

} // namespace
