#pragma once
// Starts the engine once per process with its resource folder.
#include <QString>

class RVVeskService {
public:
    // Safe to call again; false when the engine could not start (logged).
    static bool veskInitWithResourcePath(const QString& resourcePath);
    static bool isInitialized();
    // Threads of one render or export; 0: the default (every core). Batch work shares the cores.
    static void setThreadsPerRender(int threads);
    // Temperature and tint: engine units (kelvin, tint offset) ↔ the panel's -100..100.
    static double percentsTint(double value, bool forward);
    static double percentsTemperature(double value, bool forward);
};
