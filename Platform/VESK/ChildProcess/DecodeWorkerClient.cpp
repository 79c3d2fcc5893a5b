#include "VESK/ChildProcess/DecodeWorkerClient.h"

#include "VESK/ChildProcess/ProgramOptions.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace vesk {

DecodeWorkerResult decodeInWorker(const std::string& workerPath, const DecodeRequest& request, const std::atomic<bool>* cancel)
{
    DecodeWorkerResult result;
    std::unique_ptr<DecodeChannel> channel = DecodeChannel::create(request, &result.error);
    if (!channel)
        return result;

    std::string program = workerPath;
    std::string option = kChannelOption;
    std::string number = std::to_string(channel->channel());
    std::vector<char*> argv{program.data(), option.data(), number.data(), nullptr};

    pid_t pid = 0;
    const int spawnError = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (spawnError != 0) {
        result.error = "Could not start " + workerPath + ": " + std::strerror(spawnError);
        return result;
    }

    int status = 0;
    bool killed = false;
    for (;;) {
        if (!killed && cancel && cancel->load()) {
            ::kill(pid, SIGKILL);   // the child is ours until reaped: the id cannot name another process
            killed = true;
        }
        const pid_t done = waitpid(pid, &status, cancel && !killed ? WNOHANG : 0);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR) {
            result.error = std::string("Lost the decode worker: ") + std::strerror(errno);
            return result;
        }
        if (done == 0)
            ::usleep(5000);
    }
    if (killed) {
        result.error = "cancelled";
        return result;
    }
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
