#pragma once
// The 500px service as the client knows it: its address, the application's consumer key and
// secret, the user's sign-in state and remembered credentials, the photo categories and privacy
// values, and the signed requests of the sign-in and the upload.
#include "RV500px/API/RVOAuth1Signer.h"

#include <QByteArray>
#include <QMap>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

class RV500pxSecretStore;

// A request ready to send: its headers (with "Authorization") and its body.
struct RVSignedRequest {
    QNetworkRequest request;
    QByteArray body;
};

class RVAPIHelper {
public:
    // An empty host takes the configured one (RV500pxConfiguration). The sign-in state and the
    // remembered token come from the stored values.
    RVAPIHelper(const QUrl& host, const QString& consumerKey, const QString& consumerSecret,
                std::shared_ptr<RV500pxSecretStore> secrets = {});

    qint64 authMode() const { return m_authMode; }   // 0 no authentication, 1 OAuth
    bool isRemember() const { return m_isRemember; }
    void setIsRemember(bool remember) { m_isRemember = remember; }
    QUrl host() const { return m_host; }
    QString consumerKey() const { return m_consumerKey; }
    QString consumerSecret() const { return m_consumerSecret; }
    QString authToken() const { return m_authToken; }
    QString authSecret() const { return m_authSecret; }
    QString passwd() const { return m_passwd; }
    void setPasswd(const QString& passwd) { m_passwd = passwd; }
    // Kept in the secret store at once; an empty address removes it.
    QString email() const;
    void setEmail(const QString& email);

    bool oAuthReady() const;   // the stored "oauth_ok" flag
    void setAuthModeToNoAuth();
    void setAuthModeToOAuthWithAuthToken(const QString& token, const QString& secret);

    static const QMap<qint64, QString>& categories();
    static const QMap<qint64, QString>& privacies();

    RVSignedRequest requestTokenRequest() const;
    RVSignedRequest accessTokenRequest(const QString& userName, const QString& password, const QString& requestToken,
                                       const QString& requestTokenSecret) const;
    // None when not signed in. `exif` holds the camera fields by their query names.
    std::optional<RVSignedRequest> urlRequestToUploadPhoto(const QByteArray& jpeg, const QString& photoName,
                                                          const QString& description, qint64 privacy,
                                                          const QVariantMap& exif, qint64 category) const;

    static QByteArray multipartBoundary();
    static QByteArray multipartBody(const QByteArray& jpeg);

private:
    QNetworkRequest baseRequest(const QUrl& url) const;

    QUrl m_host;
    QString m_consumerKey;
    QString m_consumerSecret;
    QString m_authToken;
    QString m_authSecret;
    QString m_passwd;
    qint64 m_authMode = 0;
    bool m_isRemember = false;
    QSslConfiguration m_ssl;
    std::shared_ptr<RV500pxSecretStore> m_secrets;
};
