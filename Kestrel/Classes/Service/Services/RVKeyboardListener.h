#pragma once
// Whether an Option (Alt) key is held, for the whole application: one event filter on the
// application object follows the key presses and releases of both Option keys and is set right
// again from the keyboard's modifiers whenever a window is activated or a mode is entered (keys
// let go while another application had the focus are never seen). Each change posts
// "RVOptionKeyDidChangeStateNotification" on the main thread, with the listener as sender. Nothing
// outside the application's own windows is watched.
#include "RVFoundation/RVNotificationCenter.h"

#include <QObject>
#include <QSet>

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

    // A press or release of an Option key, told apart by its native key so that letting go of one
    // of two held keys keeps the state down.
    void optionKeyEvent(const QKeyEvent& event);
    // Sets the state from the keyboard's current modifiers.
    void resynchronize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::atomic<bool> m_optionKeyPressed{false};
    QSet<std::uint64_t> m_heldOptionKeys;   // main thread
    RVObserverRegistration m_transitEnd;
};
