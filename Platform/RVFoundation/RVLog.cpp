/*
 * Formats log lines, drops those below a threshold, and sends the rest to stderr and an optional
 * sink. The threshold and sink are atomics, so they can be changed while other threads log; a
 * mutex keeps the output of one call together.
 */
#include "RVLog.h"

#include <QByteArray>
#include <QFileInfo>

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

RVLogLevel levelFromEnvironment()
{
    const QByteArray v = qgetenv("RV_LOG_LEVEL").toLower();
    if (v == "debug")
        return RVLogLevel::Debug;
    if (v == "warning")
        return RVLogLevel::Warning;
    if (v == "error")
        return RVLogLevel::Error;
    // An unset or unrecognised value ends here as well.
    return RVLogLevel::Info;
}

std::atomic<int> g_threshold{int(levelFromEnvironment())};
std::atomic<RVLogSink> g_sink{nullptr};
std::mutex g_writeMutex;

} // namespace

const char* RVLogLevelName(RVLogLevel level)
{
    switch (level) {
    case RVLogLevel::Debug: return "debug";
    case RVLogLevel::Info: return "info";
    case RVLogLevel::Warning: return "warning";
    case RVLogLevel::Error: return "error";
    }
    return "?";
}

RVLogLevel RVLogThreshold()
{
    return RVLogLevel(g_threshold.load());
}

void RVLogSetThreshold(RVLogLevel level)
{
    g_threshold = int(level);
}

void RVLogSetSink(RVLogSink sink)
{
    g_sink = sink;
}

void RVLogWrite(RVLogLevel level, const char* file, const char* function, int line, const QString& message)
{
    if (int(level) < g_threshold.load())
        return;
    // Function and message are filled in by one call, so a "%1" inside the message stays as it is.
    const QString text = QStringLiteral("%1:%2 %3: %4")
                             .arg(QFileInfo(QString::fromUtf8(file)).fileName())
                             .arg(line)
                             .arg(QString::fromUtf8(function), message);
    // The sink also runs under this lock, which is not recursive, so a sink must not write a log
    // line that passes the threshold.
    std::lock_guard lock(g_writeMutex);
    std::fprintf(stderr, "[%s] %s\n", RVLogLevelName(level), text.toLocal8Bit().constData());
    if (RVLogSink sink = g_sink.load())
        sink(level, text);
}
