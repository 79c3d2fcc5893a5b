// libFuzzer target: every input is an answer of the 500px service, served by the tests' fake
// service over TLS on 127.0.0.1 to the client's real requests. The first byte chooses the answer:
// 0 the request token, 1 the access token (both of the sign-in), 2 the photo upload's; the rest is
// its body. Each call completes exactly once, and a sign-in succeeds only with a real token pair.
#include "RV500px/API/RVAPIHelper.h"
#include "RV500px/API/RVApiRequest.h"
#include "RV500pxFakeServer.h"
#include "RVFoundation/RVLog.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

FakeServiceEnvironment* g_env = nullptr;

std::optional<qint64> signIn()
{
    std::optional<qint64> status;
    int completions = 0;
    RVApiRequest::authenticateWithUserName(QStringLiteral("me@example.org"), QStringLiteral("secret"), [&](qint64 s) {
        status = s;
        ++completions;
    });
    waitUntil([&] { return status.has_value(); });
    QCoreApplication::processEvents();
    if (completions != 1)
        std::abort();
    return status;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    RVLogSetThreshold(static_cast<RVLogLevel>(int(RVLogLevel::Error) + 1));
    g_env = new FakeServiceEnvironment;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray body(reinterpret_cast<const char*>(bytes + 1), qsizetype(size - 1));
    RV500pxFakeServer& server = g_env->server();
    server.answerAsTheService();
    RVApiRequest::removeUserAuthentication();
    const int which = bytes[0] % 3;
    if (which == 0)
        server.setAnswer("/oauth/request_token", {200, body, "text/plain"});
    if (which == 1)
        server.setAnswer("/oauth/access_token", {200, body, "text/plain"});
    const std::optional<qint64> status = signIn();
    RVAPIHelper* helper = RVApiRequest::apiHelper();
    if (status == 0 && (helper->authToken().isEmpty() || helper->authSecret().isEmpty()))
        std::abort();   // signed in without a token pair
    if (which == 2 && status == 0) {
        server.setAnswer("/photos/upload", {200, body, "application/json"});
        int completions = 0;
        bool done = false;
        auto request = RVApiRequest::requestToUploadPhotoImage(QByteArray("\xff\xd8\xff\xd9", 4), QStringLiteral("photo"),
                                                               {}, 0, 0, {}, [&](const QVariant&, const RVRequestErrorPtr&) {
                                                                   ++completions;
                                                                   done = true;
                                                               });
        if (request)
            request->start();
        waitUntil([&] { return done || !request; });
        QCoreApplication::processEvents();
        if (request && completions != 1)
            std::abort();
    }
    return 0;
}
