/*
 * Posts signed requests and hands each outcome to a completion as an answer or an error. A
 * request's status goes from 0 to 1 in start() and to 2 (answered) or 3 (failed) in end(), which
 * the network reply reaches through finish(). All signing goes through one shared RVAPIHelper, so
 * setConsumerKey() has to come before a sign-in or an upload. A sign-in chains two requests and
 * ends in setAuthToken(), whose token later uploads are signed with.
 */
#include "RV500px/API/RVApiRequest.h"

#include "RV500px/API/RV500pxConfiguration.h"
#include "RV500px/API/RV500pxConstants.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <set>

namespace {

std::unique_ptr<RVAPIHelper>& helper()
{
    static std::unique_ptr<RVAPIHelper> current;
    return current;
}

// Keeps running requests alive until they end (main thread only).
std::set<std::shared_ptr<RVApiRequest>>& inProgress()
{
    static std::set<std::shared_ptr<RVApiRequest>> requests;
    return requests;
}

// The form in which an error travels with a notification.
QVariantMap errorInfo(const RVRequestErrorPtr& error)
{
    return {{QStringLiteral("domain"), error->domain},
            {QStringLiteral("code"), error->code},
            {QStringLiteral("description"), error->localizedDescription}};
}

// Translates HTTP statuses the upload knows into API errors: 404 becomes code 1 and 422 becomes
// code 11, with the first error kept as the underlying one. Other errors, such as status 500 or a
// failed connection, come back unchanged.
RVRequestErrorPtr apiErrorFor(const RVRequestErrorPtr& error)
{
    qint64 code = -1;
    if (error->domain == RVRequestErrorConnectionDomain && (error->code == 400 || error->code == 403 || error->code == 404))
        code = 1;
    else if (error->domain == RVRequestErrorConnectionDomain && error->code == 422)
        code = 11;
    if (code < 0)
        return error;
    auto replaced = std::make_shared<RVRequestError>(*makeRequestError(RVRequestAPIDomain, code, error->localizedDescription, error->url));
    replaced->underlying = error;
    return replaced;
}

// A sign-in step is taken only from an answer of 200 that carries both a token and its secret.
bool hasTokenPair(const QVariant& answer, const RVRequestErrorPtr& error)
{
    const QVariantMap pairs = answer.toMap();
    return !error && !pairs.value(kRVRequestOAuthToken).toString().isEmpty()
        && !pairs.value(kRVRequestOAuthTokenSecter).toString().isEmpty();
}

// Completion codes of the sign-in: 0 is signed in, 1 no usable consumer key or host, 2 refused or
// incomplete credentials.
void signInFailed(const std::function<void(qint64)>& completion)
{
    RVNotificationCenter::defaultCenter().post(RVAuthenticationFailedNotification);
    if (completion)
        completion(2);
}

} // namespace

RVApiRequest::RVApiRequest(RVSignedRequest request, Completion completion, AnswerFormat format)
    : m_request(std::move(request))
    , m_completion(std::move(completion))
    , m_format(format)
{
}

// m_reply is still set only when the request never reached end(). deleteLater() is used because
// the reply may be in the middle of emitting a signal.
RVApiRequest::~RVApiRequest()
{
    if (m_reply)
        m_reply->deleteLater();
}

// Made on first use and never deleted, so it is not torn down among the static objects after the
// application object has gone.
QNetworkAccessManager& RVApiRequest::network()
{
    static QNetworkAccessManager* manager = new QNetworkAccessManager();
    return *manager;
}

// The object must be owned by a shared_ptr, or shared_from_this() throws. A request runs once:
// with any status but 0, a finished one included, the call is ignored.
void RVApiRequest::start()
{
    if (m_status != 0) {
        RV_LOG_WARNING(QStringLiteral("Attempt to start existing request. Ignoring."));
        return;
    }
    m_status = 1;
    inProgress().insert(shared_from_this());
    m_reply = network().post(m_request.request, m_request.body);
    QNetworkReply* reply = m_reply;
    // The handlers hold the request weakly; inProgress() is what keeps it alive, and the reply
    // does not prolong its life.
    const std::weak_ptr<RVApiRequest> weak = weak_from_this();
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [weak](qint64 sent, qint64 total) {
        if (const auto self = weak.lock(); self && self->m_progress)
            self->m_progress(sent, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [weak, reply] {
        if (const auto self = weak.lock())
            self->finish(reply);
        // Runs even when the request has gone, so the reply is freed either way. finish() has
        // cleared m_reply by then through end(), and the destructor leaves it alone.
        reply->deleteLater();
    });
}

void RVApiRequest::finish(QNetworkReply* reply)
{
    const QUrl url = m_request.request.url();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer came, as when the host is not found or the TLS handshake
    // fails.
    if (!statusAttribute.isValid()) {
        // Logged without the query, which carries what the user typed.
        RV_LOG_ERROR(QStringLiteral("RVApiRequest to %1 failed with error: %2")
                         .arg(url.toString(QUrl::RemoveQuery), reply->errorString()));
        // Qt's error number is negated to keep it apart from HTTP statuses: host not found, 3 in
        // Qt, is reported as -3.
        end(3, {}, makeRequestError(RVRequestErrorConnectionDomain, -qint64(reply->error()), reply->errorString(), url));
        return;
    }
    const int status = statusAttribute.toInt();
    // Redirects end here as well, since baseRequest() has Qt not follow them.
    if (status != 200) {
        end(3, {}, makeRequestError(RVRequestErrorConnectionDomain, status,
                                    QStringLiteral("The service answered with status %1.").arg(status), url));
        return;
    }
    const QByteArray body = reply->readAll();
    if (m_format == AnswerFormat::QueryString) {
        QVariantMap pairs;
        const auto parsed = RVOAuth1Signer::parseQueryString(body);
        for (auto it = parsed.cbegin(); it != parsed.cend(); ++it)
            pairs.insert(it.key(), it.value());
        end(2, pairs, {});
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // An empty body counts as unreadable too, even with status 200.
    if (body.trimmed().isEmpty() || parseError.error != QJsonParseError::NoError) {
        end(3, {}, makeRequestError(RVRequestAPIDomain, 2, QStringLiteral("The answer of 500px could not be read."), url));
        return;
    }
    end(2, document.toVariant(), {});
}

void RVApiRequest::end(qint64 status, const QVariant& answer, const RVRequestErrorPtr& error)
{
    m_status = status;
    m_reply = nullptr;
    // Taken before the erase, as the set may hold the last reference and the object is still
    // needed below. The completion is moved out first, so it can run only once and what it
    // captured is released after it. By then the request no longer counts as in progress.
    const auto keep = shared_from_this();
    inProgress().erase(keep);
    if (Completion completion = std::exchange(m_completion, {}))
        completion(answer, error);
}

// Null until setConsumerKey() has been given both values. The next call of setConsumerKey()
// destroys the helper, so the pointer must not be kept.
RVAPIHelper* RVApiRequest::apiHelper()
{
    return helper().get();
}

void RVApiRequest::setConsumerKey(const QString& consumerKey, const QString& consumerSecret)
{
    // Without both there is nothing to sign with: the client stays without a helper.
    if (consumerKey.isEmpty() || consumerSecret.isEmpty()) {
        helper().reset();
        return;
    }
    // The empty host makes the helper take the configured one and the stored sign-in state.
    helper() = std::make_unique<RVAPIHelper>(QUrl(), consumerKey, consumerSecret);
}

// Signing in needs both values; if either is empty this signs out. The notification is posted even
// without a helper, and its "object" tells whether both were given.
void RVApiRequest::setAuthToken(const QString& token, const QString& secret)
{
    const bool both = !token.isEmpty() && !secret.isEmpty();
    if (helper()) {
        if (both)
            helper()->setAuthModeToOAuthWithAuthToken(token, secret);
        else
            helper()->setAuthModeToNoAuth();
    }
    RVNotificationCenter::defaultCenter().post(RVAuthenticationChangedNotification, nullptr,
                                               {{QStringLiteral("object"), both}});
}

void RVApiRequest::removeUserAuthentication()
{
    setAuthToken({}, {});
}

void RVApiRequest::authenticateWithCompletion(std::function<void(qint64)> completion)
{
    const QString email = helper() ? helper()->email() : QString();
    const QString passwd = helper() ? helper()->passwd() : QString();
    // Without a helper the check is passed over, so that the call below can report the missing
    // consumer key (1) rather than missing credentials (2).
    if (helper() && (email.isEmpty() || passwd.isEmpty())) {
        completion(2);
        return;
    }
    authenticateWithUserName(email, passwd, std::move(completion));
}

void RVApiRequest::authenticateWithUserName(const QString& userName, const QString& password,
                                            std::function<void(qint64)> completion)
{
    if (!helper() || helper()->host().isEmpty()) {
        completion(1);
        generateNoConsumerKeyError({});
        return;
    }
    if (userName.isEmpty() || password.isEmpty()) {
        completion(2);
        return;
    }
    // Step one asks for a request token. Its completion trades that token, with the user's name
    // and password, for the access token in step two.
    auto first = std::make_shared<RVApiRequest>(
        helper()->requestTokenRequest(),
        [userName, password, completion](const QVariant& answer, const RVRequestErrorPtr& error) {
            // The helper is looked up again because setConsumerKey() may have replaced or removed
            // it while the request was running.
            if (!helper() || !hasTokenPair(answer, error)) {
                signInFailed(completion);
                return;
            }
            const QVariantMap pairs = answer.toMap();
            auto second = std::make_shared<RVApiRequest>(
                helper()->accessTokenRequest(userName, password, pairs.value(kRVRequestOAuthToken).toString(),
                                             pairs.value(kRVRequestOAuthTokenSecter).toString()),
                [completion](const QVariant& access, const RVRequestErrorPtr& accessError) {
                    if (!hasTokenPair(access, accessError)) {
                        signInFailed(completion);
                        return;
                    }
                    const QVariantMap tokens = access.toMap();
                    // The password has served; it is not kept longer than the sign-in.
                    if (helper())
                        helper()->setPasswd({});
                    // Comes before the completion, so whoever is told 0 already finds the helper
                    // signed in and the change announced.
                    setAuthToken(tokens.value(kRVRequestOAuthToken).toString(),
                                 tokens.value(kRVRequestOAuthTokenSecter).toString());
                    if (completion)
                        completion(0);
                },
                AnswerFormat::QueryString);
            // The local pointer ends here; inProgress() keeps the request alive until it is
            // answered.
            second->start();
        },
        AnswerFormat::QueryString);
    first->start();
}

// Returns null when nothing was sent; the completion has then already run, inside this call.
// Otherwise it runs when the answer is there, after the notification.
std::shared_ptr<RVApiRequest> RVApiRequest::requestToUploadPhotoImage(const QByteArray& jpeg, const QString& name,
                                                                      const QString& description, qint64 category,
                                                                      qint64 privacy, const QVariantMap& exif,
                                                                      Completion completion)
{
    if (!helper() || helper()->host().isEmpty()) {
        generateNoConsumerKeyError(completion);
        return nullptr;
    }
    // The helper takes the privacy before the category, the reverse of this method. Both are
    // qint64, so the compiler would not notice a swap.
    const auto signedRequest = helper()->urlRequestToUploadPhoto(jpeg, name, description, privacy, exif, category);
    if (!signedRequest) {
        generateNotLoggedInError(completion);
        return nullptr;
    }
    auto request = std::make_shared<RVApiRequest>(
        *signedRequest, [completion](const QVariant& answer, const RVRequestErrorPtr& error) {
            const RVRequestErrorPtr replaced = error ? apiErrorFor(error) : nullptr;
            if (replaced) {
                RV_LOG_ERROR(QStringLiteral("500px upload failed: %1").arg(replaced->description()));
                RVNotificationCenter::defaultCenter().post(RVRequestToUploadPhotoFailed, nullptr, errorInfo(replaced));
            } else {
                RVNotificationCenter::defaultCenter().post(RVRequestToUploadPhotoCompleted, nullptr,
                                                           {{QStringLiteral("object"), answer}});
            }
            if (completion)
                completion(answer, replaced);
        });
    request->start();
    return request;
}

// Code 1 in the request domain means not signed in; generateNoConsumerKeyError() uses 0 there.
void RVApiRequest::generateNotLoggedInError(const Completion& completion)
{
    RV_LOG_ERROR(QStringLiteral("Error: User must be authenticated in for this request."));
    if (completion)
        completion({}, makeRequestError(RVRequestErrorRequestDomain, 1,
                                        QStringLiteral("User must be authenticated to use this request.")));
}

void RVApiRequest::generateNoConsumerKeyError(const Completion& completion)
{
    RV_LOG_ERROR(QStringLiteral("Error: consumer key and secret not specified."));
    // The configuration is read again only to log what exactly is missing. The completion gets the
    // general message.
    const QString problem = RV500pxConfiguration::load().problem();
    if (!problem.isEmpty())
        RV_LOG_ERROR(problem);
    if (completion)
        completion({}, makeRequestError(RVRequestErrorRequestDomain, 0,
                                        QStringLiteral("No Consumer Key and Consumer Secret were specified before using RVApiRequest.")));
}

int RVApiRequest::requestsInProgress()
{
    return int(inProgress().size());
}
