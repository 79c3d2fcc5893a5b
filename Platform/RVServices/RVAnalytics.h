#pragma once
// Usage events, kept in the local usage log. An event says where it happened (screen), what kind
// of thing it is (category), what the user did (action) and a detail (label).
#include <QString>

#include <functional>
#include <utility>

class RVUserTracking {
public:
    virtual ~RVUserTracking() = default;
    virtual QString displayName() const = 0;
    virtual QString screen() const = 0;
    virtual QString category() const = 0;
    virtual QString action() const = 0;
    virtual QString label() const = 0;
};

// An event known by what the user did (its name) and a detail.
class RVNamedUserTracking : public RVUserTracking {
public:
    RVNamedUserTracking() = default;
    RVNamedUserTracking(QString key, QString label) : m_key(std::move(key)), m_label(std::move(label)) {}
    QString displayName() const override { return m_key; }
    QString screen() const override { return {}; }
    QString category() const override { return {}; }
    QString action() const override { return m_key; }
    QString label() const override { return m_label; }

private:
    QString m_key;
    QString m_label;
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
