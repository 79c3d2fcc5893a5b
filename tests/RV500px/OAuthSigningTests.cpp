// The client's OAuth 1.0a headers, checked by a verifier written from RFC 5849 alone.
#include "OAuthVerifier.h"

#include "RV500px/API/RVOAuth1Signer.h"

#include <gtest/gtest.h>

namespace {

// One row of the parameterized test. The query parameters stay inside the URL, while the form
// parameters are passed apart, because the two reach the signature by different ways.
struct SigningCase {
    const char* name;
    const char* url;   // encoded, as sent
    RVOAuth1Signer::Parameters form;
    RVOAuth1Credentials credentials;
};

// Rebuilds the Host value that the verifier needs. QUrl::port() is -1 when the URL names no port,
// so a port appears only when it was written, as in "host:8443".
QByteArray hostHeader(const QUrl& url)
{
    QByteArray host = url.host().toUtf8();
    if (url.port() != -1)
        host += ':' + QByteArray::number(url.port());
    return host;
}

// Gives the path and query as they stand in a request line. They stay encoded because the verifier
// splits at "&" and "=" before it decodes: a name sent as "A%26B%3DC" has to remain one value.
QByteArray target(const QUrl& url)
{
    QByteArray text = url.path(QUrl::FullyEncoded).toUtf8();
    if (url.hasQuery())
        text += '?' + url.query(QUrl::FullyEncoded).toUtf8();
    return text;
}

} // namespace

// Tests the verifier itself against a published example, so that a mismatch in the signing tests
// below points to the signer.
TEST(OAuthVerifier, ReadsTheBaseStringOfTheRfcExample)
{
    // RFC 5849, 3.4.1.1: duplicate names sorted by value, "+" as a space, encoded names, empty values.
    const QByteArray header = "OAuth realm=\"Example\", oauth_consumer_key=\"9djdj82h48djs9d2\", "
                              "oauth_token=\"kkg2d1bg8f75shh5\", oauth_signature_method=\"HMAC-SHA1\", "
                              "oauth_timestamp=\"137131201\", oauth_nonce=\"7d8f3e4a\", "
                              "oauth_signature=\"bYT5CMsGcbgUdFHObYMEfcx6bsw%3D\"";
    // The name a3 occurs twice, as "a" in the query and as "2 q" in the body, and "2%20q" sorts
    // before "a". The second encoding then turns "%20" into "%2520". The realm and oauth_signature
    // of the header do not appear in the result.
    EXPECT_EQ(oauthcheck::baseString("POST", "http", "example.com", "/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b",
                                     header, "c2&a3=2+q"),
              QByteArray("POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D"
                         "%253D%25253D%26c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce"
                         "%3D7d8f3e4a%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26"
                         "oauth_token%3Dkkg2d1bg8f75shh5"));
}

class OAuthSigning : public ::testing::TestWithParam<SigningCase> {};

// The signer makes a header, the verifier rebuilds the base string from that header, the URL and
// the body, and both signatures must agree. A parameter that is left out, sorted or encoded
// differently on one side changes the result.
TEST_P(OAuthSigning, HeaderVerifiesAgainstTheBaseStringRules)
{
    const SigningCase& c = GetParam();
    // Strict mode rejects a malformed URL where the default mode would repair it, so a typing
    // error in the table shows up here and not as a wrong signature.
    const QUrl url = QUrl::fromEncoded(c.url, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << c.name;
    // The nonce and the time are passed in as fixed values, which makes the header repeatable and
    // lets the checks below name them exactly.
    const QByteArray header = RVOAuth1Signer::authorizationHeader(url, "POST", c.form, c.credentials, "n0nce", 1700000000);

    const auto oauth = oauthcheck::headerParameters(header);
    EXPECT_EQ(oauth.value("oauth_consumer_key"), c.credentials.consumerKey.toUtf8());
    EXPECT_EQ(oauth.value("oauth_signature_method"), "HMAC-SHA1");
    EXPECT_EQ(oauth.value("oauth_version"), "1.0");
    EXPECT_EQ(oauth.value("oauth_nonce"), "n0nce");
    EXPECT_EQ(oauth.value("oauth_timestamp"), "1700000000");
    // Without a token the parameter must be absent, not present with an empty value.
    EXPECT_EQ(oauth.contains("oauth_token"), !c.credentials.token.isEmpty());

    // The body comes from the signer's own encoder, so the comparison also fails if that body does
    // not decode to the parameters that were signed.
    const QByteArray body = RVOAuth1Signer::formBody(c.form);
    const QByteArray base = oauthcheck::baseString("POST", "https", hostHeader(url), target(url), header, body);
    // The base string is printed on a mismatch, because the signature alone does not show which
    // parameter differs.
    EXPECT_EQ(oauth.value("oauth_signature"),
              oauthcheck::signature(base, c.credentials.consumerSecret, c.credentials.tokenSecret))
        << c.name << "\n" << base.constData();
}

// The tests are named by index, since GoogleTest does not accept the spaces and commas of the
// descriptive names; those are printed by the assertions instead. In the last row the token secret
// is one space and still counts: the HMAC key is "secret&%20", not "secret&".
INSTANTIATE_TEST_SUITE_P(
    Cases, OAuthSigning,
    ::testing::Values(
        SigningCase{"no token, no parameters", "https://api.example.com/v1/oauth/request_token", {},
                    {"key", "secret", {}, {}}},
        SigningCase{"xAuth form body with reserved and non-ASCII characters",
                    "https://api.example.com/v1/oauth/access_token",
                    {{"x_auth_mode", "client_auth"},
                     {"x_auth_password", QString::fromUtf8("p&ss=w\xC3\xB6rd +~%*")},
                     {"x_auth_username", "me+you@example.org"}},
                    {"key", "secret", "request-token", "request-secret"}},
        SigningCase{"query with encoded delimiters, UTF-8 and a plus sign",
                    "https://api.example.com/v1/photos/upload?name=A%26B%3DC&description=%C3%A9t%C3%A9%20%2B1"
                    "&category=0&privacy=1&camera=Canon%20EOS%205D",
                    {},
                    {"key", "secret", "access-token", "access-secret"}},
        SigningCase{"empty values and a port that is not the default", "https://127.0.0.1:8443/x?a=&b=1", {},
                    {"key", "secret", "t", "s"}},
        SigningCase{"secrets with reserved characters", "https://api.example.com/p?q=1", {{"f", "a b"}},
                    {"k&y", "c&s= /", "t", "t s~"}},
        SigningCase{"blank token secret of a remembered token", "https://api.example.com/photos/upload?name=%20",
                    {}, {"key", "secret", "token", " "}}),
    [](const ::testing::TestParamInfo<SigningCase>& info) { return std::to_string(info.index); });

TEST(OAuthSigning, QueryStringAnswersDecodeEveryPair)
{
    // An encoded "%2B" must stay a plus sign while a bare "+" becomes a space. "flag" has no
    // equals sign but still yields an entry.
    const auto pairs = RVOAuth1Signer::parseQueryString("oauth_token=a%2Bb&oauth_token_secret=c+d&flag&=x");
    EXPECT_EQ(pairs.value("oauth_token"), "a+b");
    EXPECT_EQ(pairs.value("oauth_token_secret"), "c d");
    EXPECT_TRUE(pairs.contains("flag"));
    EXPECT_TRUE(RVOAuth1Signer::parseQueryString("").isEmpty());
}
