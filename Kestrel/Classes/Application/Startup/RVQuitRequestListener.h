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

    // Closing down after the event loop waits for work still running on other threads (a decode
    // of a large photo cannot stop halfway): called when the loop has ended, the editor ends with
    // `status` at the latest `kClosingSeconds` later.
    static constexpr unsigned kClosingSeconds = 1;
    static void limitClosingDown(int status);

private:
    std::function<void()> m_handler;
    QSocketNotifier* m_notifier = nullptr;
};
