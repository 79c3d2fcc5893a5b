// The Mirrorpoint helper and its client: the link's answers, the peer check, and the helper's end
// with terminate and with its editor.
#include "MirrorpointHelper.h"
#include "MirrorpointLink.h"
#include "Views/RVCloneAndStampView/RVMirrorpoint.h"

#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

// Runs the event loop until `done` holds or `ms` have passed.
template <typename F>
bool waitFor(F done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        pump(20);
    }
    return true;
}

// Gone, or a zombie waiting for whoever reaps it (QProcess, or this test as sub-reaper).
bool hasEnded(pid_t pid)
{
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) == 'Z';
}

TEST(MirrorpointHelper, SettersAnswerAndMoveTheWindowOnlyWhenTheyShould)
{
    MirrorpointHelper helper;
    struct Case { const char* request; const char* answer; };
    const Case cases[] = {
        {"isHidden", "0"}, {"setHidden 1", "ok"}, {"isHidden", "1"},
        {"setFrozen 1", "ok"}, {"isFrozen", "1"},
        {"setOffset 3.5 -2", "ok"}, {"offset", "3.5 -2"},
        {"setFrozenPosition 100 200", "ok"}, {"frozenPosition", "100 200"},
        {"parentPid", "0"},
        {"setHidden maybe", "error"}, {"setOffset 1", "error"}, {"setOffset nan 1", "error"},
        {"setOffset 5e16 0", "error"}, {"setFrozenPosition 0 -3e9", "error"}, {"frozenPosition", "100 200"},
        {"setParentPid -4", "error"}, {"launchMissiles", "error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper.handle(QString::fromLatin1(c.request)), QString::fromLatin1(c.answer)) << c.request;

    // Frozen, the window stands centred on the frozen position, without offset or rounding.
    MirrorpointCursorWindow* window = helper.window();
    const QPoint frozen(100 - window->width() / 2, 200 - window->height() / 2);
    EXPECT_EQ(window->pos(), frozen);
    helper.handle(QStringLiteral("setOffset 40 40"));
    EXPECT_EQ(window->pos(), frozen);
    // Not frozen, a new frozen position is kept without moving the window.
    helper.handle(QStringLiteral("setFrozen 0"));
    const QPoint following = window->pos();
    helper.handle(QStringLiteral("setFrozenPosition 500 500"));
    EXPECT_EQ(window->pos(), following);
    EXPECT_EQ(helper.handle(QStringLiteral("frozenPosition")), QStringLiteral("500 500"));
}

TEST(MirrorpointLink, RefusesAPeerOfAnotherUser)
{
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_TRUE(MirrorpointLink::peerIsUser(pair[0], ::getuid()));
    // A second user is not at hand in a test: the same peer checked against another uid.
    EXPECT_FALSE(MirrorpointLink::peerIsUser(pair[0], ::getuid() + 1));
    EXPECT_FALSE(MirrorpointLink::peerIsUser(-1, ::getuid())) << "no socket, no answer";
    ::close(pair[0]);
    ::close(pair[1]);
}

TEST(RVMirrorpoint, AMissingHelperLeavesTheClientWorkingLocally)
{
    for (const QString& path : {QStringLiteral("/nonexistent/Mirrorpoint"), QStringLiteral("/etc/hostname")}) {
        RVMirrorpoint client(path);
        EXPECT_FALSE(client.isStarted()) << path.toStdString();
        client.setOffset({4, 5});
        EXPECT_EQ(client.offset(), QPointF(4, 5));
        EXPECT_FALSE(client.request(QStringLiteral("offset")));
    }
}

TEST(RVMirrorpoint, ValuesSetBeforeTheConnectionReachTheHelper)
{
    RVMirrorpoint client(QStringLiteral(MIRRORPOINT_PATH));
    ASSERT_TRUE(client.isStarted());
    client.setHidden(true);
    client.setOffset({12, -7});
    client.setFrozen(true);
    client.setFrozenPosition({300, 40});
    // Another window's helper announcing itself is not this client's.
    client.announcementReceived(QStringLiteral("MirrorpointAppDidFinishLaunching 1"));
    EXPECT_FALSE(client.isConnected());
    ASSERT_TRUE(waitFor([&] { return client.isConnected(); }, 10000)) << "the helper never announced itself";
    EXPECT_EQ(client.request(QStringLiteral("parentPid")), QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(client.request(QStringLiteral("isHidden")), QStringLiteral("1"));
    EXPECT_EQ(client.request(QStringLiteral("offset")), QStringLiteral("12 -7"));
    EXPECT_EQ(client.request(QStringLiteral("isFrozen")), QStringLiteral("1"));
    EXPECT_EQ(client.request(QStringLiteral("frozenPosition")), QStringLiteral("300 40"));
    client.setOffset({1, 2});
    EXPECT_EQ(client.request(QStringLiteral("offset")), QStringLiteral("1 2"));
}

TEST(RVMirrorpoint, TheHelperEndsTwoSecondsAfterTerminate)
{
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    pid_t helper = 0;
    {
        RVMirrorpoint client(QStringLiteral(MIRRORPOINT_PATH));
        ASSERT_TRUE(waitFor([&] { return client.isConnected(); }, 10000));
        helper = pid_t(client.helperPid());
    }   // the client's end sends terminate
    pump(1200);
    EXPECT_FALSE(hasEnded(helper)) << "ended before its 2 s";
    EXPECT_TRUE(waitFor([&] { return hasEnded(helper); }, 3000)) << "still running 2 s after terminate";
}

TEST(RVMirrorpoint, TheHelperEndsWithAKilledEditor)
{
    // The helper's ends reach this test once its parent has gone.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t editor = ::fork();
    ASSERT_GE(editor, 0);
    if (editor == 0) {
        // A stand-in editor: it starts the helper as its child and waits to be killed.
        char parent[32];
        std::snprintf(parent, sizeof parent, "%d", int(::getpid()));
        const pid_t helper = ::fork();
        if (helper == 0) {
            ::execl(MIRRORPOINT_PATH, MIRRORPOINT_PATH, "--parent-pid", parent, static_cast<char*>(nullptr));
            _exit(127);
        }
        (void)!::write(pipeFds[1], &helper, sizeof helper);
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    pid_t helper = 0;
    ASSERT_EQ(::read(pipeFds[0], &helper, sizeof helper), ssize_t(sizeof helper));
    ::close(pipeFds[0]);
    pump(800);   // the helper is up
    ASSERT_FALSE(hasEnded(helper)) << "the helper ended before its editor";
    ::kill(editor, SIGKILL);
    ::waitpid(editor, nullptr, 0);
    const bool ended = waitFor([&] { return hasEnded(helper); }, 2000);
    if (!ended)
        ::kill(helper, SIGKILL);
    ::waitpid(helper, nullptr, 0);
    EXPECT_TRUE(ended) << "the helper outlived its editor by more than 2 s";
}

} // namespace
