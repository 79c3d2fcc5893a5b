// The LUT editor as a new user meets it: LUT Mapping added from the catalogue, a .cube file loaded
// through the editor's menu and seen on the canvas; six files loaded and the recent list holding
// the newest five; a recent file deleted on disk gone from the menu; ten megabytes of noise named
// x.cube leaving the picture alone while the editor keeps answering.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

const QString kShown = QStringLiteral("full preview shown");
const QString kCatalogue = QStringLiteral("catalogue rows: ");
const QString kRows = QStringLiteral("filter rows: ");
const QString kButton = QStringLiteral("lut editor: ");
const QString kMenu = QStringLiteral("lut menu: ");
const QString kPanel = QStringLiteral("lut open panel: ");


// A table that turns every colour into its opposite.
void writeInvertingCube(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("TITLE \"invert\"\nLUT_3D_SIZE 2\n");
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                f.write(QStringLiteral("%1 %2 %3\n").arg(1 - r).arg(1 - g).arg(1 - b).toLatin1());
}

class EditorLuts : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // Waits for a new line with `prefix` after `before` of them; the box named `name` in it.
    std::optional<QRect> logged(const QString& prefix, int before, const QString& name, double seconds = 10)
    {
        if (!editor.waitForLogCount(prefix, before + 1, seconds))
            return std::nullopt;
        return lastNamed(editor.lastLoggedBoxes(prefix), name);
    }
    // Opens the LUT menu; the names of its entries.
    QStringList openMenu()
    {
        const int menus = editor.logCount(kMenu);
        editor.clickAt(button.center());
        if (!editor.waitForLogCount(kMenu, menus + 1, 10))
            return {};
        return namesOf(editor.lastLoggedBoxes(kMenu));
    }
    // Loads a file through "Load Custom LUT File..." and its open panel.
    bool loadThroughPanel(const QString& path)
    {
        if (openMenu().isEmpty())
            return false;
        const auto load = lastNamed(editor.lastLoggedBoxes(kMenu), QStringLiteral("Load Custom LUT File..."));
        if (!load)
            return false;
        const int panels = editor.logCount(kPanel);
        editor.clickAt(load->center());
        const auto field = logged(kPanel, panels, QStringLiteral("file name"));
        if (!field)
            return false;
        editor.clickAt(field->center());
        editor.key(QStringLiteral("ctrl+a"));
        editor.type(path, 8, 0.3);
        editor.key(QStringLiteral("Return"));
        editor.settle(0.5);
        return true;
    }

    rvtest::ScopedHome home;
    EditorProcess editor;
    QRect button;
};

TEST_F(EditorLuts, AUserLoadsLutsAndTheRecentListFollowsTheFiles)
{
    const QString photo = home.path() + QStringLiteral("/grey.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                {QStringLiteral("-size"), QStringLiteral("1200x800"), QStringLiteral("xc:#505050"), photo}),
              0);
    QStringList luts;
    for (int i = 1; i <= 6; ++i) {
        luts << QDir(home.path()).filePath(QStringLiteral("lut-%1.cube").arg(i));
        writeInvertingCube(luts.last());
    }
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect frame = editor.windowGeometry(editor.visibleWindows().value(0));
    const double plain = screenshots::canvasBrightness(QImage(editor.screenshot(QStringLiteral("luts-opened.png"))), frame);

    // LUT Mapping from the catalogue.
    const auto filterRows = editor.lastLoggedBoxes(kRows);
    ASSERT_FALSE(filterRows.isEmpty()) << editor.log().right(3000).toStdString();
    const QRect first = filterRows.first().second;
    const int catalogueLines = editor.logCount(kCatalogue);
    editor.clickAt(addFiltersPoint(editor, first));
    ASSERT_TRUE(editor.waitForLogCount(kCatalogue, catalogueLines + 1, 10));
    editor.type(QStringLiteral("lut"), 8, 0.3);
    std::optional<QRect> row;
    for (int i = 0; i < 40 && !row; ++i, editor.settle(0.25))
        row = lastNamed(editor.lastLoggedBoxes(kCatalogue), QStringLiteral("LUT Mapping"));
    ASSERT_TRUE(row) << editor.log().right(3000).toStdString();
    const int buttons = editor.logCount(kButton);
    editor.clickAt(row->center());
    editor.key(QStringLiteral("Escape"));
    editor.moveTo(QPoint(first.center().x(), frame.y() + frame.height() * 6 / 10));
    for (int i = 0; i < 25; ++i)
        editor.xdotool({QStringLiteral("click"), QStringLiteral("5")});
    editor.settle(1.5);
    ASSERT_TRUE(editor.waitForLogCount(kButton, buttons + 1, 15)) << editor.log().right(3000).toStdString();
    button = lastNamed(editor.lastLoggedBoxes(kButton), QStringLiteral("button")).value_or(QRect());
    editor.screenshot(QStringLiteral("luts-editor-added.png"));
    ASSERT_FALSE(button.isEmpty());
    ASSERT_LT(button.bottom(), frame.bottom()) << "the LUT button is on screen";

    // The first file turns the grey picture light.
    int renders = editor.logCount(kShown);
    ASSERT_TRUE(loadThroughPanel(luts[0])) << editor.log().right(3000).toStdString();
    ASSERT_TRUE(editor.waitForLogCount(kShown, renders + 1, 30));
    editor.settle(1.0);
    const double mapped = screenshots::canvasBrightness(QImage(editor.screenshot(QStringLiteral("luts-first-applied.png"))), frame);
    EXPECT_GT(mapped, plain + 60) << "plain " << plain << ", mapped " << mapped;

    // Five more: the recent list holds the newest five, newest first.
    for (int i = 1; i < 6; ++i)
        ASSERT_TRUE(loadThroughPanel(luts[i])) << i << editor.log().right(3000).toStdString();
    QStringList entries = openMenu();
    editor.screenshot(QStringLiteral("luts-recent-five.png"));
    const int header = int(entries.indexOf(QStringLiteral("RECENT LUTS")));
    ASSERT_GE(header, 0) << entries.join(", ").toStdString();
    EXPECT_EQ(entries.mid(header + 1, 5),
              (QStringList{"lut-6", "lut-5", "lut-4", "lut-3", "lut-2"}));
    EXPECT_FALSE(entries.contains(QStringLiteral("lut-1")));
    EXPECT_TRUE(entries.contains(QStringLiteral("Warm"))) << "the built-in LUTs follow";
    editor.key(QStringLiteral("Escape"));

    // A recent file deleted on disk leaves the menu.
    ASSERT_TRUE(QFile::remove(luts[3]));
    entries = openMenu();
    editor.screenshot(QStringLiteral("luts-deleted-gone.png"));
    EXPECT_FALSE(entries.contains(QStringLiteral("lut-4"))) << entries.join(", ").toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("lut-5")));
    editor.key(QStringLiteral("Escape"));

    // Ten megabytes of noise named x.cube: no table, the picture as without one, the editor answers.
    const QString noise = QDir(home.path()).filePath(QStringLiteral("x.cube"));
    {
        QFile f(noise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(10 * 1024 * 1024, '\0');
        QRandomGenerator(27).fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        f.write(bytes);
    }
    renders = editor.logCount(kShown);
    ASSERT_TRUE(loadThroughPanel(noise));
    editor.waitForLogCount(kShown, renders + 1, 30);
    editor.settle(1.0);
    const double noisy = screenshots::canvasBrightness(QImage(editor.screenshot(QStringLiteral("luts-noise-loaded.png"))), frame);
    EXPECT_LT(std::abs(noisy - plain), 12) << "plain " << plain << ", after the noise " << noisy;
    entries = openMenu();
    EXPECT_FALSE(entries.isEmpty()) << "the editor still answers";
    editor.screenshot(QStringLiteral("luts-still-answering.png"));
    editor.key(QStringLiteral("Escape"));

    editor.requestTermination();
    editor.waitForWindowCount(2);
    editor.waitForExit(15);
}

} // namespace
