// Start to photo on screen: the editor started on a photo, as a user starts it, until its log says
// the first picture is painted ("start-up: first picture painted"), beside `vipsthumbnail -s 1600`
// on the same file; wall time from the start of each process, medians of 5 runs taken alternately.
//
//   startup_bench [INPUT_DIR]
//       INPUT_DIR holds in24.jpg from make-inputs.sh (default $VESK_BENCH_INPUTS or /tmp/cv-peers);
//       6 and 48 MP copies are resampled from it at bench time.
// Without a display the bench runs itself again under `xvfb-run` (1600x1000x24). The editor runs
// in a home of the bench's own, started once before the timed runs (a first launch stores its
// settings). The median run's start-up steps are printed below each row.
#include <vips/vips8>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Times two child processes on the same photo and prints their ratio. The editor is spawned with
// its stderr on a pipe, and its clock stops when the painted line is read from there; the peer's
// stops at its exit. Editor runs share one scratch home, so the untimed launch has to come before
// the measured ones. A run without a usable result comes back as an empty optional, and a row is
// compared only when both sides have the full number of runs. The goal verdict is only printed: a
// missed goal still exits with 0.
extern char** environ;

namespace {

// Odd, so the median is a real run: index 5 / 2 = 2 of the sorted five.
constexpr int kRuns = 5;
constexpr double kGoal = 1.5;
constexpr double kTimeout = 30;
// Searched for as a plain substring of the editor's stderr, so it has to match the logged text
// exactly.
const char* const kPainted = "start-up: first picture painted";

using Clock = std::chrono::steady_clock;

struct Run {
    double seconds = 0;
    std::string steps;   // the editor's start-up lines
};

// The pointers lead into the strings of `args`, which must outlive the result and stay unmodified
// while it is used. The closing null is what exec and spawn stop at.
std::vector<char*> argvOf(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

// The environment of this process with `extra` ("NAME=value") set over it.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        // Inherited entries that `extra` replaces are dropped, since with duplicates getenv may
        // find the old one. The "=" makes the whole name count: an inherited RV_CONFIG is not
        // taken for RV_CONFIG_HOME.
        if (std::none_of(extra.begin(), extra.end(), [&](const std::string& x) { return x.rfind(name + "=", 0) == 0; }))
            env.push_back(entry);
    }
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The peer, start to exit.
std::optional<double> timeCommand(std::vector<std::string> args)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    auto argv = argvOf(args);
    pid_t pid = 0;
    const auto start = Clock::now();
    // Returns the error number itself rather than setting errno.
    const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The editor on `photo`, start to the painted line; the editor is then asked to quit.
std::optional<Run> timeEditor(const std::string& photo, const std::vector<std::string>& env)
{
    // Close-on-exec keeps both pipe ends out of the editor; the copy that dup2 makes on its stderr
    // stays open. The parent closes its own write end after the spawn, as otherwise read would
    // never report the end of the log.
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args{RV_EDITOR, photo};
    auto argv = argvOf(args);
    std::vector<std::string> envCopy = env;
    auto envp = argvOf(envCopy);
    pid_t pid = 0;
    const auto start = Clock::now();
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (error != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string log;
    std::optional<Run> run;
    char buffer[65536];
    while (!run && std::chrono::duration<double>(Clock::now() - start).count() < kTimeout) {
        // The 100 ms limit lets the loop check the overall timeout even while the editor logs
        // nothing.
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0)
            continue;
        // Zero means stderr was closed before the painted line came, so `run` stays empty and the
        // caller counts a failure.
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        log.append(buffer, size_t(n));
        // The whole log is searched, not just the new chunk, because the line may be split between
        // two reads.
        if (log.find(kPainted) != std::string::npos)
            run = Run{std::chrono::duration<double>(Clock::now() - start).count(), {}};
    }
    ::kill(pid, SIGTERM);
    // Drain until the editor ends so that it never blocks on a full pipe.
    for (;;) {
        // What arrives here is discarded: the steps come only from the log read up to the painted
        // line.
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
    }
    ::close(out[0]);
    waitpid(pid, nullptr, 0);
    if (run) {
        // "start-up: window shown at 120 ms" becomes "window shown 120". These times are the
        // editor's own, while `seconds` is measured here from before the spawn, so the two need
        // not agree.
        static const QRegularExpression step(QStringLiteral("start-up: (.*) at (\\d+) ms"));
        QStringList steps;
        for (const QString& line : QString::fromStdString(log).split(QLatin1Char('\n'))) {
            const auto match = step.match(line);
            if (match.hasMatch())
                steps << QStringLiteral("%1 %2").arg(match.captured(1), match.captured(2));
        }
        run->steps = steps.join(QStringLiteral(", ")).toStdString();
    }
    return run;
}

// Sorts its own copy, so the caller's order is kept; `values` must not be empty. Callers name T
// explicitly because a lambda converts to the function pointer only once T is known.
template <class T>
T medianOf(std::vector<T> values, double (*key)(const T&))
{
    std::sort(values.begin(), values.end(), [key](const T& a, const T& b) { return key(a) < key(b); });
    return values[values.size() / 2];
}

std::string inputDir(int argc, char** argv)
{
    if (argc > 1 && argv[1][0] != '-')
        return argv[1];
    if (const char* env = std::getenv("VESK_BENCH_INPUTS"))
        return env;
    return "/tmp/cv-peers";
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty()) {
            std::printf("startup_bench: no display and no xvfb-run. Skipping.\n");
            return 0;
        }
        // The screen setting is one argument, since -s takes the server's options as a single
        // string. xvfb-run sets DISPLAY, so the second pass skips this branch; execv returns only
        // on failure.
        std::vector<std::string> args{xvfb.toStdString(), "-a", "-s", "-screen 0 1600x1000x24", argv[0]};
        for (int i = 1; i < argc; ++i)
            args.emplace_back(argv[i]);
        auto again = argvOf(args);
        execv(again[0], again.data());
        std::perror("startup_bench: xvfb-run");
        return 1;
    }
    if (VIPS_INIT(argv[0]))
        return 1;
    const std::string dir = inputDir(argc, argv);
    const std::string in24 = dir + "/in24.jpg";
    if (!QFileInfo::exists(QString::fromStdString(in24))) {
        std::printf("startup_bench: %s is missing; make it with %s/make-inputs.sh %s. Skipping.\n", in24.c_str(), RV_PEERS_DIR,
                    dir.c_str());
        return 0;
    }
    const QString thumbnail = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    // Holds the editor's home, the resampled photos and the peer's thumbnail; removed when main
    // returns.
    QTemporaryDir scratch;
    const std::string out = scratch.path().toStdString();
    for (const char* sub : {"/config", "/data", "/container"})
        QDir().mkpath(scratch.path() + QString::fromLatin1(sub));
    // The xcb platform makes Qt use the X display checked above, even if the session's environment
    // asks for another.
    const std::vector<std::string> env = environmentWith({"RV_CONFIG_HOME=" + out + "/config", "RV_DATA_HOME=" + out + "/data",
                                                          "RV_CONTAINER_ROOT=" + out + "/container", "RV_LOG_LEVEL=debug",
                                                          "QT_QPA_PLATFORM=xcb"});
    std::printf("inputs: %s (median of %d whole-process runs, under display %s)\n", in24.c_str(), kRuns, std::getenv("DISPLAY"));
    timeEditor(in24, env);   // the first launch of this home

    // The scale applies to each side, so pixels grow with its square: 24 x 0.5 x 0.5 = 6 and 24 x
    // 1.4142 x 1.4142 is about 48.
    for (const auto& [megapixels, scale] : std::vector<std::pair<int, double>>{{6, 0.5}, {24, 1.0}, {48, 1.4142}}) {
        std::string photo = in24;
        if (scale != 1.0) {
            photo = out + "/in" + std::to_string(megapixels) + ".jpg";
            // Written before the timed loop, so resampling is in neither side's time.
            vips::VImage::jpegload(in24.c_str()).resize(scale).jpegsave(photo.c_str(), vips::VImage::option()->set("Q", 90));
        }
        std::vector<Run> ours;
        std::vector<double> theirs;
        // Taking turns spreads a passing slowdown of the machine over both sides.
        for (int i = 0; i < kRuns; ++i) {
            if (auto run = timeEditor(photo, env))
                ours.push_back(*run);
            if (!thumbnail.isEmpty())
                if (auto t = timeCommand({thumbnail.toStdString(), photo, "-s", "1600", "-o", out + "/thumb.jpg"}))
                    theirs.push_back(*t);
        }
        const std::string what = "start to photo " + std::to_string(megapixels) + " MP";
        // One failed run is enough to drop the row: a median of four would not be comparable.
        if (int(ours.size()) < kRuns) {
            std::printf("%-22s ours failed (no \"%s\" within %.0f s)\n", what.c_str(), kPainted, kTimeout);
            continue;
        }
        // Whole runs are sorted, not bare times, so the steps printed below belong to the run
        // whose time is shown.
        const Run mid = medianOf<Run>(ours, [](const Run& r) { return r.seconds; });
        if (int(theirs.size()) < kRuns) {
            std::printf("%-22s ours %.3f s   vipsthumbnail: skipped (not installed or failed)\n", what.c_str(), mid.seconds);
        } else {
            const double peer = medianOf<double>(theirs, [](const double& t) { return t; });
            // Below 1 the editor is faster: 0.42 s against 0.30 s gives 1.40x, within the goal.
            const double ratio = mid.seconds / peer;
            std::printf("%-22s ours %.3f s   vipsthumbnail -s 1600 %.3f s   time ratio %.2fx   goal <= %.1fx: %s\n", what.c_str(),
                        mid.seconds, peer, ratio, kGoal, ratio <= kGoal ? "met" : "NOT MET");
        }
        std::printf("%-22s (ms since the editor's start: %s)\n", "", mid.steps.c_str());
    }
    std::printf("goal: start to photo on screen <= %.1fx vipsthumbnail -s 1600 at 6, 24 and 48 MP\n", kGoal);
    vips_shutdown();
    return 0;
}
