#pragma once
// Runs another vendor's filter plug-in on one image. Each run happens in a child process
// (psfilter-run beside the executable) with limits on its memory and processor time, so a filter
// that crashes, throws, hangs or takes too much costs only that run: the caller is told why and
// goes on. A run never blocks the caller's event loop; its completion comes on the main thread.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

enum class RVPSFilterFailure {
    None,
    NotStarted,        // psfilter-run could not be started
    Cancelled,         // the caller cancelled the run
    TimedOut,          // still running after the time limit
    Crashed,           // the child ended on a signal
    OutOfMemory,       // the filter asked for more memory than the child may use
    OutOfProcessorTime,// the filter used more processor time than the child may use
    NoImage,           // the filter refused, cancelled or threw, or the bundle is not a filter
    BadAnswer,         // the child's result cannot be read at the image's size
    NotSaved,          // the filtered image could not be written where the caller wanted it
};

struct RVPSFilterOutcome {
    QImage image;   // null unless failure is None
    RVPSFilterFailure failure = RVPSFilterFailure::None;
};

// A run under way.
class RVPSFilterTask {
public:
    virtual ~RVPSFilterTask() = default;
    // Ends the child; the completion follows with Cancelled. Nothing once the run has ended.
    virtual void cancel() = 0;
};

class RVPSFilterLauncher {
public:
    using Completion = std::function<void(const RVPSFilterOutcome&)>;

    static RVPSFilterLauncher& sharedLauncher();

    // Starts a run; `completion` is called exactly once on the main thread, never from inside this
    // call. The task stays valid for the caller after the run has ended.
    std::shared_ptr<RVPSFilterTask> startFilter(const QImage& image, const QString& pluginPath, const QString& originalName,
                                                const QByteArray& exifData, Completion completion);
    // The same run, waited for in a local event loop (tools and tests).
    RVPSFilterOutcome filterImage(const QImage& image, const QString& pluginPath, const QString& originalName,
                                  const QByteArray& exifData);

    // Where psfilter-run lies: $RV_PSFILTER_RUN, else beside the executable, else in the bundle.
    QString toolPath() const;
    void setToolPath(const QString& path) { m_toolPath = path; }
    // A filter still running after this long is stopped.
    int timeoutMilliseconds() const { return m_timeout; }
    void setTimeoutMilliseconds(int milliseconds) { m_timeout = milliseconds; }
    // Processor time a child may use; it is stopped past it. Twice the wall-clock limit: a filter
    // may keep more than one processor busy, but not many for long.
    int processorSeconds() const { return m_processorSeconds; }
    void setProcessorSeconds(int seconds) { m_processorSeconds = seconds; }
    // The address space a child may take for an image of `pixels` pixels: room for the child's own
    // libraries and the host's copies of the image, and generous room for the filter.
    static std::int64_t memoryLimitBytes(std::int64_t pixels);
    // False where the address space cannot be limited (AddressSanitizer reserves terabytes).
    static bool limitsMemory();

private:
    QString m_toolPath;
    int m_timeout = 5 * 60 * 1000;
    int m_processorSeconds = 10 * 60;
};
