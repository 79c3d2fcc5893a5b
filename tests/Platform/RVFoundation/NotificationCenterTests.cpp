/*
 * Checks who receives a posted notification, in what order, and when an observer stops receiving.
 * Delivery happens inside post(), so the tests compare the recorded calls right after it returns.
 * An observer ends through its token, through the QObject it is bound to, or through a
 * registration object that goes out of scope. Handlers may change the list of observers or post
 * again while a delivery is running.
 */
#include "RVFoundation/RVNotificationCenter.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>

namespace {

TEST(NotificationCenter, DeliversInRegistrationOrderAndFiltersBySender)
{
    RVNotificationCenter center;
    // Only the addresses of these two matter; they serve as sender identities.
    int a = 0, b = 0;
    QStringList calls;
    center.addObserver("N", nullptr, [&](const RVNotification&) { calls << "any"; });
    center.addObserver("N", &a, [&](const RVNotification&) { calls << "a"; });
    center.addObserver("N", &b, [&](const RVNotification&) { calls << "b"; });
    center.addObserver("Other", nullptr, [&](const RVNotification&) { calls << "other"; });

    struct Case { const void* sender; QStringList expected; };
    // An observer registered with a null sender hears every post of its name, but a post with a
    // null sender reaches only such observers.
    const Case cases[] = {
        {&a, {"any", "a"}},
        {&b, {"any", "b"}},
        {nullptr, {"any"}},
    };
    for (const Case& c : cases) {
        calls.clear();
        center.post("N", c.sender);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST(NotificationCenter, RemovalDuringPostIsSafeAndTakesEffectAtOnce)
{
    RVNotificationCenter center;
    QStringList calls;
    // Declared ahead of the first handler, which captures it by reference and reads it only when
    // posted, after the real token has been assigned.
    RVObserverToken second = 0;
    const RVObserverToken first = center.addObserver("N", nullptr, [&](const RVNotification&) {
        calls << "first";
        // The handler removes itself while it is still running, so its captures must stay alive
        // until it returns.
        center.removeObserver(first);   // itself
        center.removeObserver(second);  // a later one
    });
    second = center.addObserver("N", nullptr, [&](const RVNotification&) { calls << "second"; });
    center.addObserver("N", nullptr, [&](const RVNotification&) { calls << "third"; });
    center.post("N");
    // The second was registered when the post began, yet it is skipped; the third is still reached
    // although two entries before it are gone.
    EXPECT_EQ(calls, QStringList({"first", "third"}));
    calls.clear();
    center.post("N");
    EXPECT_EQ(calls, QStringList({"third"}));
}

TEST(NotificationCenter, ReentrantPostsAndObserversAddedDuringPost)
{
    RVNotificationCenter center;
    QStringList calls;
    center.addObserver("Outer", nullptr, [&](const RVNotification& n) {
        calls << "outer:" + n.userInfo.value("k").toString();
        // An observer added during a delivery does not get the notification being delivered, so
        // "late" is missing from the calls below.
        center.addObserver("Outer", nullptr, [&](const RVNotification&) { calls << "late"; });
        // The nested post finishes before this handler returns and carries its own userInfo.
        center.post("Inner", nullptr, {{"k", "in"}});
    });
    center.addObserver("Inner", nullptr, [&](const RVNotification& n) { calls << "inner:" + n.userInfo.value("k").toString(); });
    center.post("Outer", nullptr, {{"k", "out"}});
    EXPECT_EQ(calls, QStringList({"outer:out", "inner:in"}));
}

TEST(NotificationCenter, ContextBoundObserverEndsWithItsContext)
{
    RVNotificationCenter center;
    int calls = 0;
    // Allocated by hand so that the test decides when the context dies.
    auto* context = new QObject;
    center.addObserver(context, "N", nullptr, [&](const RVNotification&) { ++calls; });
    center.post("N");
    delete context;
    center.post("N");
    EXPECT_EQ(calls, 1);
    // The entry itself has to go, not just fall silent.
    EXPECT_EQ(center.observerCount(), 0);
}

TEST(NotificationCenter, ContextOutlivingItsCentreIsSafe)
{
    auto* context = new QObject;
    {
        RVNotificationCenter center;
        center.addObserver(context, "N", nullptr, [](const RVNotification&) {});
    }
    delete context;   // must not reach the destroyed centre
    SUCCEED();
}

TEST(NotificationCenter, RegistrationRemovesWhenDestroyed)
{
    // The default centre outlives this test, and the handler refers to a local counter. A
    // registration left behind would write to a dead variable on a later post, and the unusual
    // name keeps other observers out.
    auto& center = RVNotificationCenter::defaultCenter();
    int calls = 0;
    {
        RVObserverRegistration reg = center.observe("RVTestScoped", nullptr, [&](const RVNotification&) { ++calls; });
        center.post("RVTestScoped");
    }
    center.post("RVTestScoped");
    EXPECT_EQ(calls, 1);
}

} // namespace
