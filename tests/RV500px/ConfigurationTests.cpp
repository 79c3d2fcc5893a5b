// Where the service and the application's credentials come from: never the code.
#include "RV500px/API/RV500pxConfiguration.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVStandardPaths.h"
#include "TestPaths.h"

#include <QDir>

#include <gtest/gtest.h>

// Each row is a rule of the normalizer. The host is lowercased, port 443 is dropped as the default
// for https while 8443 is kept, and a trailing slash goes, so the second row ends up equal to the
// first. Another scheme, a missing host, a query or a user name gives an empty URL.
TEST(RV500pxConfiguration, HostIsHttpsOnlyAndNormalized)
{
    const struct {
        const char* text;
        const char* expected;   // "" when refused
    } cases[] = {
        {"https://api.example.com/v1", "https://api.example.com/v1"},
        {"https://API.Example.com:443/v1/", "https://api.example.com/v1"},
        {"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
        {"http://api.example.com/v1", ""},
        {"ftp://api.example.com", ""},
        {"https:///v1", ""},
        {"https://api.example.com/v1?x=1", ""},
        {"https://user:pw@api.example.com/v1", ""},
        {"", ""},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed text tells which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(RV500pxConfiguration::normalizedHost(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.expected))
            << c.text;
}

TEST(RV500pxConfiguration, EnvironmentOverridesTheFileAndAbsenceIsReported)
{
    // This has to come before the first load(), which must find no configuration.
    rvtest::ScopedHome home;
    RV500pxConfiguration empty = RV500pxConfiguration::load();
    EXPECT_FALSE(empty.isUsable());
    EXPECT_TRUE(empty.problem().contains(RV500pxConfiguration::filePath()));
    EXPECT_TRUE(empty.problem().contains("consumer key"));

    QDir().mkpath(RVStandardPaths::configDirectory());
    RVPropertyList::writeFile(RV500pxConfiguration::filePath(),
                              QVariantMap{{"RV500pxAPIHost", "https://file.example.com"},
                                          {"RV500pxConsumerKey", "file-key"},
                                          {"RV500pxConsumerSecret", "very-secret-value"},
                                          {"RV500pxPrivacyPolicyURL", "http://insecure.example.com/privacy"}});
    RV500pxConfiguration fromFile = RV500pxConfiguration::load();
    EXPECT_TRUE(fromFile.isUsable()) << fromFile.problem().toStdString();
    EXPECT_EQ(fromFile.host.toString(), "https://file.example.com");
    EXPECT_TRUE(fromFile.privacyPolicyUrl.isEmpty());   // http is refused here too

    // Only two values are overridden, so the result mixes both sources: the key from the
    // environment, the secret from the file. The plain http host makes the whole configuration
    // unusable; it does not fall back to the https host in the file.
    qputenv("RV_500PX_CONSUMER_KEY", "env-key");
    qputenv("RV_500PX_API_HOST", "http://env.example.com");
    RV500pxConfiguration fromEnvironment = RV500pxConfiguration::load();
    // The variables belong to the whole process, so they are removed before the checks and cannot
    // reach a later test.
    qunsetenv("RV_500PX_CONSUMER_KEY");
    qunsetenv("RV_500PX_API_HOST");
    EXPECT_EQ(fromEnvironment.consumerKey, "env-key");
    EXPECT_EQ(fromEnvironment.consumerSecret, "very-secret-value");
    EXPECT_FALSE(fromEnvironment.isUsable());
    EXPECT_TRUE(fromEnvironment.problem().contains("https"));
    EXPECT_FALSE(fromEnvironment.problem().contains("very-secret-value"));
}
