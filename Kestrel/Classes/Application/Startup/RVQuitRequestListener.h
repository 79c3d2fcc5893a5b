#pragma once
// A quit request from outside the editor (the session ending, or SIGTERM/SIGHUP from a process
// manager) reaches the main thread as a call of `handler`, never inside the signal itself.
#include <QObject>

#include <functional>

class QSocketNotifier;

class RVQuitRequestListener : public QObject {
public:
    explicit RVQuitRequestListener(std::function<void()> handler);
    ~RVQuitRequestListener() override;

private:
    std::function<void()> m_handler;
    QSocketNotifier* m_notifier = nullptr;
};
