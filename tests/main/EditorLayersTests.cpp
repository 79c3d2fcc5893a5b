// The layers panel and the histogram as a new user meets them: the histogram follows an exposure
// change; an adjustment layer is added by Alt-click, an image layer from a second file (a broken
// file and a too small one are refused with their alerts); the image layer's blend mode is
// previewed from the menu, rolled back, then chosen, and its opacity set; all visible layers are
// merged as one undo step, the merge undone, and a layer deleted.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kRows = QStringLiteral("layer rows: ");
const QString kHeader = QStringLiteral("layers header: add ");
const QString kTitles = QStringLiteral("layers header shows: ");
const QString kHistogram = QStringLiteral("histogram shown ");



struct Row {
    QString name;
    QRect box;
};

QList<Row> rowsIn(const QString& line)
{
    QList<Row> rows;
    for (const QString& part : line.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const qsizetype at = part.lastIndexOf(QLatin1Char('['));
        if (at > 0)
            rows.append({part.left(at).trimmed(), loggedBox(part.mid(at))});
    }
    return rows;
}

class EditorLayers : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    QList<Row> rows() { return rowsIn(editor.lastLoggedLine(kRows)); }
    // Waits until the layer rows count `count`.
    bool waitForRows(int count, double seconds = 20)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            if (rows().size() == count)
                return true;
            editor.settle(0.25);
        }
        return false;
    }
    bool waitForTitles(const QString& text, double seconds = 10)
    {
        for (double t = 0; t < seconds; t += 0.25) {
            if (editor.lastLoggedLine(kTitles).contains(text))
                return true;
            editor.settle(0.25);
        }
        return false;
    }
    QRect headerButton(const QString& name)
    {
        const QString line = kHeader + editor.lastLoggedLine(kHeader);
        for (const QString& part : line.split(QStringLiteral("; ")))
            if (part.contains(name + QLatin1Char(' ')))
                return loggedBox(part);
        return {};
    }
    QString histogramHash() { return editor.lastLoggedLine(kHistogram).section(QStringLiteral("hash "), 1); }
    void chooseFile(const QString& path)
    {
        editor.settle(1.5);   // the file panel opens
        editor.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), path});
        editor.settle(0.5);
        editor.key(QStringLiteral("Return"), 1.0);
    }
    // Adds an image layer through the add menu's second item.
    void addImageLayer(const QString& path, const QString& shot)
    {
        editor.clickAt(headerButton(QStringLiteral("add")).center(), {}, 0.6);
        editor.key(QStringLiteral("Down"), 0.4);
        editor.key(QStringLiteral("Down"), 0.4);
        editor.key(QStringLiteral("Return"), 0.4);
        chooseFile(path);
        editor.settle(1.5);
        editor.screenshot(shot);
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
};

TEST_F(EditorLayers, AUserBuildsAndMergesALayerStack)
{
    const QString photo = home.path() + QStringLiteral("/ramp.jpg");
    const QString second = home.path() + QStringLiteral("/red.png");
    const QString broken = home.path() + QStringLiteral("/broken.jpg");
    const QString tiny = home.path() + QStringLiteral("/tiny.png");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                                          QStringLiteral("gradient:#202020-#d0d0d0"), photo}),
              0);
    QImage red(600, 400, QImage::Format_RGB32);
    red.fill(QColor(220, 40, 40));
    ASSERT_TRUE(red.save(second));
    QImage small(40, 40, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(tiny));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xff\xd8\xff\xe0 this is no picture", 24));
    }

    editor.start({photo}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(kShown, 60)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(1));
    ASSERT_TRUE(waitForRows(1)) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLog(kHistogram, 20));
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("layers-opened.png"));

    // A change of the picture's tones: the "High Contrast Noir" look, the second of the looks strip
    // under the canvas. The histogram is drawn anew from the engine's render.
    const QString before = histogramHash();
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));
    const int histograms = editor.logCount(kHistogram);
    editor.clickAt(frame.topLeft() + QPoint(391, 655), {}, 0.6);
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("look \"High Contrast Noir\" installed"), 10));
    EXPECT_TRUE(editor.waitForLogCount(kHistogram, histograms + 1, 20));
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("layers-tones-changed.png"));
    EXPECT_NE(histogramHash(), before) << editor.log().right(3000).toStdString();

    // Alt-click on the add button: an adjustment layer above the active one.
    editor.clickAt(headerButton(QStringLiteral("add")).center(), {QStringLiteral("alt")}, 0.6);
    ASSERT_TRUE(waitForRows(2)) << editor.log().right(3000).toStdString();
    editor.screenshot(QStringLiteral("layers-adjustment-added.png"));

    // An image layer from the second file.
    addImageLayer(second, QStringLiteral("layers-image-added.png"));
    ASSERT_TRUE(waitForRows(3)) << editor.log().right(3000).toStdString();
    EXPECT_EQ(rows().first().name, QStringLiteral("red.png"));

    // A broken file and a 40 × 40 one: an alert each, no layer.
    for (const auto& [path, shot] : {std::pair{broken, QStringLiteral("layers-broken-alert.png")},
                                     std::pair{tiny, QStringLiteral("layers-size-alert.png")}}) {
        const int windows = int(editor.visibleWindows().size());
        addImageLayer(path, shot);
        EXPECT_TRUE(editor.waitForWindowCount(windows + 1, 10)) << shot.toStdString();
        editor.key(QStringLiteral("Return"), 1.0);   // OK
        EXPECT_EQ(rows().size(), 3);
    }

    // The blend menu: resting on Multiply previews it; Escape rolls it back.
    editor.clickAt(headerButton(QStringLiteral("blend")).center(), {}, 0.6);
    editor.key(QStringLiteral("Down"), 0.4);   // Normal
    editor.key(QStringLiteral("Down"), 0.4);   // Darken
    editor.key(QStringLiteral("Down"), 1.5);   // Multiply
    EXPECT_TRUE(waitForTitles(QStringLiteral("blend Multiply")));
    editor.screenshot(QStringLiteral("layers-blend-preview.png"));
    editor.key(QStringLiteral("Escape"), 1.0);
    EXPECT_TRUE(waitForTitles(QStringLiteral("blend Normal")));
    editor.screenshot(QStringLiteral("layers-blend-rolled-back.png"));
    editor.clickAt(headerButton(QStringLiteral("blend")).center(), {}, 0.6);
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Return"), 1.5);
    EXPECT_TRUE(waitForTitles(QStringLiteral("blend Multiply")));
    editor.screenshot(QStringLiteral("layers-multiply.png"));

    // Opacity 75 %.
    editor.clickAt(headerButton(QStringLiteral("opacity")).center(), {}, 0.6);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("opacity slider track"), 5));
    const QRect track = loggedBox(editor.lastLoggedLine(QStringLiteral("opacity slider track ")));
    editor.clickAt(QPoint(track.left() + int(track.width() * 0.753), track.center().y()), {}, 0.6);
    EXPECT_TRUE(waitForTitles(QStringLiteral("opacity 75%"))) << editor.lastLoggedLine(kTitles).toStdString();
    editor.screenshot(QStringLiteral("layers-opacity.png"));
    editor.key(QStringLiteral("Escape"), 0.4);
    editor.clickAt(headerButton(QStringLiteral("delete")).center() + QPoint(45, 0), {}, 0.6);   // an empty spot closes the popover

    // Merge all visible layers, then undo it in one step.
    editor.clickAt(headerButton(QStringLiteral("merge")).center(), {}, 0.6);
    editor.screenshot(QStringLiteral("layers-merge-menu.png"));
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Down"), 0.4);
    editor.key(QStringLiteral("Return"), 0.4);
    ASSERT_TRUE(waitForRows(1)) << editor.log().right(3000).toStdString();
    editor.settle(1.5);
    editor.screenshot(QStringLiteral("layers-merged.png"));
    editor.clickAt(frame.topLeft() + QPoint(710, 41), {}, 0.6);   // the top bar's Undo
    editor.settle(1.0);
    ASSERT_TRUE(waitForRows(3)) << "one undo step brings the three layers back";
    editor.screenshot(QStringLiteral("layers-merge-undone.png"));

    // Delete the adjustment layer: select its row, then the delete button.
    const QList<Row> shown = rows();
    editor.clickAt(QPoint(shown[1].box.center().x(), shown[1].box.center().y()), {}, 0.6);
    editor.clickAt(headerButton(QStringLiteral("delete")).center(), {}, 0.6);
    ASSERT_TRUE(waitForRows(2));
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("layers-deleted.png"));
    EXPECT_EQ(rows().first().name, QStringLiteral("red.png"));

    editor.requestTermination();
    editor.waitForWindowCount(2, 10);
    editor.settle(0.5);
    editor.waitForExit(15);
}

} // namespace
