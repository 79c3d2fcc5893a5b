// The editor's links to what lies around it, tried as a user meets them: a hardware console on this
// machine drives a slider and the tools over the real socket, exports of one edit are rendered
// once and written again from the kept image, and the host's document name shows in the top bar.
#include "EditorProcess.h"
#include "Screenshots.h"
#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

using namespace screenshots;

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

} // namespace
