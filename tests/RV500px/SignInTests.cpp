// The xAuth sign-in against the fake service: two signed POSTs, and a sign-in only from a real
// token pair.
#include "OAuthVerifier.h"
#include "RV500pxFakeServer.h"

#include "RV500px/API/RV500pxConstants.h"
#include "RV500px/API/RV500pxSecretStore.h"
#include "RV500px/API/RVApiRequest.h"

#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVStandardPaths.h"
#include "RVFoundation/RVUserDefaults.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Starts a sign-in and runs the event loop until the callback reports. The result stays empty if
// no status arrives in time, which differs from every number the tests expect: 0 for success, 1
// when the client is not set up, 2 when the sign-in failed.
std::optional<qint64> signIn(const QString& user, const QString& password)
{
    std::optional<qint64> status;
    RVApiRequest::authenticateWithUserName(user, password, [&](qint64 s) { status = s; });
    waitUntil([&] { return status.has_value(); });
    return status;
}

} // namespace

// Follows one successful sign-in through all its effects: the two requests, the helper's state,
// the notification, the secret store and the defaults file.
TEST(RV500pxSignIn, TwoSignedPostsThenSignedInAndRemembered)
{
    FakeServiceEnvironment env;
    QList<bool> changes;
    auto registration = RVNotificationCenter::defaultCenter().observe(
        RVAuthenticationChangedNotification, nullptr,
        [&](const RVNotification& n) { changes << n.userInfo.value("object").toBool(); });
    // The stored pair checked further down depends on this flag; with it off, the next test finds
    // the store empty.
    RVApiRequest::apiHelper()->setIsRemember(true);

    // The "+" in the name and the "&", "=" and umlaut in the password all have a meaning or need
    // escaping in a form body, so an encoding error would show in the signature or in the decoded
    // form.
    ASSERT_EQ(signIn(QString::fromUtf8("me+1@example.org"), QString::fromUtf8("p&ss=w\xC3\xB6rd")), 0);
    const auto& requests = env.server().requests();
    // ASSERT, because the lines below index both requests.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/oauth/request_token");
    EXPECT_TRUE(requests[0].body.isEmpty());
    EXPECT_EQ(requests[1].target, "/oauth/access_token");
    for (const auto& request : requests)
        EXPECT_TRUE(request.signatureValid) << request.target.constData();
    // The access-token call is signed with the request token and carries the xAuth form.
    EXPECT_TRUE(requests[1].headers.value("authorization").contains("oauth_token=\"request-token\""));
    // The fields are compared by name through a map, so their order in the body does not matter
    // here.
    QMap<QByteArray, QByteArray> form;
    for (const auto& [name, value] : oauthcheck::formPairs(requests[1].body))
        form.insert(name, value);
    EXPECT_EQ(form.value("x_auth_mode"), "client_auth");
    EXPECT_EQ(form.value("x_auth_username"), "me+1@example.org");
    EXPECT_EQ(form.value("x_auth_password"), "p&ss=w\xC3\xB6rd");

    RVAPIHelper* helper = RVApiRequest::apiHelper();
    EXPECT_EQ(helper->authMode(), 1);
    EXPECT_EQ(helper->authToken(), "access-token");
    // The helper must not keep the password once it has the tokens.
    EXPECT_TRUE(helper->passwd().isEmpty());
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(kRVRequestOAuthOk));
    // Comparing the whole list demands exactly one notification, carrying true.
    EXPECT_EQ(changes, QList<bool>{true});
    const auto secrets = RV500pxSecretStore::standard();
    EXPECT_EQ(secrets->secretForKey(kRVRequestOAuthToken), "access-token");
    EXPECT_EQ(secrets->secretForKey(kRVRequestOAuthTokenSecter), "access-secret");
    // Nothing of it in the world-readable defaults.
    QFile defaults(RVUserDefaults::standard().filePath());
    // The defaults are written out before the file is read. A value still held only in memory
    // would otherwise be missed, and the check would pass without proving anything.
    RVUserDefaults::standard().synchronize();
    defaults.open(QIODevice::ReadOnly);
    EXPECT_FALSE(defaults.readAll().contains("access-secret"));

    // A new helper (the next launch) starts signed in with the remembered pair.
    RVApiRequest::setConsumerKey(RV500pxFakeServer::kConsumerKey, RV500pxFakeServer::kConsumerSecret);
    // The helper is fetched again, since the pointer taken earlier belongs to the state before
    // setConsumerKey().
    EXPECT_EQ(RVApiRequest::apiHelper()->authMode(), 1);
    EXPECT_EQ(RVApiRequest::apiHelper()->authSecret(), "access-secret");
}

// The sign-in still counts and the OAuth flag is still set; only the secret store has to stay
// empty.
TEST(RV500pxSignIn, WithoutRememberingNoTokenIsStored)
{
    FakeServiceEnvironment env;
    RVApiRequest::apiHelper()->setIsRemember(false);
    ASSERT_EQ(signIn("me@example.org", "secret"), 0);
    EXPECT_TRUE(RVUserDefaults::standard().boolForKey(kRVRequestOAuthOk));
    EXPECT_TRUE(RV500pxSecretStore::standard()->secretForKey(kRVRequestOAuthToken).isEmpty());
    EXPECT_TRUE(RV500pxSecretStore::standard()->secretForKey(kRVRequestOAuthTokenSecter).isEmpty());
}

// Each row spoils one of the two steps. The 401 with a complete token pair shows that the status
// outweighs the body, and the 200 answers show that a good status is not enough without both the
// token and its secret.
TEST(RV500pxSignIn, AnAnswerWithoutATokenPairIsARefusal)
{
    const struct {
        const char* name;
        QByteArray path;
        FakeAnswer answer;
        // 1 when the first step fails, because the access token must then not be asked for; 2 when
        // the failure comes in the second step.
        int requestsSent;
    } cases[] = {
        {"request token refused", "/oauth/request_token", {401, "oauth_problem=signature_invalid", "text/plain"}, 1},
        {"request token server error", "/oauth/request_token", {500, "", "text/plain"}, 1},
        {"access token refused", "/oauth/access_token", {401, "oauth_token=x&oauth_token_secret=y", "text/plain"}, 2},
        {"access token error page", "/oauth/access_token", {200, "<html>Bad login</html>", "text/html"}, 2},
        {"access token without a secret", "/oauth/access_token", {200, "oauth_token=x", "text/plain"}, 2},
        {"access token empty body", "/oauth/access_token", {200, "", "text/plain"}, 2},
    };
    for (const auto& c : cases) {
        // A new environment for each row starts with an empty request list and fresh defaults, so
        // the counts below belong to this row alone.
        FakeServiceEnvironment env;
        // Replaces the good answer for this one path; the other step keeps working.
        env.server().setAnswer(c.path, c.answer);
        int failures = 0;
        auto registration = RVNotificationCenter::defaultCenter().observe(
            RVAuthenticationFailedNotification, nullptr, [&](const RVNotification&) { ++failures; });
        EXPECT_EQ(signIn("me@example.org", "secret"), 2) << c.name;
        EXPECT_EQ(env.server().requests().size(), c.requestsSent) << c.name;
        EXPECT_EQ(failures, 1) << c.name;
        EXPECT_EQ(RVApiRequest::apiHelper()->authMode(), 0) << c.name;
        EXPECT_FALSE(RVUserDefaults::standard().boolForKey(kRVRequestOAuthOk)) << c.name;
    }
}

TEST(RV500pxSignIn, MissingCredentialsOrSetUpSendNothing)
{
    FakeServiceEnvironment env;
    RVApiRequest::apiHelper()->setEmail("me@example.org");
    RVApiRequest::apiHelper()->setPasswd("");
    std::optional<qint64> status;
    // The status is checked without waiting, so an empty password has to be reported before this
    // call returns.
    RVApiRequest::authenticateWithCompletion([&](qint64 s) { status = s; });
    EXPECT_EQ(status, 2);

    // An empty key leaves no helper at all. That is reported as 1, not set up, in contrast to the
    // 2 for missing credentials above.
    RVApiRequest::setConsumerKey("", "");
    EXPECT_EQ(RVApiRequest::apiHelper(), nullptr);
    EXPECT_EQ(signIn("me@example.org", "secret"), 1);
    EXPECT_TRUE(env.server().requests().isEmpty());
}

TEST(RV500pxSignIn, AServerWithAnUntrustedCertificateIsNotSignedInto)
{
    FakeServiceEnvironment env;
    // The same service, but the client no longer trusts its certificate.
    RVPropertyList::writeFile(RVStandardPaths::configDirectory() + "/500px.plist",
                              QVariantMap{{"RV500pxAPIHost", env.server().host()}});
    // Set up again after the file was rewritten, so that the sign-in runs with the settings that
    // no longer name a certificate.
    RVApiRequest::setConsumerKey(RV500pxFakeServer::kConsumerKey, RV500pxFakeServer::kConsumerSecret);
    // The attempt is made and fails, hence 2. The TLS handshake does not complete, so the server
    // never gets an HTTP request to record.
    EXPECT_EQ(signIn("me@example.org", "secret"), 2);
    EXPECT_TRUE(env.server().requests().isEmpty());

    // A plain-http address is refused before anything is sent.
    RVPropertyList::writeFile(RVStandardPaths::configDirectory() + "/500px.plist",
                              QVariantMap{{"RV500pxAPIHost", QString(env.server().host()).replace("https", "http")}});
    RVApiRequest::setConsumerKey(RV500pxFakeServer::kConsumerKey, RV500pxFakeServer::kConsumerSecret);
    // Here the result is 1, the same as for a client that is not set up, because the configuration
    // itself is refused.
    EXPECT_EQ(signIn("me@example.org", "secret"), 1);
    EXPECT_TRUE(env.server().requests().isEmpty());
}

// Half a token pair is treated as no pair: it ends the running sign-in and also clears the email
// and the stored token.
TEST(RV500pxSignIn, SetAuthTokenWithOneValueMissingSignsOut)
{
    FakeServiceEnvironment env;
    RVApiRequest::apiHelper()->setIsRemember(true);
    RVApiRequest::apiHelper()->setEmail("me@example.org");
    RVApiRequest::setAuthToken("token", "secret");
    // ASSERT, because the sign-out below proves nothing unless the helper was signed in first.
    ASSERT_EQ(RVApiRequest::apiHelper()->authMode(), 1);
    QList<bool> changes;
    // Registered only after the sign-in, so the list holds just the sign-out and must equal a
    // single false.
    auto registration = RVNotificationCenter::defaultCenter().observe(
        RVAuthenticationChangedNotification, nullptr,
        [&](const RVNotification& n) { changes << n.userInfo.value("object").toBool(); });
    RVApiRequest::setAuthToken("token", "");
    EXPECT_EQ(changes, QList<bool>{false});
    EXPECT_EQ(RVApiRequest::apiHelper()->authMode(), 0);
    EXPECT_TRUE(RVApiRequest::apiHelper()->email().isEmpty());
    EXPECT_TRUE(RV500pxSecretStore::standard()->secretForKey(kRVRequestOAuthToken).isEmpty());
}
