// The Plugins menu tried as a new user would, on an X display: the invert test filter, chosen from
// the recent plug-ins, adds an "Invert layer" above the active layer as one undo step.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs the editor as a process of its own, clicks through its menus, and judges the result from
// its debug log and from the share of red and cyan pixels in screenshots. The plug-in entry has to
// be in the defaults file before the editor starts, so the test writes that first. From then on
// most clicks wait for the log line that shows the previous step took effect, with short settles
// before the screenshots. The red share measured before the filter is the yardstick for the
// picture after it.
bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }
bool isCyan(QRgb p) { return qRed(p) < 90 && qGreen(p) > 150 && qBlue(p) > 150; }

// The fraction of pixels that pass `test`, from 0 to 1, over the whole image, so anything around
// the picture in a screenshot lowers it.
double share(const QImage& image, bool (*test)(QRgb))
{
    // RGB32 stores one QRgb per pixel, which the cast of each scan line below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 hits = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            hits += test(row[x]);
    }
    // A null image gives 0 instead of dividing by zero, so a missing screenshot fails the lower
    // bounds in the test.
    return rgb.isNull() ? 0 : double(hits) / double(qint64(rgb.width()) * rgb.height());
}

class EditorFilterPlugin : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // The x and y as text, ready to be xdotool arguments; empty when the editor has no position
    // for `name`.
    static QStringList position(const EditorProcess& editor, const QString& name)
    {
        const auto at = editor.controlAt(name);
        return at ? QStringList{QString::number(at->x()), QString::number(at->y())} : QStringList();
    }
    // `control` is the name as logged between "control " and " at". False when it has no position,
    // so an ASSERT_TRUE around the call stops the test at that step.
    static bool click(EditorProcess& editor, const QString& control)
    {
        const QStringList at = position(editor, control);
        return !at.isEmpty() && editor.xdotool({QStringLiteral("mousemove"), at[0], at[1], QStringLiteral("click"), QStringLiteral("1")});
    }
    // The invert filter as the one recent plug-in, in the defaults the editor reads.
    void rememberInvertFilter()
    {
        const QString defaults = qEnvironmentVariable("RV_CONFIG_HOME") + QStringLiteral("/defaults.plist");
        QDir().mkpath(qEnvironmentVariable("RV_CONFIG_HOME"));
        QFile file(defaults);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The path is inserted without XML escaping, so it must hold no & or <. The file is closed
        // when `file` leaves scope, before the editor starts.
        file.write(QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                       "<key>RVRecentPluginsInfoKey</key><array><dict>"
                       "<key>RVPSPluginsHelperPluginNameKey</key><string>Invert</string>"
                       "<key>RVPSPluginsHelperPluginPathKey</key><string>%1</string>"
                       "</dict></array></dict></plist>\n")
                       .arg(QStringLiteral(RV_TEST_FILTERS_DIR "/Invert.plugin"))
                       .toUtf8());
    }
    rvtest::ScopedHome home;
};

TEST_F(EditorFilterPlugin, TheInvertFilterAddsAnInvertedLayerAboveTheActiveOneAsOneUndoStep)
{
    rememberInvertFilter();
    const QString image = home.path() + QStringLiteral("/red.jpg");
    // #d02020 is (208, 32, 32), which isRed accepts; inverted it is (47, 223, 223), which isCyan
    // accepts.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                                            QStringLiteral("xc:#d02020"), image}), 0);
    EditorProcess editor;
    editor.start({image}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu title Plugins at")));
    editor.settle(1.5);
    // A first start shows the split compare; the whole picture is what this case looks at.
    ASSERT_TRUE(editor.turnCompareOff());
    const double redBefore = share(QImage(editor.screenshot(QStringLiteral("filter-plugin-before.png"))), isRed);
    EXPECT_GT(redBefore, 0.1);

    ASSERT_TRUE(click(editor, QStringLiteral("menu title Plugins")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu item Invert at"), 5)) << editor.log().toStdString();
    EXPECT_TRUE(editor.log().contains(QStringLiteral("menu Plugins holds Quenta HDR|Invert|Other")));
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("filter-plugin-menu.png"));
    ASSERT_TRUE(click(editor, QStringLiteral("menu item Invert")));
    // The text stops at the opening quote, so the active layer's name is not checked.
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("filter plug-in layer \"Invert layer\" added at index 1 above \""), 60))
        << editor.log().toStdString();
    editor.settle(2.5);
    const QImage after(editor.screenshot(QStringLiteral("filter-plugin-after.png")));
    // With a red share of 0.5 before, cyan must now exceed 0.4 and red fall below 0.1.
    EXPECT_GT(share(after, isCyan), redBefore * 0.8) << "the picture shows the inverted layer";
    EXPECT_LT(share(after, isRed), redBefore * 0.2);

    // One step in the history, and one undo goes back to the loaded state.
    ASSERT_TRUE(click(editor, QStringLiteral("historyButton")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("history at level 1 of 2"), 5)) << editor.log().toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("filter-plugin-history.png"));
    editor.xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    editor.settle(0.5);
    ASSERT_TRUE(click(editor, QStringLiteral("undoButton")));
    editor.settle(1);
    ASSERT_TRUE(click(editor, QStringLiteral("historyButton")));
    // Levels count from 0, the loaded state. The total stays 2 because the undone step remains in
    // the history.
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("history at level 0 of 2"), 5)) << editor.log().toStdString();
    editor.settle(0.5);
    editor.screenshot(QStringLiteral("filter-plugin-undone.png"));
    editor.terminate(2);
}

} // namespace
