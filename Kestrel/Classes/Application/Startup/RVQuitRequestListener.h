#pragma once
// A quit request from outside the editor (the session ending, or SIGTERM/SIGHUP from a process
// manager) reaches the main thread as a call of `handler`, never inside the signal itself. The
// editor ends anyway when the main thread has not taken the request `graceSeconds` after the first
// signal, or at once on a second one, so that a busy main thread cannot keep it running.
#include <QObject>

#include <functional>

class QSocketNotifier;

class RVQuitRequestListener : public QObject {
public:
    static constexpr unsigned kGraceSeconds = 5;
    explicit RVQuitRequestListener(std::function<void()> handler, unsigned graceSeconds = kGraceSeconds);
    ~RVQuitRequestListener() override;

private:
    std::function<void()> m_handler;
    QSocketNotifier* m_notifier = nullptr;
};
