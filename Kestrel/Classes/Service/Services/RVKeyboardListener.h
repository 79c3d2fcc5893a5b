#pragma once
// Whether an Option (Alt) key is held, for the whole application: one event filter on the
// application object follows the key presses and releases of both Option keys, as the keyboard
// reports them (a release of either is up, though the other may still be held). When a window
// comes forward the keyboard's modifiers set it right (keys let go while another application had
// the focus are never seen), and a check from the modifiers before a key of its own was seen takes
// a press the window missed. Each change posts "RVOptionKeyDidChangeStateNotification" on the main
// thread, with the listener as sender. Nothing outside the application's own windows is watched.
#include "RVFoundation/RVNotificationCenter.h"

#include <QObject>

#include <atomic>
#include <cstdint>

class QKeyEvent;

class RVKeyboardListener : public QObject {
public:
    static inline const QString kOptionKeyDidChangeStateNotification =
        QStringLiteral("RVOptionKeyDidChangeStateNotification");
    static inline const QString kOptionKeyDidChangeStateKey = QStringLiteral("RVOptionKeyDidChangeStateKey");

    // Made on first call, on the main thread, after the application object.
    static RVKeyboardListener& sharedInstance();

    RVKeyboardListener();
    ~RVKeyboardListener() override;

    // Any thread.
    bool optionKeyPressed() const { return m_optionKeyPressed.load(); }
    // Stores the state and posts when it changed; any thread.
    void setOptionKeyPressed(bool pressed);

    // A press or release of an Option key.
    void optionKeyEvent(const QKeyEvent& event);
    // Up when the keyboard's modifiers hold no Option key; down when they do and no Option key
    // event was seen since a window came forward.
    void resynchronize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::atomic<bool> m_optionKeyPressed{false};
    bool m_keySeen = false;   // main thread
    RVObserverRegistration m_transitEnd;
};
