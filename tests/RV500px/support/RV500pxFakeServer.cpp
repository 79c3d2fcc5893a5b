/*
 * Plays the photo service over TLS on the local machine and sets up a test's surroundings to use
 * it. serve() collects the bytes of a connection until a whole request is there, and answer()
 * checks its signature with the OAuth verifier, records it and sends the reply set for its path.
 * FakeServiceEnvironment ties this to a temporary home, a file-based secret store and a
 * configuration file that points the client at the server. The server lives on the test's own
 * event loop, so a test has to keep that loop running, which waitUntil() does.
 */
#include "RV500pxFakeServer.h"

#include "OAuthVerifier.h"

#include "RV500px/API/RV500pxSecretStore.h"
#include "RV500px/API/RVApiRequest.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVFoundation/RVStandardPaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QThread>

QByteArray FakeRequest::path() const
{
    const qsizetype question = target.indexOf('?');
    return question < 0 ? target : target.left(question);
}

// Decodes the query into a map; if a name is repeated, the last value wins.
QMap<QByteArray, QByteArray> FakeRequest::query() const
{
    QMap<QByteArray, QByteArray> values;
    const qsizetype question = target.indexOf('?');
    if (question >= 0)
        for (const auto& [name, value] : oauthcheck::formPairs(target.mid(question + 1)))
            values.insert(name, value);
    return values;
}

// Runs the event loop until the condition holds or the time is up, and returns false in the second
// case. A plain blocking wait would keep the fake server on this thread from answering. The
// condition is tested before the deadline, so one that already holds succeeds even with no time
// left.
bool waitUntil(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns as soon as nothing is pending, so this short sleep keeps the
        // loop from using a full processor.
        QThread::msleep(2);
    }
    return true;
}

RV500pxFakeServer::RV500pxFakeServer()
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QFile keyFile(QStringLiteral(RV500PX_TEST_CERTIFICATES "/fake-server-key.pem"));
    keyFile.open(QIODevice::ReadOnly);
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificateChain(QSslCertificate::fromPath(certificatePath()));
    // Concerns the client's certificate, which the server does not ask for. The client's check of
    // the server is not affected.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server.setSslConfiguration(configuration);
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(static_cast<QSslSocket*>(socket));
    });
}

QString RV500pxFakeServer::certificatePath()
{
    return QStringLiteral(RV500PX_TEST_CERTIFICATES "/fake-server-cert.pem");
}

bool RV500pxFakeServer::start()
{
    // Port 0 lets the system choose a free one, so parallel runs do not collide.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

// Useful only after start(), because the port is not known before.
QString RV500pxFakeServer::host() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server.serverPort());
}

// Both pairs are registered with their secrets as well as being sent in the answers, since
// answer() needs the secret to verify a request signed with that token.
void RV500pxFakeServer::answerAsTheService()
{
    knowToken(QStringLiteral("request-token"), QStringLiteral("request-secret"));
    knowToken(QStringLiteral("access-token"), QStringLiteral("access-secret"));
    setAnswer("/oauth/request_token",
              {200, "oauth_token=request-token&oauth_token_secret=request-secret&oauth_callback_confirmed=true",
               "text/plain"});
    setAnswer("/oauth/access_token", {200, "oauth_token=access-token&oauth_token_secret=access-secret", "text/plain"});
    setAnswer("/photos/upload", {200, R"({"photo":{"id":4242,"name":"uploaded"}})"});
}

// Needs a started server, because the port is part of the host that is written. The certificate
// path lets the client accept this server; a test that writes the file without it sees the
// connection fail.
void RV500pxFakeServer::writeConfiguration(const QString& consumerKey, const QString& consumerSecret) const
{
    QDir().mkpath(RVStandardPaths::configDirectory());
    RVPropertyList::writeFile(RVStandardPaths::configDirectory() + QStringLiteral("/500px.plist"),
                              QVariantMap{{QStringLiteral("RV500pxAPIHost"), host()},
                                          {QStringLiteral("RV500pxConsumerKey"), consumerKey},
                                          {QStringLiteral("RV500pxConsumerSecret"), consumerSecret},
                                          {QStringLiteral("RV500pxCACertificates"), certificatePath()}});
}

bool RV500pxFakeServer::waitForRequests(int count, int ms)
{
    return waitUntil([&] { return m_requests.size() >= count; }, ms);
}

void RV500pxFakeServer::serve(QSslSocket* socket)
{
    // A request can arrive in several pieces, so the bytes must outlive one readyRead call. The
    // buffer is freed together with its socket.
    auto* buffer = new QByteArray;
    connect(socket, &QObject::destroyed, this, [buffer] { delete buffer; });
    connect(socket, &QIODevice::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        // The blank line after the headers has not arrived yet; the next readyRead continues with
        // the same buffer.
        if (end < 0)
            return;
        FakeRequest request;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Only the first colon separates, so a Host value with a port stays whole. A line
            // without a name before the colon is skipped.
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A request without a Content-Length counts as having no body. The 4 below is the size of
        // the blank-line marker that ends the headers.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        request.body = buffer->mid(end + 4, length);
        buffer->clear();
        answer(socket, std::move(request));
    });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
}

void RV500pxFakeServer::answer(QSslSocket* socket, FakeRequest request)
{
    const auto oauth = oauthcheck::headerParameters(request.headers.value("authorization"));
    const QByteArray type = request.headers.value("content-type");
    // Only a URL-encoded form takes part in the signature. The multipart body of an upload stays
    // out of it, so its photo bytes do not change the base string.
    const QByteArray form = type.startsWith("application/x-www-form-urlencoded") ? request.body : QByteArray();
    const QByteArray base = oauthcheck::baseString(request.method, "https", request.headers.value("host"),
                                                   request.target, request.headers.value("authorization"), form);
    const QString token = QString::fromUtf8(oauth.value("oauth_token"));
    // A request without a token is accepted, as the call for a request token has none yet. Its
    // secret is then looked up as empty.
    const bool knownToken = token.isEmpty() || m_tokenSecrets.contains(token);
    request.signatureValid = knownToken && oauth.value("oauth_consumer_key") == kConsumerKey
        && oauth.value("oauth_signature_method") == "HMAC-SHA1"
        && oauth.value("oauth_signature")
            == oauthcheck::signature(base, QString::fromUtf8(kConsumerSecret), m_tokenSecrets.value(token));

    FakeAnswer reply = m_answers.value(request.path(), FakeAnswer{404, R"({"error":"not found"})"});
    // A bad signature overrides whatever answer was set, so a test sees its own answer only if the
    // client signed correctly.
    if (!request.signatureValid)
        reply = FakeAnswer{401, "invalid signature", "text/plain"};
    // Recorded before the reply is written, so a test that has seen the reply also finds the
    // request, including one that was refused. The request is moved from here and must not be read
    // afterwards.
    m_requests.append(std::move(request));
    QByteArray text = "HTTP/1.1 " + QByteArray::number(reply.status) + " Answer\r\nContent-Type: " + reply.contentType
        + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    socket->write(text);
    // Data still waiting is sent before the connection closes. Each connection serves one request,
    // as the Connection header announces.
    socket->disconnectFromHost();
}

FakeServiceEnvironment::FakeServiceEnvironment()
    : m_home(std::make_unique<rvtest::ScopedHome>())
    , m_server(std::make_unique<RV500pxFakeServer>())
{
    // Drops the values read under the previous home, which would otherwise carry over into this
    // test.
    RVUserDefaults::standard().reload();
    RV500pxSecretStore::setStandard(RV500pxSecretStore::makeSecureFileStore());
    // The order matters: the server must listen before the configuration with its port is written,
    // and the client is set up last, when that file is in place.
    m_server->start();
    m_server->answerAsTheService();
    m_server->writeConfiguration();
    RVApiRequest::setConsumerKey(QString::fromUtf8(RV500pxFakeServer::kConsumerKey),
                                 QString::fromUtf8(RV500pxFakeServer::kConsumerSecret));
}

FakeServiceEnvironment::~FakeServiceEnvironment()
{
    // Running requests get up to five seconds to end while the server still exists, so that their
    // callbacks do not arrive during a later test.
    waitUntil([] { return RVApiRequest::requestsInProgress() == 0; }, 5000);
    m_server.reset();
    m_home.reset();
    // Reloaded after the temporary home is gone, so the defaults no longer hold this test's
    // values.
    RVUserDefaults::standard().reload();
    RV500pxSecretStore::setStandard(nullptr);
}
