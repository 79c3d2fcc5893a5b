/*
 * Carries SIGTERM and SIGHUP to the main thread: the signal handler writes one byte into a socket
 * pair and arms an alarm, and the notifier at the other end reads the byte, cancels the alarm and
 * calls the handler. The state is global because a signal handler is given no object. Once the
 * event loop has ended, SIGALRM is taken over to bound closing down.
 */
#include "RVQuitRequestListener.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
volatile sig_atomic_t g_requests = 0;
unsigned g_graceSeconds = RVQuitRequestListener::kGraceSeconds;

volatile sig_atomic_t g_closingStatus = 0;

// Only async-signal-safe calls here.
void endNow(int) { ::_exit(128 + SIGTERM); }
void endClosingDown(int) { ::_exit(g_closingStatus); }

void onSignal(int)
{
    if (g_requests != 0)
        endNow(0);
    g_requests = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    struct sigaction action = {};
    action.sa_handler = endNow;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(g_graceSeconds);
}
} // namespace

RVQuitRequestListener::RVQuitRequestListener(std::function<void()> handler, unsigned graceSeconds)
    : m_handler(std::move(handler))
{
    g_graceSeconds = graceSeconds;
    // The pair is made once per process and kept for later listeners. If that fails, no signal
    // handler is installed.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(g_pipe[0], &byte, 1);
        // The main thread took the request: it may ask the user about open windows, and a question
        // must not be cut off. A second signal still ends the editor at once.
        alarm(0);
        if (m_handler)
            m_handler();
    });
    // Installed last, since onSignal needs the pair and the grace time in place.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

RVQuitRequestListener::~RVQuitRequestListener()
{
    signal(SIGTERM, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
}

void RVQuitRequestListener::limitClosingDown(int status)
{
    // Stored before the alarm is armed, because endClosingDown reads it.
    g_closingStatus = status;
    struct sigaction action = {};
    action.sa_handler = endClosingDown;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(kClosingSeconds);
}
