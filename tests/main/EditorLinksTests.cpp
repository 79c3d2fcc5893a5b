// The editor's links to what lies around it, tried as a user meets them: a hardware console on this
// machine drives a slider and the tools over the real socket, exports of one edit are rendered
// once and written again from the kept image, and the host's document name shows in the top bar.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include "RVFoundation/RVUserDefaults.h"

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>
#include "ToolOutput.h"

namespace {

using namespace screenshots;
using tooloutput::run;

const QByteArray kTerminator = QByteArrayLiteral("\r\n");

// The mean brightness (0..255) of `box` in `shot`.
double meanGrey(const QImage& shot, const QRect& box)
{
    const QImage rgb = shot.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    qint64 count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            sum += (qRed(p) + qGreen(p) + qBlue(p)) / 3.0;
            ++count;
        }
    return count ? sum / count : 0;
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The console's side of the link: messages out, the editor's mode messages in. While it waits it
// keeps reading the editor's log, which would otherwise fill its pipe and stop the editor.
class Console {
public:
    explicit Console(EditorProcess& editor) : m_editor(editor) {}
    bool connectTo(quint16 port, double seconds)
    {
        const QDeadlineTimer until(qint64(seconds * 1000));
        while (!until.hasExpired()) {
            m_socket.connectToHost(QHostAddress::LocalHost, port);
            if (m_socket.waitForConnected(1000))
                return true;
            m_socket.abort();
            m_editor.settle(0.2);
        }
        return false;
    }
    void send(const QByteArray& message)
    {
        m_socket.write(message + kTerminator);
        m_socket.waitForBytesWritten(2000);
    }
    // The next message within `seconds`; empty when none comes.
    QByteArray nextMessage(double seconds)
    {
        const QDeadlineTimer until(qint64(seconds * 1000));
        for (;;) {
            if (const qsizetype end = m_received.indexOf(kTerminator); end >= 0) {
                const QByteArray message = m_received.left(end);
                m_received.remove(0, end + kTerminator.size());
                heard << message;
                return message;
            }
            if (until.hasExpired())
                return {};
            m_socket.waitForReadyRead(50);
            m_received += m_socket.readAll();
            m_editor.settle(0.05);
        }
    }
    // Reads messages until `mode`'s comes (the start of a transition tells the mode being left).
    bool waitForMode(const QByteArray& mode, double seconds)
    {
        const QDeadlineTimer until(qint64(seconds * 1000));
        while (!until.hasExpired())
            if (nextMessage(double(until.remainingTime()) / 1000.0) == QByteArray(R"({"mode":")") + mode + R"("})")
                return true;
        return false;
    }
    QByteArrayList heard;

private:
    EditorProcess& m_editor;
    QTcpSocket m_socket;
    QByteArray m_received;
};

class EditorConsole : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        port = freePort();
        qputenv("RV_KEYBOARD_PLUGIN_PORT", QByteArray::number(port));
    }
    void TearDown() override { qunsetenv("RV_KEYBOARD_PLUGIN_PORT"); }

    rvtest::ScopedHome home;
    quint16 port = 0;
};

// A console of this machine: told the mode when it connects, its exposure dial brightens the
// picture, its crop button switches the tool and its cancel button returns, each mode told back.
TEST_F(EditorConsole, ADialBrightensThePictureAndButtonsSwitchModesOverTheSocket)
{
    const QString photo = home.path() + QStringLiteral("/slate.jpg");
    ASSERT_TRUE(writeFlatPhoto(photo, QStringLiteral("#405060")));
    EditorProcess editor;
    ASSERT_TRUE(editor.openOnScreen({photo}));
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("console link listening on 127.0.0.1:%1").arg(port), 5));

    Console console(editor);
    ASSERT_TRUE(console.connectTo(port, 10));
    EXPECT_EQ(console.nextMessage(5), QByteArray(R"({"mode":"hand"})"));

    const QImage before(editor.screenshot(QStringLiteral("console-before.png")));
    const QRect picture = solidBoxOf(before, [](QRgb p) { return qAbs(qRed(p) - 0x40) < 12 && qAbs(qBlue(p) - 0x60) < 12; });
    ASSERT_FALSE(picture.isEmpty());
    const QRect middle(picture.center() - QPoint(40, 40), QSize(80, 80));
    const double greyBefore = meanGrey(before, middle);

    // Ten steps of the exposure dial: +1.5 EV.
    const int rendersBefore = editor.logCount(QStringLiteral("full preview shown"));
    for (int step = 0; step < 10; ++step)
        console.send(R"({"type": "adjustment", "name": "exposure", "identifier": "dial-1", "deltaValue": 3})");
    ASSERT_TRUE(editor.waitForLogCount(QStringLiteral("console message adjustment exposure"), 10, 10));
    const QImage brighter = editor.shotAfterRender(QStringLiteral("console-exposure.png"), rendersBefore, 1.5);
    EXPECT_GT(meanGrey(brighter, middle), greyBefore + 40) << "before " << greyBefore;

    console.send(R"({"type": "command", "name": "crop"})");
    EXPECT_TRUE(console.waitForMode("crop", 10)) << console.heard.join(' ').toStdString();
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("to mode 7 ended"), 10));
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("console-crop.png"));

    console.send(R"({"type": "command", "name": "cancel"})");
    EXPECT_TRUE(console.waitForMode("hand", 10)) << console.heard.join(' ').toStdString();
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("console-back.png"));
    editor.terminate(3);
}

// An export of the File menu, tried as a user exports one edit again and again.
class EditorExportAgain : public testing::Test {
protected:
    void SetUp() override
    {
        if (!hasDisplay())
            GTEST_SKIP() << "no display (the _X11 run has one)";
        RVUserDefaults::standard().reload();
    }
    void TearDown() override { RVUserDefaults::standard().reload(); }

    // "width height depth" of a written file.
    static QString shape(const QString& file)
    {
        return run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h %z"), file});
    }
    // The mean red and blue (0..255) of a 10×10 patch at (x, y) of a written file.
    static QPair<int, int> redBlueAt(const QString& file, int x, int y)
    {
        const QStringList rb = run(QStringLiteral("convert"), {file, QStringLiteral("-crop"), QStringLiteral("10x10+%1+%2").arg(x).arg(y),
                                                               QStringLiteral("-format"),
                                                               QStringLiteral("%[fx:int(255*mean.r)] %[fx:int(255*mean.b)]"),
                                                               QStringLiteral("info:")})
                                   .split(QLatin1Char(' '));
        return rb.size() == 2 ? qMakePair(rb[0].toInt(), rb[1].toInt()) : qMakePair(-1, -1);
    }
    static int renders(const EditorProcess& editor) { return editor.logCount(QStringLiteral("export renderer: rendering")); }
    static bool same(const QString& a, const QString& b)
    {
        QProcess compare;
        compare.start(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), a, b, QStringLiteral("null:")});
        compare.waitForFinished(60000);
        return compare.exitStatus() == QProcess::NormalExit && compare.exitCode() == 0;
    }
    // File > Export... with `target` typed into the save panel (photographed as `shot`), confirmed;
    // waits for the file when `written`.
    static void exportTo(EditorProcess& editor, const QString& target, const QString& shot, bool written = true)
    {
        ASSERT_TRUE(editor.chooseFromMainMenu(QStringLiteral("File"), QStringLiteral("Export..."))) << editor.log().toStdString();
        ASSERT_TRUE(editor.waitForWindowCount(2, 10)) << "the save panel opens";
        editor.settle(1.0);
        editor.key(QStringLiteral("ctrl+a"));
        editor.type(target, 20);
        editor.screenshot(shot);
        editor.key(QStringLiteral("Return"));
        if (written)
            editor.waitUntil([&] { return QFileInfo::exists(target); }, 60);
        editor.settle(1.0);
    }

    rvtest::ScopedHome home;
};

// A second export of an unchanged edit is written from the kept image, with the same pixels and
// the original's date; a turn, and then a look, each render anew; a file that cannot be written
// shows "Image cannot be saved" and leaves the editor as it was.
TEST_F(EditorExportAgain, AnUnchangedEditIsNotRenderedAgainAndEveryChangeIs)
{
    // Red on the left, blue on the right, taken on a date.
    const QString photo = home.path() + QStringLiteral("/halves.jpg");
    ASSERT_TRUE(writePhoto(photo, {QStringLiteral("xc:#d02020"), QStringLiteral("-fill"), QStringLiteral("#2040d0"), QStringLiteral("-draw"),
                                   QStringLiteral("rectangle 600,0 1199,799")}));
    ASSERT_EQ(QProcess::execute(QStringLiteral("exiv2"), {QStringLiteral("-M"), QStringLiteral("set Exif.Photo.DateTimeOriginal 2024:05:06 07:08:09"), photo}), 0);
    auto& defaults = RVUserDefaults::standard();
    defaults.setValue(QStringLiteral("PreviousExportImageTypeKey"), QStringLiteral("public.tiff"));
    defaults.setValue(QStringLiteral("kPreviousExportDepthKey"), QStringLiteral("16 bits/channel"));
    defaults.setValue(QStringLiteral("kPreviousExportDimensionTypeKey"), 0);
    defaults.synchronize();

    EditorProcess editor;
    ASSERT_TRUE(editor.openOnScreen({photo})) << editor.log().toStdString();
    const QRect canvas = editor.canvasArea();
    editor.clickAt(canvas.center());   // the window takes the keyboard

    const QString first = home.path() + QStringLiteral("/first.tiff");
    exportTo(editor, first, QStringLiteral("export-again-first-panel.png"));
    ASSERT_TRUE(QFileInfo::exists(first)) << editor.log().toStdString();
    EXPECT_EQ(shape(first), "1200 800 16");
    EXPECT_GT(redBlueAt(first, 100, 400).first, 150);
    EXPECT_GT(redBlueAt(first, 1100, 400).second, 150);
    EXPECT_EQ(run(QStringLiteral("exiv2"), {QStringLiteral("-K"), QStringLiteral("Exif.Photo.DateTimeOriginal"), QStringLiteral("-Pv"), first}),
              "2024:05:06 07:08:09");
    EXPECT_EQ(renders(editor), 1);

    // Unchanged: written again without a render, the same pixels.
    const QString second = home.path() + QStringLiteral("/second.tiff");
    exportTo(editor, second, QStringLiteral("export-again-second-panel.png"));
    ASSERT_TRUE(QFileInfo::exists(second)) << editor.log().toStdString();
    EXPECT_EQ(renders(editor), 1);
    EXPECT_EQ(editor.logCount(QStringLiteral("export renderer: kept image reused")), 1);
    EXPECT_TRUE(same(first, second));

    // A quarter turn: rendered anew, upright, red now on top.
    editor.clickAt(canvas.center());
    editor.key(QStringLiteral("ctrl+bracketright"), 1.5);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("the picture turns right"), 15)) << editor.log().toStdString();
    const QString turned = home.path() + QStringLiteral("/turned.tiff");
    exportTo(editor, turned, QStringLiteral("export-again-turned-panel.png"));
    ASSERT_TRUE(QFileInfo::exists(turned)) << editor.log().toStdString();
    EXPECT_EQ(renders(editor), 2);
    EXPECT_EQ(shape(turned), "800 1200 16");
    EXPECT_GT(redBlueAt(turned, 400, 100).first, 150);

    // A look from the strip: rendered anew, and the file shows it.
    const int shown = editor.logCount(QStringLiteral("full preview shown"));
    editor.clickAt(editor.lookPoint(0), {}, 1.0);
    editor.shotAfterRender(QStringLiteral("export-again-look.png"), shown);
    const QString looked = home.path() + QStringLiteral("/look.tiff");
    exportTo(editor, looked, QStringLiteral("export-again-looked-panel.png"));
    ASSERT_TRUE(QFileInfo::exists(looked)) << editor.log().toStdString();
    EXPECT_EQ(renders(editor), 3);
    EXPECT_FALSE(same(turned, looked));

    // A folder nothing can be written in (sysfs, whose short listing the name field completes
    // at once): the alert, and the editor goes on.
    const int windows = editor.visibleWindows().size();
    exportTo(editor, QStringLiteral("/sys/refused.tiff"), QStringLiteral("export-again-refused-panel.png"), false);
    ASSERT_TRUE(editor.waitForLog(QStringLiteral("export to /sys/refused.tiff failed"), 20)) << editor.log().toStdString();
    EXPECT_TRUE(editor.waitForWindowCount(windows + 1, 10)) << "the alert shows";
    editor.settle(1.0);
    editor.screenshot(QStringLiteral("export-again-alert.png"));
    editor.key(QStringLiteral("Return"), 1.0);
    EXPECT_TRUE(editor.waitForWindowCount(windows, 10));
    EXPECT_TRUE(editor.isRunning());
    editor.terminate(3);

    // The usage log: five exports begun, four written.
    QString usage;
    QDirIterator logs(home.path(), {QStringLiteral("events.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (logs.hasNext()) {
        QFile file(logs.next());
        if (file.open(QIODevice::ReadOnly))
            usage += QString::fromUtf8(file.readAll());
    }
    EXPECT_EQ(usage.count(QStringLiteral("Exported To Image")), 5) << usage.toStdString();
    EXPECT_EQ(usage.count(QStringLiteral("\"exportedToImage\"")), 4) << usage.toStdString();
}

// A host's document edited in the editor: the exchange file has the round trip's name in a folder
// of its own, the top bar shows the host's name for the document, and Cancel hands nothing back and
// leaves no exchange file behind.
TEST_F(EditorExportAgain, TheHostsDocumentNameShowsInTheTopBarAndCancelLeavesNoFiles)
{
    const QString document = home.path() + QStringLiteral("/doc.tif");
    ASSERT_TRUE(writePhoto(document, {QStringLiteral("gradient:#3070e0-#e0b040"), QStringLiteral("-type"), QStringLiteral("TrueColor"),
                                      QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-compress"), QStringLiteral("none")},
                           QSize(900, 600)));
    qputenv("CORVANE_VARION_EDITOR", (qEnvironmentVariable("RV_BUNDLE_DIR") + QStringLiteral("/CorvaneVarion")).toLocal8Bit());
    EditorProcess host;
    host.startProgram(QStringLiteral("pshost-sim"),
                      {QStringLiteral("--plugin"), QStringLiteral(RV_HOST_PLUGIN_PATH), QStringLiteral("--in"), document, QStringLiteral("--out"),
                       home.path() + QStringLiteral("/out.tif"), QStringLiteral("--title"), QStringLiteral("Doc One")},
                      QStringLiteral("xcb"), QStringLiteral("debug"));
    qunsetenv("CORVANE_VARION_EDITOR");
    ASSERT_TRUE(host.waitForLog(QStringLiteral("control pluginCancelButton at"), 60)) << host.log().toStdString();
    ASSERT_TRUE(host.waitForLog(QStringLiteral("top bar file title: Doc One.tiff"), 20)) << host.log().toStdString();
    host.settle(1.5);
    host.screenshot(QStringLiteral("export-again-host-name.png"));
    EXPECT_EQ(host.lastLoggedLine(QStringLiteral("top bar file title: ")), "Doc One.tiff");

    // The exchange file: "RuvexPlugin-<controller>-<clock>.tiff" in a private folder.
    const QRegularExpression started(QStringLiteral("Plugin started with url: file://(/tmp/RuvexPlugin-\\w{6})/RuvexPlugin-0x[0-9a-f]+-\\d+\\.tiff"));
    const QRegularExpressionMatch match = started.match(host.log());
    ASSERT_TRUE(match.hasMatch()) << host.log().toStdString();
    const QString folder = match.captured(1);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    const QStringList at = host.lastLoggedLine(QStringLiteral("control pluginCancelButton at ")).trimmed().split(QLatin1Char(','));
    ASSERT_EQ(at.size(), 2);
    host.clickAt(QPoint(at[0].toInt(), at[1].toInt()), {}, 1.0);
    EXPECT_NE(host.waitForExit(60), -1) << host.log().toStdString();
    EXPECT_TRUE(host.output().contains(QStringLiteral("result: -128"))) << host.output().toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the exchange files are removed";
}

} // namespace
