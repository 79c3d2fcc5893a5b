#pragma once
// A fake 500px service on 127.0.0.1 over TLS (a test certificate the client is told to trust).
// It keeps every request, checks each one's OAuth signature with the same keys as the client,
// answers 401 to a bad signature, and otherwise what the test set for the path.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSslServer>
#include <QString>

#include "TestPaths.h"

#include <functional>
#include <memory>

struct FakeRequest {
    QByteArray method;
    QByteArray target;                      // path and query as sent
    QMap<QByteArray, QByteArray> headers;   // names in lower case
    QByteArray body;
    bool signatureValid = false;

    QByteArray path() const;
    // The decoded query pairs by name.
    QMap<QByteArray, QByteArray> query() const;
};

struct FakeAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
};

class RV500pxFakeServer : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kConsumerKey = "test-consumer-key";
    static constexpr const char* kConsumerSecret = "test-consumer-secret&=";

    RV500pxFakeServer();
    bool start();
    QString host() const;
    // The sign-in answers a real service gives, and an upload answer with a photo.
    void answerAsTheService();
    void setAnswer(const QByteArray& path, const FakeAnswer& answer) { m_answers[path] = answer; }
    // Token secrets the server knows, for checking signatures made with a token.
    void knowToken(const QString& token, const QString& secret) { m_tokenSecrets[token] = secret; }

    // Writes "500px.plist" into the current configuration folder for this server.
    void writeConfiguration(const QString& consumerKey = kConsumerKey,
                            const QString& consumerSecret = kConsumerSecret) const;
    static QString certificatePath();

    // Runs the event loop until `count` requests arrived and were answered, or `ms` passed.
    bool waitForRequests(int count, int ms = 10000);
    const QList<FakeRequest>& requests() const { return m_requests; }

private:
    void serve(QSslSocket* socket);
    void answer(QSslSocket* socket, FakeRequest request);

    QSslServer m_server;
    QMap<QByteArray, FakeAnswer> m_answers;
    QMap<QString, QString> m_tokenSecrets;
    QList<FakeRequest> m_requests;
};

// Waits on the event loop until `done()` holds or `ms` passed.
bool waitUntil(const std::function<bool()>& done, int ms = 10000);

// A test's world for the client: a temporary home, the file secret store, the fake service
// configured and the client's helper made from that configuration.
class FakeServiceEnvironment {
public:
    FakeServiceEnvironment();
    ~FakeServiceEnvironment();
    RV500pxFakeServer& server() { return *m_server; }
private:
    std::unique_ptr<rvtest::ScopedHome> m_home;
    std::unique_ptr<RV500pxFakeServer> m_server;
};
