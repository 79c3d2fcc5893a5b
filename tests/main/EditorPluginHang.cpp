// Filter plug-ins that fail, in the running editor on an X display: a filter that hangs shows the
// progress sheet over a window that keeps painting, its Cancel ends the run with the picture as it
// was, and a filter that crashes is told in an alert.
#include "EditorProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The photo's #d02020 is 208/32/32, which passes all three bounds with room for JPEG loss, while
// white and grey fail on green and blue or on red.
bool isRed(QRgb p) { return qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90; }

// Gives a share from 0 to 1 over the whole screenshot. A null image, as loaded from a failed
// screenshot's empty path, gives 0 and so fails the lower bounds the test sets.
double redShare(const QImage& image)
{
    // In this format each scan line is an array of QRgb, which the cast below relies on whatever
    // format the file was loaded in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 hits = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            hits += isRed(row[x]);
    }
    return rgb.isNull() ? 0 : double(hits) / double(qint64(rgb.width()) * rgb.height());
}

// How many pixels of `area` differ between two screenshots.
int changedPixels(const QImage& a, const QImage& b, const QRect& area)
{
    // QRect's right() and bottom() are the last pixels inside, hence the <= in both loops. Points
    // outside either image count as unchanged, so the area may reach over the screen's edge.
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (a.valid(x, y) && b.valid(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++changed;
    return changed;
}

// The editor is another process, so the helpers learn where its controls are from its log. Each
// test gets a new fixture, so the home exists before the body writes defaults or starts the
// editor.
class EditorPluginHang : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
    }
    // The last match wins, because a control that is shown again is logged again: "control menu
    // item Hang at 412,96" gives 412,96. It does not wait, so callers first wait for the line.
    static std::optional<QPoint> position(const EditorProcess& editor, const QString& name)
    {
        // The name is escaped because it becomes part of a pattern and has to match literally.
        const QRegularExpression line(QStringLiteral("control %1 at (\\d+),(\\d+)").arg(QRegularExpression::escape(name)));
        QRegularExpressionMatch last;
        for (auto it = line.globalMatch(editor.log()); it.hasNext();)
            last = it.next();
        if (!last.hasMatch())
            return std::nullopt;
        return QPoint(last.captured(1).toInt(), last.captured(2).toInt());
    }
    // True means that the click was sent, not that the editor acted on it; the test waits for a
    // log line to learn that.
    static bool click(EditorProcess& editor, const QString& control)
    {
        const auto at = position(editor, control);
        if (!at)
            return false;
        editor.clickAt(*at, {}, 0.5);
        return true;
    }
    // The hanging and the crashing filter as the recent plug-ins, in the defaults the editor reads.
    void rememberFilters()
    {
        // QFile does not create missing folders, so the folder has to exist before the open.
        QDir().mkpath(qEnvironmentVariable("RV_CONFIG_HOME"));
        QFile file(qEnvironmentVariable("RV_CONFIG_HOME") + QStringLiteral("/defaults.plist"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString records;
        // Both values go into one arg call, so a percent sign in the name is not taken for a
        // placeholder. The record for "Hang" gets a path ending in "/Hang.plugin".
        for (const char* name : {"Hang", "Crash"})
            records += QStringLiteral("<dict><key>RVPSPluginsHelperPluginNameKey</key><string>%1</string>"
                                      "<key>RVPSPluginsHelperPluginPathKey</key><string>%2</string></dict>")
                           .arg(QLatin1String(name), QStringLiteral(RV_TEST_FILTERS_DIR "/") + QLatin1String(name)
                                                         + QStringLiteral(".plugin"));
        file.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                  "<key>RVRecentPluginsInfoKey</key><array>%1</array></dict></plist>\n")
                       .arg(records)
                       .toUtf8());
    }
    rvtest::ScopedHome home;
};

TEST_F(EditorPluginHang, AHangingFilterCanBeCancelledAndACrashIsTold)
{
    // The defaults have to be on disk before the editor starts.
    rememberFilters();
    const QString image = home.path() + QStringLiteral("/red.jpg");
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {QStringLiteral("-size"), QStringLiteral("1200x800"),
                                                            QStringLiteral("xc:#d02020"), image}), 0);
    EditorProcess editor;
    editor.start({image}, QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 2 ended"))) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu title Plugins at")));
    editor.settle(1.5);
    ASSERT_TRUE(editor.turnCompareOff());
    const QImage before(editor.screenshot(QStringLiteral("plugin-hang-before.png")));
    const double redBefore = redShare(before);
    // The later checks are fractions of this share; starting from almost no red they would prove
    // nothing.
    ASSERT_GT(redBefore, 0.1);

    // The hanging filter: the sheet shows, and its bar keeps moving while the filter spins.
    ASSERT_TRUE(click(editor, QStringLiteral("menu title Plugins")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control menu item Hang at"), 5)) << editor.log().toStdString();
    ASSERT_TRUE(click(editor, QStringLiteral("menu item Hang")));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("Hang.plugin running"), 30)) << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("control plug-in Cancel at"), 10)) << editor.log().toStdString();
    const auto cancel = position(editor, QStringLiteral("plug-in Cancel"));
    ASSERT_TRUE(cancel);
    editor.settle(0.5);
    const QImage running(editor.screenshot(QStringLiteral("plugin-hang-sheet.png")));
    // With Cancel at 600,400 this covers x 450 to 749 and y 320 to 419: the 80 rows above the
    // button and a little below it.
    const QRect sheet(cancel->x() - 150, cancel->y() - 80, 300, 100);
    EXPECT_GT(changedPixels(before, running, sheet), 2000) << "the sheet is on screen";
    int moved = 0;
    QImage last = running;
    for (int i = 0; i < 4; ++i) {
        editor.settle(0.35);
        const QImage next(editor.screenshot(QStringLiteral("plugin-hang-sheet-%1.png").arg(i)));
        // The comparison adds 0 or 1, so this counts the intervals in which something moved, not
        // the pixels.
        moved += changedPixels(last, next, sheet) > 0;
        last = next;
    }
    // Four intervals are looked at and two may show no change, which allows for shots that catch
    // the bar in the same state.
    EXPECT_GE(moved, 2) << "the sheet's bar is painted anew while the filter hangs";
    // The sheet hides part of the red, hence the looser bound than after the cancel.
    EXPECT_GT(redShare(running), redBefore * 0.8) << "the picture is still painted around the sheet";

    // Cancel ends the run: no layer, the picture as it was, the window still answering.
    editor.clickAt(*cancel, {}, 0.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("Hang.plugin was cancelled"), 5)) << editor.log().toStdString();
    editor.settle(1.5);
    const QImage cancelled(editor.screenshot(QStringLiteral("plugin-hang-cancelled.png")));
    EXPECT_LT(changedPixels(before, cancelled, sheet), 200) << "the sheet has gone";
    EXPECT_GT(redShare(cancelled), redBefore * 0.9);
    // The log reaches back to the start, so this also rules out a layer added earlier in the run.
    EXPECT_FALSE(editor.log().contains(QStringLiteral("filter plug-in layer")));
    EXPECT_FALSE(editor.log().contains(QStringLiteral("could not filter the image"))) << "a cancelled run is no failure";

    // The crashing filter: an alert over the window says why.
    const QStringList shown = editor.visibleWindows();
    const int windows = int(shown.size());
    ASSERT_TRUE(click(editor, QStringLiteral("menu title Plugins")));
    // The first opening of the menu already logged this item, so waitForLog would return at once.
    // The second line belongs to this opening.
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("control menu item Crash at"), 2, 5)) << editor.log().toStdString();
    ASSERT_TRUE(click(editor, QStringLiteral("menu item Crash")));
    EXPECT_TRUE(editor.waitForLog(QStringLiteral("The plug-in \"Crash\" could not filter the image. The plug-in crashed."), 30))
        << editor.log().toStdString();
    ASSERT_TRUE(editor.waitForWindowCount(windows + 1, 5)) << "the alert is on screen";
    editor.settle(1);
    const QImage alerted(editor.screenshot(QStringLiteral("plugin-crash-alert.png")));
    EXPECT_FALSE(editor.log().contains(QStringLiteral("filter plug-in layer")));
    // The alert is the window whose id was not listed before the crash.
    QString alert;
    for (const QString& window : editor.visibleWindows())
        if (!shown.contains(window))
            alert = window;
    const QRect frame = editor.windowGeometry(alert);
    // An alert of 420x150 needs more than 21000 changed pixels, so an empty frame over the picture
    // is told from a painted one.
    EXPECT_GT(changedPixels(before, alerted, frame), frame.width() * frame.height() / 3) << "the alert is painted";
    // Its OK button sits at the bottom right corner.
    editor.clickAt(QPoint(frame.right() - 52, frame.bottom() - 23), {}, 1);
    EXPECT_TRUE(editor.waitForWindowCount(windows, 5)) << "OK closes the alert";
    EXPECT_GT(redShare(QImage(editor.screenshot(QStringLiteral("plugin-crash-closed.png")))), redBefore * 0.9);
    // A timeout or a crash gives -1, so 0 means the editor ended by itself after the signal.
    EXPECT_EQ(editor.terminate(5), 0);
}

} // namespace
