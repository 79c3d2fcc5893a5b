#pragma once
// Where start-up time goes: each named step logged once, at debug level, with the milliseconds
// since the process started ("start-up: <step> at <ms> ms").
#include <QString>

namespace RVStartupTrace {

void mark(const QString& step);

// Milliseconds since the process started (its exec, libraries loaded or not).
double sinceProcessStart();

} // namespace RVStartupTrace
