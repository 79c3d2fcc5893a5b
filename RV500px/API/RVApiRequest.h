#pragma once
// One asynchronous request to the 500px service with a completion called exactly once, on the main
// thread. The class side holds the process's RVAPIHelper and runs the xAuth sign-in and uploads.
#include "RV500px/API/RVAPIHelper.h"
#include "RV500px/API/RVRequestError.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

class RVApiRequest : public std::enable_shared_from_this<RVApiRequest> {
public:
    // The parsed answer (a JSON value, or the pairs of a query-string answer) or an error.
    using Completion = std::function<void(const QVariant& answer, const RVRequestErrorPtr& error)>;
    using Progress = std::function<void(qint64 sent, qint64 total)>;
    enum class AnswerFormat { Json, QueryString };

    RVApiRequest(RVSignedRequest request, Completion completion, AnswerFormat format = AnswerFormat::Json);
    ~RVApiRequest();

    void start();
    const QNetworkRequest& urlRequest() const { return m_request.request; }
    qint64 requestStatus() const { return m_status; }   // 0 created, 1 running, 2 finished, 3 failed
    void setProgressHandler(Progress progress) { m_progress = std::move(progress); }

    // Class side.
    static RVAPIHelper* apiHelper();
    static void setConsumerKey(const QString& consumerKey, const QString& consumerSecret);
    static void setAuthToken(const QString& token, const QString& secret);
    static void removeUserAuthentication();
    // Status 0 signed in, 1 no consumer key, 2 failed.
    static void authenticateWithCompletion(std::function<void(qint64 status)> completion);
    static void authenticateWithUserName(const QString& userName, const QString& password,
                                         std::function<void(qint64 status)> completion);
    static std::shared_ptr<RVApiRequest> requestToUploadPhotoImage(const QByteArray& jpeg, const QString& name,
                                                                   const QString& description, qint64 category,
                                                                   qint64 privacy, const QVariantMap& exif,
                                                                   Completion completion);
    static void generateNotLoggedInError(const Completion& completion);
    static void generateNoConsumerKeyError(const Completion& completion);
    static int requestsInProgress();
    // The one network access manager of the client (main thread).
    static QNetworkAccessManager& network();

private:
    void finish(QNetworkReply* reply);
    void end(qint64 status, const QVariant& answer, const RVRequestErrorPtr& error);

    RVSignedRequest m_request;
    Completion m_completion;
    Progress m_progress;
    AnswerFormat m_format;
    qint64 m_status = 0;
    QPointer<QNetworkReply> m_reply;
};
