#include "VESK/ChildProcess/DecodeWorkerClient.h"

#include "VESK/ChildProcess/ProgramOptions.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

extern char** environ;

namespace vesk {

namespace {

// A worker waiting for its channel's number on its standard input, a socket whose other end is
// `request` (a socket, not a pipe: writing to a worker that died raises no SIGPIPE).
struct StandbyWorker {
    std::string path;
    pid_t pid = 0;
    int request = -1;
};

std::mutex g_standbyLock;
std::optional<StandbyWorker> g_standby;

std::optional<StandbyWorker> startStandby(const std::string& workerPath)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    std::string program = workerPath;
    std::string option = kStandbyOption;
    std::vector<char*> argv{program.data(), option.data(), nullptr};
    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    if (spawnError != 0) {
        ::close(ends[1]);
        return std::nullopt;
    }
    return StandbyWorker{workerPath, pid, ends[1]};
}

// The waiting worker for `workerPath`, handed `channel`; nothing when none waits or it is gone.
std::optional<pid_t> takeStandby(const std::string& workerPath, unsigned long channel)
{
    std::optional<StandbyWorker> worker;
    {
        std::lock_guard guard(g_standbyLock);
        if (g_standby && g_standby->path == workerPath)
            worker.swap(g_standby);
    }
    if (!worker)
        return std::nullopt;
    const std::string line = std::to_string(channel) + "\n";
    const bool handed = ::send(worker->request, line.data(), line.size(), MSG_NOSIGNAL) == ssize_t(line.size());
    ::close(worker->request);
    if (handed)
        return worker->pid;
    ::kill(worker->pid, SIGKILL);
    ::waitpid(worker->pid, nullptr, 0);
    return std::nullopt;
}

// Waits for the worker to end, killing it once `cancel` is set; false when it was killed or lost.
bool waitForWorker(pid_t pid, const std::atomic<bool>* cancel, int* status, DecodeWorkerResult* result)
{
    // Without a cancel flag, one blocking wait; with one, the process's descriptor is polled so
    // that its end is seen at once and a cancel within a few milliseconds.
    const int pidfd = cancel ? int(::syscall(SYS_pidfd_open, pid, 0)) : -1;
    bool killed = false;
    for (;;) {
        if (!killed && cancel && cancel->load()) {
            ::kill(pid, SIGKILL);   // the child is ours until reaped: the id cannot name another process
            killed = true;
        }
        const pid_t done = waitpid(pid, status, cancel && !killed ? WNOHANG : 0);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            result->error = std::string("Lost the decode worker: ") + std::strerror(errno);
            if (pidfd >= 0)
                ::close(pidfd);
            return false;
        }
        if (done == 0) {
            if (pidfd >= 0) {
                pollfd ended{pidfd, POLLIN, 0};
                ::poll(&ended, 1, 10);
            } else {
                ::usleep(5000);
            }
        }
    }
    if (pidfd >= 0)
        ::close(pidfd);
    if (killed)
        result->error = "cancelled";
    return !killed;
}

} // namespace

void prepareDecodeWorker(const std::string& workerPath)
{
    std::lock_guard guard(g_standbyLock);
    if (g_standby && g_standby->path == workerPath)
        return;
    if (g_standby) {
        ::close(g_standby->request);   // it reads the end of its input and leaves
        ::waitpid(g_standby->pid, nullptr, 0);
        g_standby.reset();
    }
    g_standby = startStandby(workerPath);
}

DecodeWorkerResult decodeInWorker(const std::string& workerPath, const DecodeRequest& request, const std::atomic<bool>* cancel)
{
    DecodeWorkerResult result;
    std::unique_ptr<DecodeChannel> channel = DecodeChannel::create(request, &result.error);
    if (!channel)
        return result;

    std::optional<pid_t> ready = takeStandby(workerPath, channel->channel());
    pid_t pid = 0;
    if (ready) {
        pid = *ready;
        prepareDecodeWorker(workerPath);   // for the next request
    } else {
        std::string program = workerPath;
        std::string option = kChannelOption;
        std::string number = std::to_string(channel->channel());
        std::vector<char*> argv{program.data(), option.data(), number.data(), nullptr};
        const int spawnError = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
        if (spawnError != 0) {
            result.error = "Could not start " + workerPath + ": " + std::strerror(spawnError);
            return result;
        }
    }

    int status = 0;
    if (!waitForWorker(pid, cancel, &status, &result))
        return result;
    if (!WIFEXITED(status)) {
        result.error = "The decode worker ended abnormally.";
        return result;
    }
    result.exitStatus = WEXITSTATUS(status);
    if (!channel->readResult(&result.error))
        return result;
    result.channel = std::move(channel);
    return result;
}

} // namespace vesk
