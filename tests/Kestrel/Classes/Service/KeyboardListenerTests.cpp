// The Option-key state: each press is down and each release up, one post per change, posts on the
// main thread.
#include "Service/Services/RVKeyboardListener.h"

#include "RVFoundation/RVScheduler.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr quint32 kLeftAlt = 0xffe9, kRightAlt = 0xffea;   // X11 key symbols

// Both Option keys arrive as Qt::Key_Alt, so only the native fields tell left from right. The scan
// code follows the symbol: 64 goes with kLeftAlt, 108 with any other value.
QKeyEvent altEvent(QEvent::Type type, quint32 nativeKey)
{
    // A release carries no modifier even if the other Option key is still down, so the event by
    // itself reads as "up".
    const Qt::KeyboardModifiers modifiers = type == QEvent::KeyPress ? Qt::AltModifier : Qt::NoModifier;
    return QKeyEvent(type, Qt::Key_Alt, modifiers, nativeKey == kLeftAlt ? 64 : 108, nativeKey, 0);
}

// Member order matters: the registration is declared last, so its callback finds posts and
// onMainThread already built, and it is destroyed before them.
class OptionKey : public testing::Test {
protected:
    OptionKey()
        : m_posts(RVNotificationCenter::defaultCenter().observe(
              RVKeyboardListener::kOptionKeyDidChangeStateNotification, &listener, [this](const RVNotification& n) {
                  posts << n.userInfo.value(RVKeyboardListener::kOptionKeyDidChangeStateKey).toBool();
                  // The flag can only go from true to false, so a single post on a wrong thread is
                  // remembered to the end of the test.
                  onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
              }))
    {
        RVScheduler::main().setManualClock(true);
    }
    ~OptionKey() override { RVScheduler::main().setManualClock(false); }
    void send(QEvent::Type type, quint32 key)
    {
        const QKeyEvent event = altEvent(type, key);
        listener.optionKeyEvent(event);
        // Runs the queued work before the next event, so the posts keep the order of the keys.
        RVScheduler::main().runUntilIdle();
    }

    RVKeyboardListener listener;
    QList<bool> posts;
    bool onMainThread = true;

private:
    RVObserverRegistration m_posts;
};

TEST_F(OptionKey, PressAndReleasePostOnceEachAndARepeatedStatePostsNothing)
{
    send(QEvent::KeyPress, kLeftAlt);
    send(QEvent::KeyPress, kLeftAlt);
    send(QEvent::KeyRelease, kLeftAlt);
    EXPECT_EQ(posts, (QList<bool>{true, false}));
}

TEST_F(OptionKey, ReleasingOneOfTwoHeldOptionKeysIsUpAndAPressDownAgain)
{
    send(QEvent::KeyPress, kLeftAlt);
    send(QEvent::KeyPress, kRightAlt);
    // The right key is still held here, yet the state goes up. The full sequence is left down
    // (true), right down (nothing), left up (false), left down (true), right up (false).
    send(QEvent::KeyRelease, kLeftAlt);
    EXPECT_FALSE(listener.optionKeyPressed()) << "the keyboard reported a release";
    // Checking the keyboard's modifiers takes no press back once a key of the listener's own was seen.
    listener.resynchronize();
    RVScheduler::main().runUntilIdle();
    EXPECT_FALSE(listener.optionKeyPressed());
    send(QEvent::KeyPress, kLeftAlt);
    send(QEvent::KeyRelease, kRightAlt);
    EXPECT_EQ(posts, (QList<bool>{true, false, true, false}));
}

TEST_F(OptionKey, TheKeyboardsModifiersSetItRightWhenAWindowIsActivated)
{
    send(QEvent::KeyPress, kLeftAlt);   // released while another application had the focus
    listener.resynchronize();
    RVScheduler::main().runUntilIdle();
    // This query reads the real keyboard, which the synthetic events don't touch. A key held by
    // whoever runs the test would make the expectation below wrong.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)
        GTEST_SKIP() << "an Option key is held on this keyboard";
    EXPECT_FALSE(listener.optionKeyPressed());
}

TEST_F(OptionKey, AChangeFromAnotherThreadIsPostedOnTheMainThread)
{
    std::thread worker([this] {
        // The values alternate from true at 0 to false at 999. Since the listener starts up, each
        // call is a change, which gives 1000 posts and a final state of up.
        for (int i = 0; i < 1000; ++i)
            listener.setOptionKeyPressed(i % 2 == 0);
    });
    // Joining before the scheduler runs means all changes are made by the time posts is filled and
    // read.
    worker.join();
    RVScheduler::main().runUntilIdle();
    EXPECT_EQ(posts.size(), 1000);
    EXPECT_TRUE(onMainThread);
    EXPECT_FALSE(listener.optionKeyPressed());
}

} // namespace
