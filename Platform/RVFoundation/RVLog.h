#pragma once
// The one log function: level, source file, function, line and a message.
// Failures read "file:line function: what failed".
#include <QString>

enum class RVLogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// "debug", "info", "warning" or "error".
const char* RVLogLevelName(RVLogLevel level);

void RVLogWrite(RVLogLevel level, const char* file, const char* function, int line, const QString& message);

// Lowest level written; Info unless RV_LOG_LEVEL (debug, info, warning, error) says otherwise.
RVLogLevel RVLogThreshold();
void RVLogSetThreshold(RVLogLevel level);

// Receives every written line (tests and log files); empty to restore stderr only.
using RVLogSink = void (*)(RVLogLevel level, const QString& line);
void RVLogSetSink(RVLogSink sink);

#define RV_LOG(level, message) RVLogWrite((level), __FILE__, __func__, __LINE__, (message))
#define RV_LOG_DEBUG(message) RV_LOG(RVLogLevel::Debug, (message))
#define RV_LOG_INFO(message) RV_LOG(RVLogLevel::Info, (message))
#define RV_LOG_WARNING(message) RV_LOG(RVLogLevel::Warning, (message))
#define RV_LOG_ERROR(message) RV_LOG(RVLogLevel::Error, (message))
