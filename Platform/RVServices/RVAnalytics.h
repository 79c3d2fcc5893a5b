#pragma once
// Usage events, kept in the local usage log. An event says where it happened (screen), what kind
// of thing it is (category), what the user did (action) and a detail (label).
#include <QString>

#include <functional>

class RVUserTracking {
public:
    virtual ~RVUserTracking() = default;
    virtual QString displayName() const = 0;
    virtual QString screen() const = 0;
    virtual QString category() const = 0;
    virtual QString action() const = 0;
    virtual QString label() const = 0;
};

class RVAnalytics {
public:
    // Called at launch before any event; events sent before it are still kept.
    static void loadConfiguration();
    static bool isConfigured();
    static void send(const RVUserTracking& event);
    // Records the machine's description (system, processor, cores, memory size); calls back once,
    // on the main thread, with whether it was recorded.
    static void sendHardwareWithCompletionHandler(std::function<void(bool success)> completion);
};
