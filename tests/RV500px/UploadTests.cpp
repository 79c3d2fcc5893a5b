// The photo upload against the fake service: the exact request, and every failure an error.
#include "RV500pxFakeServer.h"

#include "RV500px/API/RV500pxConstants.h"
#include "RV500px/API/RVApiRequest.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <gtest/gtest.h>

namespace {

// What the callback delivered. The done flag tells a callback that never came from one that came
// with neither answer nor error.
struct Outcome {
    bool done = false;
    QVariant answer;
    RVRequestErrorPtr error;
};

// Uploads and waits for the outcome. The default image bytes contain a line break followed by two
// dashes, which resembles the start of a multipart delimiter and must still pass through as plain
// data.
Outcome upload(const QString& name, const QString& description, qint64 category, qint64 privacy,
               const QVariantMap& exif = {}, const QByteArray& jpeg = "\xFF\xD8jpeg\r\n--bytes\xFF\xD9")
{
    Outcome outcome;
    const auto request = RVApiRequest::requestToUploadPhotoImage(
        jpeg, name, description, category, privacy, exif, [&](const QVariant& answer, const RVRequestErrorPtr& error) {
            outcome = {true, answer, error};
        });
    // Without a request there is nothing to wait for; an error handed to the callback during the
    // call is already in the outcome.
    if (request)
        waitUntil([&] { return outcome.done; });
    return outcome;
}

// Skips the two sign-in requests, so the server's list holds nothing but uploads. The pair has to
// be one that answerAsTheService() registers, or the fake server answers 401.
void signInDirectly()
{
    RVApiRequest::setAuthToken("access-token", "access-secret");
}

} // namespace

TEST(RV500pxUpload, SendsTheFieldsInOrderAndTheExactMultipartBody)
{
    FakeServiceEnvironment env;
    signInDirectly();
    QVariantMap completed;
    auto registration = RVNotificationCenter::defaultCenter().observe(
        RVRequestToUploadPhotoCompleted, nullptr, [&](const RVNotification& n) { completed = n.userInfo; });

    // QVariantMap keeps its keys sorted, camera first, yet the expected target starts with
    // shutter_speed, so the order must come from the uploader. The literal is split before "70"
    // because those digits would otherwise be read as part of the hex escape.
    const QVariantMap exif{{"lens", QString::fromUtf8("EF 24\xE2\x80\x93" "70 f/2.8 & more")},
                           {"iso", 400},
                           {"camera", QString::fromUtf8("Canon=5D \xC3\xA9")},
                           {"shutter_speed", "1/250"},
                           {"unrelated", "dropped"}};
    // The explicit length carries the data past the zero byte, where a C string would end.
    const QByteArray jpeg("\xFF\xD8\x00\x01 binary\r\n\xFF\xD9", 14);
    // The empty name is sent as one space, "name=%20", and the category -1 as 0.
    const Outcome outcome = upload("", QString::fromUtf8("Caf\xC3\xA9 & bar = 100%"), -1, 1, exif, jpeg);
    ASSERT_TRUE(outcome.done);
    ASSERT_FALSE(outcome.error) << outcome.error->description().toStdString();
    EXPECT_EQ(outcome.answer.toMap().value("photo").toMap().value("id").toInt(), 4242);
    EXPECT_EQ(completed.value("object").toMap().value("photo").toMap().value("id").toInt(), 4242);

    ASSERT_EQ(env.server().requests().size(), 1);
    const FakeRequest& request = env.server().requests().first();
    EXPECT_TRUE(request.signatureValid);
    EXPECT_EQ(request.path(), "/photos/upload");
    // The raw target is compared because the encoding matters here: a space is "%20" and not "+",
    // and a slash inside a value is "%2F". The decoded values are checked separately below.
    EXPECT_EQ(request.target,
              "/photos/upload?name=%20&description=Caf%C3%A9%20%26%20bar%20%3D%20100%25&category=0&privacy=1"
              "&shutter_speed=1%2F250&iso=400&camera=Canon%3D5D%20%C3%A9&lens=EF%2024%E2%80%9370%20f%2F2.8%20%26%20more");
    const auto query = request.query();
    EXPECT_EQ(query.value("camera"), "Canon=5D \xC3\xA9");
    EXPECT_EQ(query.value("lens"), "EF 24\xE2\x80\x93" "70 f/2.8 & more");
    EXPECT_EQ(request.headers.value("content-type"), "multipart/form-data; boundary=----------0xKhTmLb0uNdArY");
    // The delimiter line has two dashes more than the boundary in the header, and the closing one
    // has another two at its end, as the multipart format demands.
    EXPECT_EQ(request.body, QByteArray("------------0xKhTmLb0uNdArY\r\n"
                                       "Content-Type: image/jpeg\r\n"
                                       "Content-Transfer-Encoding: binary\r\n"
                                       "Content-ID: <file>\r\n"
                                       "Content-Disposition: form-data; name=\"file\"; filename=\"file.jpg\"\r\n"
                                       "Content-Location: file\r\n\r\n")
                                + jpeg + "\r\n------------0xKhTmLb0uNdArY--\r\n\r\n");
}

// Shows how an HTTP result becomes an error. The 4xx rows give an API error with the status as the
// underlying code, 500 and 302 give a connection error with the status as its own code, and a 200
// whose body is empty or not JSON gives API code 2.
TEST(RV500pxUpload, EveryFailureIsAnError)
{
    const struct {
        const char* name;
        FakeAnswer answer;
        const QString& domain;
        qint64 code;
        qint64 underlyingCode;   // 0: none
    } cases[] = {
        {"invalid photo", {422, R"({"error":"invalid"})"}, RVRequestAPIDomain, 11, 422},
        {"forbidden", {403, "{}"}, RVRequestAPIDomain, 1, 403},
        {"bad request", {400, "{}"}, RVRequestAPIDomain, 1, 400},
        {"not found", {404, "{}"}, RVRequestAPIDomain, 1, 404},
        {"server error", {500, "{}"}, RVRequestErrorConnectionDomain, 500, 0},
        {"redirect not followed", {302, ""}, RVRequestErrorConnectionDomain, 302, 0},
        {"empty body", {200, ""}, RVRequestAPIDomain, 2, 0},
        {"not JSON", {200, "<html>ok</html>", "text/html"}, RVRequestAPIDomain, 2, 0},
    };
    for (const auto& c : cases) {
        FakeServiceEnvironment env;
        signInDirectly();
        env.server().setAnswer("/photos/upload", c.answer);
        QVariantMap failed;
        auto registration = RVNotificationCenter::defaultCenter().observe(
            RVRequestToUploadPhotoFailed, nullptr, [&](const RVNotification& n) { failed = n.userInfo; });
        const Outcome outcome = upload("name", "text", 3, 0);
        ASSERT_TRUE(outcome.done) << c.name;
        ASSERT_TRUE(outcome.error) << c.name;
        EXPECT_EQ(outcome.error->domain, c.domain) << c.name;
        EXPECT_EQ(outcome.error->code, c.code) << c.name;
        // No underlying error counts as 0, which is how the table writes it.
        EXPECT_EQ(outcome.error->underlying ? outcome.error->underlying->code : 0, c.underlyingCode) << c.name;
        // An error must come without an answer, so the variant has to be invalid and not merely
        // empty.
        EXPECT_FALSE(outcome.answer.isValid()) << c.name;
        EXPECT_EQ(failed.value("code").toLongLong(), c.code) << c.name;
    }
}

// The two refusals differ by code: 1 while the client is set up but not signed in, 0 once the
// consumer key is gone. Neither may reach the server.
TEST(RV500pxUpload, NotSignedInOrNotSetUpSendsNothing)
{
    FakeServiceEnvironment env;
    Outcome outcome = upload("name", "text", 0, 0);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, RVRequestErrorRequestDomain);
    EXPECT_EQ(outcome.error->code, 1);

    RVApiRequest::setConsumerKey("", "");
    outcome = upload("name", "text", 0, 0);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 0);
    EXPECT_TRUE(env.server().requests().isEmpty());
}

TEST(RV500pxUpload, StartingARunningOrEndedRequestOnlyLogs)
{
    FakeServiceEnvironment env;
    signInDirectly();
    int completions = 0;
    const auto request = RVApiRequest::requestToUploadPhotoImage("jpeg", "n", "d", 0, 0, {},
                                                                 [&](const QVariant&, const RVRequestErrorPtr&) { ++completions; });
    ASSERT_TRUE(request);
    // 1 while the request is running; it becomes 2 when it has ended and stays there.
    EXPECT_EQ(request->requestStatus(), 1);
    request->start();
    waitUntil([&] { return completions > 0; });
    EXPECT_EQ(request->requestStatus(), 2);
    request->start();
    // If the second start() had sent anything, that request would be in progress here and get up
    // to 300 ms to finish before the counts are checked.
    waitUntil([] { return RVApiRequest::requestsInProgress() == 0; }, 300);
    EXPECT_EQ(request->requestStatus(), 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(env.server().requests().size(), 1);
}
