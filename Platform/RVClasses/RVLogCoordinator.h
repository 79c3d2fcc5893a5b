#pragma once
// Start-up of logging, and the crash-report context. setupLoggers() adds a log file in the data
// folder ("<data>/Logs/CorvaneVarion.log", kept below 5 MB with one older file beside it) to the
// standard error output of RVLog.
#include "RVFoundation/RVLog.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class RVLogCoordinator {
public:
    // Idempotent; a second call after the data folder moved (tests) opens the new file.
    static void setupLoggers();
    static QString logFilePath();

    // The log function: `async` lets the caller say the line may be written later; here every line
    // is written at once, which is always allowed.
    static void log(bool async, RVLogLevel level, const char* file, const char* function, int line, const QString& message);
};

// Stores `value` under `key` for crash reports (an invalid value removes the key). The context is
// also kept in "<data>/Logs/CrashContext.plist" so a report made after a crash can include it.
void RVCrashLogContextSetValue(const QString& key, const QVariant& value);
QVariantMap RVCrashLogContext();
