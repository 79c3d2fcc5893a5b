// The desktop's secret service, where one runs on the session bus.
#include "RV500px/API/RV500pxSecretStore.h"

#include <gtest/gtest.h>

TEST(RV500pxSecretStore, SecretServiceKeepsAndForgetsAValue)
{
    if (!RV500pxSecretStore::secretServiceRunning())
        GTEST_SKIP() << "no secret service (org.freedesktop.secrets) on the session bus";
    const auto store = RV500pxSecretStore::makeSecretServiceStore();
    const QString key = QStringLiteral("test-key");
    // The umlaut, the space and the "&" check that the value comes back unchanged and not cut or
    // re-encoded.
    ASSERT_TRUE(store->setSecret(QString::fromUtf8("t\xC3\xB6ken & secret"), key));
    EXPECT_EQ(store->secretForKey(key), QString::fromUtf8("t\xC3\xB6ken & secret"));
    // Storing an empty value is the way to remove an entry; it succeeds, and leaves no test entry
    // behind.
    EXPECT_TRUE(store->setSecret({}, key));
    EXPECT_TRUE(store->secretForKey(key).isEmpty());
}
