#pragma once
// The editor's side of the Mirrorpoint helper, the twin cursor of the clone and stamp tool. It
// starts the helper with this process's id, connects once the helper announces itself and keeps
// four values in step with it: hidden, offset, frozen and frozen position (screen points). Values
// set before the connection reach the helper right after it. Every message waits at most
// kMessageTimeoutMs for its answer; a helper that does not answer, cannot be started or is
// missing leaves the client unconnected, and the canvas draws the twin cursor itself.
#include <QLocalSocket>
#include <QPointF>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <functional>
#include <optional>


class RVMirrorpoint {
public:
    static constexpr int kMessageTimeoutMs = 500;

    // The helper beside the editor's executable.
    static QString defaultExecutable();
    explicit RVMirrorpoint(const QString& executable = defaultExecutable());
    ~RVMirrorpoint();   // asks the helper to end
    RVMirrorpoint(const RVMirrorpoint&) = delete;
    RVMirrorpoint& operator=(const RVMirrorpoint&) = delete;

    bool isStarted() const { return m_process != nullptr; }
    bool isConnected() const;
    qint64 helperPid() const;
    // Called when the link comes up or goes down.
    void setConnectionHandler(std::function<void(bool)> handler) { m_connectionHandler = std::move(handler); }

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    QPointF offset() const { return m_offset; }
    void setOffset(QPointF offset);
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen);
    QPointF frozenPosition() const { return m_frozenPosition; }
    void setFrozenPosition(QPointF position);

    // One request line; its answer, or nothing (not connected, timed out: the link is dropped).
    std::optional<QString> request(const QString& line);
    // The helper's announcement on its output (exposed so that a stray one can be tried).
    void announcementReceived(const QString& line);

private:
    void start(const QString& executable);
    void connectToHelper();
    void send(const QString& line);
    void dropConnection();

    QPointer<QProcess> m_process;
    QPointer<QLocalSocket> m_socket;
    std::function<void(bool)> m_connectionHandler;
    bool m_hidden = false;
    bool m_frozen = false;
    QPointF m_offset;
    QPointF m_frozenPosition;
};
