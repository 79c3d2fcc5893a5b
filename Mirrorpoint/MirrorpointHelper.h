#pragma once
// The Mirrorpoint helper: a click-through, frameless, always-on-top window with the clone cursor,
// standing at a frozen position or following the pointer at an offset, shown while its editor
// asks for it. It serves its editor over the link of MirrorpointLink.h, ends 2 s after
// "terminate", and ends at once when its editor process has gone.
#include <QLocalServer>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <sys/types.h>

class QLocalSocket;

class MirrorpointCursorWindow : public QWidget {
public:
    MirrorpointCursorWindow();
protected:
    void paintEvent(QPaintEvent* event) override;
};

class MirrorpointHelper : public QObject {
    Q_OBJECT
public:
    static constexpr int kTerminateDelayMilliseconds = 2000;

    explicit MirrorpointHelper(QObject* parent = nullptr);
    ~MirrorpointHelper() override;

    // Starts serving under the name of this process; false when the name is taken.
    bool listen();
    // The answer to one request line.
    QString handle(const QString& line);

    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    qint64 parentPid() const { return m_parentPid; }
    void setParentPid(qint64 pid);
    bool isFrozen() const { return m_frozen; }
    void setFrozen(bool frozen);
    QPointF offset() const { return m_offset; }
    void setOffset(QPointF offset);
    QPointF frozenPosition() const { return m_frozenPosition; }
    void setFrozenPosition(QPointF position);
    void terminate();

    MirrorpointCursorWindow* window() const { return m_window; }
    void adjustWindowPosition();
    void adjustVisibility();

private:
    void acceptConnections();
    void serve(QLocalSocket* socket);
    void checkParent();

    QLocalServer m_server;
    QPointer<MirrorpointCursorWindow> m_window;
    QTimer m_follow;       // the pointer, while not frozen
    QTimer m_parentWatch;  // the editor process
    bool m_hidden = false;
    bool m_frozen = false;
    bool m_terminating = false;
    qint64 m_parentPid = 0;
    bool m_hasParent = false;
    QPointF m_offset;
    QPointF m_frozenPosition;
    uid_t m_uid;
};
