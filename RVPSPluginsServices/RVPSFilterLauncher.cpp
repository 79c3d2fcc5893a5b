/*
 * Runs a filter plug-in in a child process and reports one outcome, whether the child ends well,
 * crashes, hangs or cannot start. ChildRun::start writes the image to a private folder, prepares
 * limits that the child sets on itself before exec, and starts a timer. When the child exits,
 * ended turns its exit code into an outcome and reads the result file; finish then calls the
 * completion once. This rides on Qt signals, so the calling thread needs an event loop;
 * filterImage supplies one and waits in it.
 */
#include "RVPSFilterLauncher.h"

#include "RVPSFilterExitCodes.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVLog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang announces AddressSanitizer through __has_feature, GCC through a macro. Either one changes
// the child's environment and turns the memory limit off.
#define RV_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RV_UNDER_ASAN 1
#endif

namespace {

// One child process running one filter; it keeps itself alive until its completion has run.
class ChildRun : public QObject, public RVPSFilterTask, public std::enable_shared_from_this<ChildRun> {
public:
    ChildRun(QImage image, QString pluginPath, RVPSFilterLauncher::Completion completion)
        : m_image(std::move(image)), m_pluginPath(std::move(pluginPath)), m_completion(std::move(completion))
    {
    }

    // Call once, on an object already owned by a shared_ptr. Linux sends the death signal set
    // below when the thread that started the child ends, so that thread has to outlive the run.
    void start(const QString& tool, const QString& originalName, const QByteArray& exifData, int timeout,
               int processorSeconds)
    {
        // A deliberate cycle: the caller may drop its task and the run still completes. finish
        // breaks it.
        m_self = shared_from_this();
        if (!m_folder.isValid()) {   // private: mode 0700, removed with everything in it
            RV_LOG_ERROR(QStringLiteral("!QTemporaryDir: %1").arg(m_folder.errorString()));
            return finishLater(RVPSFilterFailure::NotStarted);
        }
        const QString in = m_folder.filePath(QStringLiteral("in.png"));
        m_out = m_folder.filePath(QStringLiteral("out.png"));
        // PNG is lossless at any quality; 100 asks Qt for the least compression, which saves time
        // at the cost of disk space.
        if (m_image.isNull() || !m_image.save(in, "PNG", 100)) {
            RV_LOG_ERROR(QStringLiteral("!save(%1)").arg(in));
            return finishLater(RVPSFilterFailure::NotStarted);
        }
        QStringList arguments{QStringLiteral("--plugin"), m_pluginPath, QStringLiteral("--in"), in, QStringLiteral("--out"), m_out};
        if (!originalName.isEmpty())
            arguments << QStringLiteral("--name") << originalName;
        if (!exifData.isEmpty()) {
            const QString exif = m_folder.filePath(QStringLiteral("exif.bin"));
            QFile file(exif);
            // If the file cannot be written, the filter runs without Exif data. The QFile closes
            // at the end of this block, so the bytes are on file before the child starts.
            if (file.open(QIODevice::WriteOnly) && file.write(exifData) == exifData.size())
                arguments << QStringLiteral("--exif") << exif;
        }
        // The child's messages go straight to this process's own output, so there are no pipes to
        // drain.
        m_child.setProcessChannelMode(QProcess::ForwardedChannels);
#if defined(RV_UNDER_ASAN)
        // An instrumented child would turn a filter's crash into a report and exit status 1.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString asan = environment.value(QStringLiteral("ASAN_OPTIONS"));
        // Added after the user's options and not in their place: "detect_leaks=0" becomes
        // "detect_leaks=0:handle_segv=0:" and so on.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           asan + (asan.isEmpty() ? QString() : QStringLiteral(":"))
                               + QStringLiteral("handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0"));
        m_child.setProcessEnvironment(environment);
#endif
        // Worked out here and captured by value, so that the code between fork and exec has
        // nothing to compute or allocate.
        const rlim_t memory = rlim_t(RVPSFilterLauncher::memoryLimitBytes(qint64(m_image.width()) * m_image.height()));
        const bool limitMemory = RVPSFilterLauncher::limitsMemory();
        // At least one second: a negative number cast to the unsigned rlim_t would become a huge
        // limit.
        const rlim_t seconds = rlim_t(std::max(1, processorSeconds));
        // Between fork and exec: only calls that are safe there.
        m_child.setChildProcessModifier([memory, limitMemory, seconds] {
            if (limitMemory) {
                // Limits address space, not memory in use. Going over it makes an allocation fail,
                // which the host can report as out of memory.
                const rlimit space{memory, memory};
                setrlimit(RLIMIT_AS, &space);
            }
            // SIGXCPU at the soft limit, SIGKILL a little later for a filter that ignores it.
            const rlimit cpu{seconds, seconds + 5};
            setrlimit(RLIMIT_CPU, &cpu);
            // A filter that crashes at its memory limit would write a core of that size.
            const rlimit core{0, 0};
            setrlimit(RLIMIT_CORE, &core);
            // A hanging filter does not outlive an editor that was killed.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        connect(&m_child, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // Other errors, a crash among them, are followed by finished and handled in ended; a
            // child that failed to start never sends that signal.
            if (error != QProcess::FailedToStart)
                return;
            RV_LOG_ERROR(QStringLiteral("!start(%1): %2").arg(m_child.program(), m_child.errorString()));
            finish(RVPSFilterFailure::NotStarted);
        });
        connect(&m_child, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) { ended(code, status); });
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            RV_LOG_ERROR(QStringLiteral("the filter at %1 did not finish in %2 ms; stopped").arg(m_pluginPath).arg(m_timer.interval()));
            // Set before the kill, because ended would otherwise see only a child ended by a
            // signal and call it a crash.
            m_stopped = RVPSFilterFailure::TimedOut;
            m_child.kill();
        });
        // Started before the child, so that a start failure reported from inside the next call
        // finds the timer running and stops it.
        m_timer.start(timeout);
        m_child.start(tool, arguments);
    }

    // Does nothing once the run is over. Otherwise the completion still runs, with Cancelled, when
    // the killed child is reported as ended.
    void cancel() override
    {
        if (m_done || m_child.state() == QProcess::NotRunning)
            return;
        RV_LOG_INFO(QStringLiteral("the filter at %1 was cancelled").arg(m_pluginPath));
        m_stopped = RVPSFilterFailure::Cancelled;
        m_child.kill();
    }

private:
    // The order of the checks matters: a stop asked for here explains the signal that follows, and
    // an exit code has meaning only after a normal exit.
    void ended(int code, QProcess::ExitStatus status)
    {
        if (m_stopped != RVPSFilterFailure::None)
            return finish(m_stopped);
        if (status != QProcess::NormalExit) {
            // On a crash the code is the signal that ended the child.
            if (code == SIGXCPU) {
                RV_LOG_ERROR(QStringLiteral("the filter at %1 used its processor time; stopped").arg(m_pluginPath));
                return finish(RVPSFilterFailure::OutOfProcessorTime);
            }
            RV_LOG_ERROR(QStringLiteral("Can't filter image with plugin at path = %1 (the filter crashed, signal %2)")
                             .arg(m_pluginPath).arg(code));
            return finish(RVPSFilterFailure::Crashed);
        }
        if (code == RVPSFilterExitCodes::kOutOfMemory) {
            RV_LOG_ERROR(QStringLiteral("the filter at %1 ran out of memory").arg(m_pluginPath));
            return finish(RVPSFilterFailure::OutOfMemory);
        }
        // Covers kNoImage and kBadInput as well as codes not in the list, for example 127.
        if (code != RVPSFilterExitCodes::kFiltered) {
            RV_LOG_INFO(QStringLiteral("the filter at %1 gave no image").arg(m_pluginPath));
            return finish(RVPSFilterFailure::NoImage);
        }
        // The child's file is outside input: its size is checked before it is decoded.
        QImageReader reader(m_out, "PNG");
        // size() reads the header only. A missing or unreadable file gives an invalid size, which
        // never equals that of the image.
        if (reader.size() != m_image.size()) {
            RV_LOG_ERROR(QStringLiteral("the filter's result %1 cannot be read at the image's size").arg(m_out));
            return finish(RVPSFilterFailure::BadAnswer);
        }
        // The limit is in megabytes, at 8 bytes per pixel: 6000 × 4000 gives 192000000 / 1048576 =
        // 183, plus 1 is 184. The added 1 also keeps a small image from giving 0, which Qt takes
        // as no limit.
        reader.setAllocationLimit(int(std::min<qint64>(qint64(m_image.width()) * m_image.height() * 8 / (1024 * 1024) + 1, 1 << 20)));
        m_result = reader.read();
        if (m_result.size() != m_image.size()) {
            RV_LOG_ERROR(QStringLiteral("the filter's result %1 cannot be read: %2").arg(m_out, reader.errorString()));
            m_result = {};
            return finish(RVPSFilterFailure::BadAnswer);
        }
        finish(RVPSFilterFailure::None);
    }

    // Lets startFilter return before the completion runs, so the caller already holds its task.
    void finishLater(RVPSFilterFailure failure)
    {
        QTimer::singleShot(0, this, [this, failure] { finish(failure); });
    }

    void finish(RVPSFilterFailure failure)
    {
        if (m_done)
            return;
        // Set before the completion is called, so a cancel from inside it, or a late signal,
        // changes nothing.
        m_done = true;
        m_timer.stop();
        if (m_completion)
            m_completion(RVPSFilterOutcome{failure == RVPSFilterFailure::None ? m_result : QImage(), failure});
        // Frees what the callback captured, even if the caller keeps the task for longer.
        m_completion = nullptr;
        // Released from the event loop, never inside the child's own signal.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [keep = std::move(m_self)] {}, Qt::QueuedConnection);
    }

    QImage m_image;
    QString m_pluginPath;
    RVPSFilterLauncher::Completion m_completion;
    // Declared before m_child and so destroyed after it: the process is gone before its files are
    // removed.
    QTemporaryDir m_folder;
    QString m_out;
    QProcess m_child;
    QTimer m_timer;
    QImage m_result;
    // Why this side killed the child; None means that it did not.
    RVPSFilterFailure m_stopped = RVPSFilterFailure::None;
    bool m_done = false;
    std::shared_ptr<ChildRun> m_self;
};

} // namespace

RVPSFilterLauncher& RVPSFilterLauncher::sharedLauncher()
{
    static RVPSFilterLauncher launcher;
    return launcher;
}

// The first match wins: the path set on the launcher, the environment variable, the application's
// folder, the bundle. Only the file beside the application is tested; a wrong path elsewhere shows
// up as NotStarted.
QString RVPSFilterLauncher::toolPath() const
{
    if (!m_toolPath.isEmpty())
        return m_toolPath;
    if (const QString given = qEnvironmentVariable("RV_PSFILTER_RUN"); !given.isEmpty())
        return given;
    const QString name = QStringLiteral("/psfilter-run");
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + name;
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return RVBundle::bundlePath() + name;
}

// For 6000 × 4000 pixels: 2147483648 + 24000000 * 32 = 2915483648 bytes. A negative count gives
// the base alone.
std::int64_t RVPSFilterLauncher::memoryLimitBytes(std::int64_t pixels)
{
    constexpr std::int64_t kBase = std::int64_t(2) << 30;   // libraries, malloc arenas, thread stacks
    constexpr std::int64_t kPerPixel = 32;                  // the host's planes and buffers, and the filter's own
    return kBase + std::max<std::int64_t>(0, pixels) * kPerPixel;
}

bool RVPSFilterLauncher::limitsMemory()
{
#if defined(RV_UNDER_ASAN)
    // AddressSanitizer reserves terabytes of address space for its shadow memory, so a limit on
    // address space would stop the child at once.
    return false;
#else
    return true;
#endif
}

std::shared_ptr<RVPSFilterTask> RVPSFilterLauncher::startFilter(const QImage& image, const QString& pluginPath,
                                                                const QString& originalName, const QByteArray& exifData,
                                                                Completion completion)
{
    auto run = std::make_shared<ChildRun>(image, pluginPath, std::move(completion));
    run->start(toolPath(), originalName, exifData, m_timeout, m_processorSeconds);
    return run;
}

RVPSFilterOutcome RVPSFilterLauncher::filterImage(const QImage& image, const QString& pluginPath, const QString& originalName,
                                                  const QByteArray& exifData)
{
    RVPSFilterOutcome outcome;
    QEventLoop loop;
    bool done = false;
    const auto task = startFilter(image, pluginPath, originalName, exifData, [&](const RVPSFilterOutcome& result) {
        outcome = result;
        done = true;
        loop.quit();
    });
    // If the completion has already run, its quit came before exec and is lost; exec would then
    // wait for good.
    if (!done)
        loop.exec();
    return outcome;
}
