// The editor run as a filter from an image-editing host, tried as a new user would: the simulated
// host hands its document to our host plug-in, the plug-in starts the real editor on it, the user
// picks a look and presses Apply, and the host's document comes back with the look on it. Played
// again from the recorded action without the interface, the same look gives the same picture.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

namespace {

QString xdotoolOutput(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    tool.waitForFinished(10000);
    return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
}

class EditorHost : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        // An 8-bit RGB document of colours every look changes visibly.
        document = file(QStringLiteral("meadow.tif"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("convert"),
                                    {QStringLiteral("-size"), QStringLiteral("900x600"), QStringLiteral("gradient:#3070e0-#e0b040"),
                                     QStringLiteral("-fill"), QStringLiteral("#30a040"), QStringLiteral("-draw"),
                                     QStringLiteral("rectangle 0,390 899,599"), QStringLiteral("-alpha"), QStringLiteral("off"),
                                     QStringLiteral("-type"), QStringLiteral("TrueColor"), QStringLiteral("-depth"), QStringLiteral("8"),
                                     QStringLiteral("-compress"), QStringLiteral("none"), document}),
                  0);
        qputenv("CORVANE_VARION_EDITOR", (qEnvironmentVariable("RV_BUNDLE_DIR") + QStringLiteral("/CorvaneVarion")).toLocal8Bit());
    }
    void TearDown() override
    {
        // The editor is the host's child: it must not outlive a failed case.
        if (editorPid > 0)
            ::kill(pid_t(editorPid), SIGKILL);
        qunsetenv("CORVANE_VARION_EDITOR");
    }
    QString file(const QString& name) const { return home.path() + QLatin1Char('/') + name; }
    QStringList hostArguments(const QString& out) const
    {
        return {QStringLiteral("--plugin"), QStringLiteral(RV_HOST_PLUGIN_PATH), QStringLiteral("--in"), document,
                QStringLiteral("--out"), out, QStringLiteral("--title"), QStringLiteral("Meadow.tif")};
    }
    // The editor's window (the host's child process has it), and its process.
    QString editorWindow()
    {
        const QStringList windows = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                   QStringLiteral(".")})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& window : windows) {
            const qint64 pid = xdotoolOutput({QStringLiteral("getwindowpid"), window}).toLongLong();
            if (pid > 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith(QLatin1String("/CorvaneVarion"))) {
                editorPid = pid;
                return window;
            }
        }
        return {};
    }
    static QPoint loggedControl(const EditorProcess& host, const QString& name)
    {
        return host.controlAt(name).value_or(QPoint());
    }
    void click(EditorProcess& host, QPoint at)
    {
        host.xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        host.settle(0.3);
        host.xdotool({QStringLiteral("click"), QStringLiteral("1")});
        host.settle(0.8);
    }
    // The host's written document as 8-bit RGB.
    static QImage pixels(const QString& tiff)
    {
        const QString png = tiff + QStringLiteral(".png");
        if (QProcess::execute(QStringLiteral("convert"), {tiff, png}) != 0)
            return {};
        return QImage(png).convertToFormat(QImage::Format_RGB888);
    }
    static double meanDifference(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size() || a.isNull())
            return -1;
        double sum = 0;
        for (int y = 0; y < a.height(); ++y) {
            const uchar* p = a.constScanLine(y);
            const uchar* q = b.constScanLine(y);
            for (int i = 0; i < a.width() * 3; ++i)
                sum += std::abs(int(p[i]) - int(q[i]));
        }
        return sum / (double(a.width()) * a.height() * 3);
    }

    rvtest::ScopedHome home;
    QString document;
    qint64 editorPid = 0;
};

TEST_F(EditorHost, ALookAppliedInTheEditorComesBackToTheHostAndReplaysFromTheAction)
{
    const QString out = file(QStringLiteral("edited.tif"));
    const QString action = file(QStringLiteral("action.bin"));
    EditorProcess host;
    host.startProgram(QStringLiteral("pshost-sim"), hostArguments(out) << QStringLiteral("--record") << action,
                      QStringLiteral("xcb"), QStringLiteral("debug"));
    ASSERT_TRUE(host.waitForLog(QStringLiteral("control pluginApplyButton at"), 60)) << host.log().toStdString();
    ASSERT_TRUE(host.waitForLog(QStringLiteral("look thumbnails:"), 30)) << host.log().toStdString();
    host.settle(1.5);
    const QString window = editorWindow();
    ASSERT_FALSE(window.isEmpty()) << "the editor's window is on screen";
    host.screenshot(QStringLiteral("host-editor-opened.png"));

    // The second look of the strip (the panel is the bottom 110 points of the window).
    const QRect frame = host.windowGeometry(window);
    click(host, {frame.left() + 129 + 85 + 175, frame.bottom() + 1 - 110 + 40});
    ASSERT_TRUE(host.waitForLog(QStringLiteral("installed with"), 15)) << host.log().toStdString();
    host.settle(1.5);
    host.screenshot(QStringLiteral("host-look-applied.png"));

    const QPoint apply = loggedControl(host, QStringLiteral("pluginApplyButton"));
    ASSERT_FALSE(apply.isNull());
    click(host, apply);
    ASSERT_EQ(host.waitForExit(60), 0) << host.log().toStdString();
    editorPid = 0;
    EXPECT_TRUE(host.output().contains(QStringLiteral("result: 0"))) << host.output().toStdString();

    const QImage before = pixels(document);
    const QImage edited = pixels(out);
    ASSERT_EQ(edited.size(), QSize(900, 600));
    EXPECT_GT(meanDifference(before, edited), 4.0) << "the look is on the host's document";
    ASSERT_GT(QFileInfo(action).size(), 0) << "the edit is recorded in the action";

    // The action played without dialog: the editor applies the recorded look without its interface.
    const QString replayed = file(QStringLiteral("replayed.tif"));
    EditorProcess replay;
    replay.startProgram(QStringLiteral("pshost-sim"),
                        hostArguments(replayed) << QStringLiteral("--play") << QStringLiteral("--preset") << action,
                        QStringLiteral("xcb"));
    ASSERT_EQ(replay.waitForExit(60), 0) << replay.log().toStdString();
    EXPECT_LT(meanDifference(edited, pixels(replayed)), 1.0) << "the same look gives the same picture";
}

} // namespace
