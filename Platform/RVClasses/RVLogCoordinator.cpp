/*
 * Writes log lines to a file and keeps the crash context in memory and on disk. setupLoggers opens
 * the file and installs fileSink, which appends each line and then rotates the file if it has
 * grown too large. The file and the context have separate mutexes, so storing a context value does
 * not hold up logging.
 */
#include "RVClasses/RVLogCoordinator.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVStandardPaths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

constexpr qint64 kMaxLogBytes = 5 * 1024 * 1024;

std::mutex g_fileMutex;
QFile* g_file = nullptr;   // owned; lives to the end of the process

QString logsFolder()
{
    return RVStandardPaths::dataDirectory() + QStringLiteral("/Logs");
}

// The caller holds g_fileMutex. If opening fails, g_file stays null and fileSink drops its lines.
void openLogFile(const QString& path)
{
    if (g_file && g_file->fileName() == path && g_file->isOpen())
        return;
    delete g_file;
    g_file = nullptr;
    // Opening a file for append does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto* file = new QFile(path);
    if (!file->open(QIODevice::Append | QIODevice::Text)) {
        delete file;
        return;
    }
    g_file = file;
}

void rotateIfLarge()
{
    // Checked after a write, so the file can pass 5,242,880 bytes by part of one line before it is
    // rotated.
    if (!g_file || g_file->size() < kMaxLogBytes)
        return;
    const QString path = g_file->fileName();
    g_file->close();
    const QString older = path + QStringLiteral(".1");
    // QFile::rename does not overwrite, so the previous older file has to go first.
    QFile::remove(older);
    QFile::rename(path, older);
    g_file->open(QIODevice::Append | QIODevice::Text);
}

void fileSink(RVLogLevel level, const QString& line)
{
    std::lock_guard lock(g_fileMutex);
    if (!g_file || !g_file->isOpen())
        return;
    const QByteArray text = QStringLiteral("%1 [%2] %3\n")
                                .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                                     QString::fromLatin1(RVLogLevelName(level)), line)
                                .toUtf8();
    g_file->write(text);
    // Hands the line to the system at once, so it is not lost in the buffer if the process
    // crashes.
    g_file->flush();
    rotateIfLarge();
}

std::mutex g_contextMutex;
QVariantMap g_context;

} // namespace

QString RVLogCoordinator::logFilePath()
{
    return logsFolder() + QStringLiteral("/CorvaneVarion.log");
}

void RVLogCoordinator::setupLoggers()
{
    {
        std::lock_guard lock(g_fileMutex);
        // The file is opened before the sink is installed, so the first line to arrive already has
        // somewhere to go.
        openLogFile(logFilePath());
    }
    RVLogSetSink(&fileSink);
}

void RVLogCoordinator::log(bool, RVLogLevel level, const char* file, const char* function, int line, const QString& message)
{
    RVLogWrite(level, file, function, line, message);
}

void RVCrashLogContextSetValue(const QString& key, const QVariant& value)
{
    if (key.isEmpty())
        return;
    QVariantMap snapshot;
    {
        std::lock_guard lock(g_contextMutex);
        if (value.isValid())
            g_context.insert(key, value);
        else
            g_context.remove(key);
        // Copied under the lock so that the conversion and the disk write run without it.
        snapshot = g_context;
    }
    // Only property-list values reach the file; others stay in memory.
    QString error;
    if (!RVPropertyList::toData(snapshot, RVPropertyListFormat::Xml, &error).isEmpty())
        RVPropertyList::writeFile(logsFolder() + QStringLiteral("/CrashContext.plist"), snapshot);
}

QVariantMap RVCrashLogContext()
{
    std::lock_guard lock(g_contextMutex);
    return g_context;
}
