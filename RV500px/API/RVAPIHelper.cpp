/*
 * Builds and signs the requests of the sign-in and the upload, but sends none. The constructor
 * prepares the TLS settings that baseRequest() puts on each request, and, when no host is given,
 * takes the configured host and the stored sign-in state. The setAuthMode methods change that
 * state in memory and in the stores. Only the upload signs with it: the two sign-in requests use
 * the consumer key and the tokens passed to them.
 */
#include "RV500px/API/RVAPIHelper.h"

#include "RV500px/API/RV500pxConfiguration.h"
#include "RV500px/API/RV500pxConstants.h"
#include "RV500px/API/RV500pxSecretStore.h"

#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include <QSslCertificate>

namespace {

// The position in the list becomes the number sent to the service: "Film", third in the
// categories, is 2. Titles must therefore not be reordered, and a new one goes at the end.
QMap<qint64, QString> localizedTable(const QStringList& titles)
{
    QMap<qint64, QString> table;
    for (qsizetype i = 0; i < titles.size(); ++i)
        table.insert(i, RVSLocalization::localizedStringForKey(titles[i], QString()));
    return table;
}

QString fromFormat(const QString& format, const QUrl& host)
{
    // replace() edits in place, so it works on a copy and the shared format stays as it is. The
    // configured host has no trailing slash, which leaves exactly one before "oauth".
    QString text = format;
    return text.replace(QStringLiteral("%@"), host.toString());
}

// The camera fields in the order the service reads them.
const char* const kCameraFields[] = {"shutter_speed", "focal_length", "aperture", "iso",
                                     "camera",        "lens",         "latitude", "longitude"};

} // namespace

RVAPIHelper::RVAPIHelper(const QUrl& host, const QString& consumerKey, const QString& consumerSecret,
                         std::shared_ptr<RV500pxSecretStore> secrets)
    : m_host(host)
    , m_consumerKey(consumerKey)
    , m_consumerSecret(consumerSecret)
    , m_secrets(secrets ? std::move(secrets) : RV500pxSecretStore::standard())
{
    const RV500pxConfiguration configuration = RV500pxConfiguration::load();
    // A copy of the default configuration: the extra authorities are added to it for this object's
    // requests and do not touch other connections.
    m_ssl = QSslConfiguration::defaultConfiguration();
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!configuration.caCertificatesPath.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(configuration.caCertificatesPath);
        // A path without certificates is only logged; requests then go on with the default
        // authorities.
        if (extra.isEmpty())
            RV_LOG_WARNING(QStringLiteral("no certificate in %1").arg(configuration.caCertificatesPath));
        m_ssl.addCaCertificates(extra);
    }
    // A host given by the caller ends the setup here: the mode stays 0 and the tokens empty until
    // setAuthModeToOAuthWithAuthToken() is called.
    if (!m_host.isEmpty())
        return;
    m_host = configuration.host;
    m_authMode = oAuthReady() ? 1 : 0;
    m_authToken = m_secrets->secretForKey(kRVRequestOAuthToken);
    m_authSecret = m_secrets->secretForKey(kRVRequestOAuthTokenSecter);
    if (m_authSecret.isEmpty())
        m_authSecret = QStringLiteral(" ");
}

QString RVAPIHelper::email() const
{
    return m_secrets->secretForKey(kRVRequestEmail);
}

void RVAPIHelper::setEmail(const QString& email)
{
    m_secrets->setSecret(email, kRVRequestEmail);
}

bool RVAPIHelper::oAuthReady() const
{
    return RVUserDefaults::standard().boolForKey(kRVRequestOAuthOk);
}

// An empty value removes an entry, so the three calls below forget the e-mail address and both
// halves of the token, whether or not m_isRemember is set.
void RVAPIHelper::setAuthModeToNoAuth()
{
    m_authMode = 0;
    m_authToken.clear();
    m_authSecret.clear();
    m_secrets->setSecret({}, kRVRequestEmail);
    m_secrets->setSecret({}, kRVRequestOAuthTokenSecter);
    m_secrets->setSecret({}, kRVRequestOAuthToken);
}

void RVAPIHelper::setAuthModeToOAuthWithAuthToken(const QString& token, const QString& secret)
{
    m_authMode = 1;
    m_authToken = token;
    m_authSecret = secret;
    RVUserDefaults::standard().setValue(kRVRequestOAuthOk, true);
    // When the user does not want to be remembered, the token serves this object only and the
    // secret store is left as it was.
    if (m_isRemember) {
        m_secrets->setSecret(token, kRVRequestOAuthToken);
        m_secrets->setSecret(secret, kRVRequestOAuthTokenSecter);
    }
}

// The titles are localized on the first call and kept, so a later change of language does not
// reach them. The same holds for privacies().
const QMap<qint64, QString>& RVAPIHelper::categories()
{
    static const QMap<qint64, QString> table = localizedTable(
        {QStringLiteral("Uncategorized"), QStringLiteral("Celebrities"), QStringLiteral("Film"),
         QStringLiteral("Journalism"), QStringLiteral("Nude"), QStringLiteral("Black and White"),
         QStringLiteral("Still Life"), QStringLiteral("People"), QStringLiteral("Landscapes"),
         QStringLiteral("City and Architecture"), QStringLiteral("Abstract"), QStringLiteral("Animals"),
         QStringLiteral("Macro"), QStringLiteral("Travel"), QStringLiteral("Fashion"), QStringLiteral("Commercial"),
         QStringLiteral("Concert"), QStringLiteral("Sport"), QStringLiteral("Nature"),
         QStringLiteral("Performing Arts"), QStringLiteral("Family"), QStringLiteral("Street"),
         QStringLiteral("Underwater"), QStringLiteral("Food"), QStringLiteral("Fine Art"), QStringLiteral("Wedding"),
         QStringLiteral("Transportation"), QStringLiteral("Urban Exploration")});
    return table;
}

const QMap<qint64, QString>& RVAPIHelper::privacies()
{
    static const QMap<qint64, QString> table = localizedTable({QStringLiteral("Public"), QStringLiteral("Private")});
    return table;
}

QNetworkRequest RVAPIHelper::baseRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setSslConfiguration(m_ssl);
    // A redirect would carry the signed request elsewhere: it counts as an answer that is not 200.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // In milliseconds: Qt aborts the transfer when no bytes have moved for a minute, so a long
    // upload that still advances is not cut off.
    request.setTransferTimeout(60000);
    return request;
}

// No token exists yet at this step, so the last two credentials are empty and the consumer key and
// secret alone sign.
RVSignedRequest RVAPIHelper::requestTokenRequest() const
{
    const QUrl url(fromFormat(RVAPIHelperRequestToken, m_host));
    RVSignedRequest signedRequest{baseRequest(url), {}};
    signedRequest.request.setRawHeader(
        "Authorization", RVOAuth1Signer::authorizationHeader(url, "POST", {}, {m_consumerKey, m_consumerSecret, {}, {}}));
    return signedRequest;
}

RVSignedRequest RVAPIHelper::accessTokenRequest(const QString& userName, const QString& password,
                                                const QString& requestToken, const QString& requestTokenSecret) const
{
    const QUrl url(fromFormat(RVAPIHelperAccessToken, m_host));
    // OAuth 1 signs the fields of a form body along with the address. The body and the signature
    // are both made from this one list; were they to differ, the service would refuse the
    // signature.
    const RVOAuth1Signer::Parameters form = {{QStringLiteral("x_auth_mode"), QStringLiteral("client_auth")},
                                             {QStringLiteral("x_auth_password"), password},
                                             {QStringLiteral("x_auth_username"), userName}};
    RVSignedRequest signedRequest{baseRequest(url), RVOAuth1Signer::formBody(form)};
    signedRequest.request.setHeader(QNetworkRequest::ContentTypeHeader,
                                    QByteArrayLiteral("application/x-www-form-urlencoded"));
    signedRequest.request.setRawHeader(
        "Authorization", RVOAuth1Signer::authorizationHeader(
                             url, "POST", form, {m_consumerKey, m_consumerSecret, requestToken, requestTokenSecret}));
    return signedRequest;
}

// The content type header and the body must name the same boundary, which is why both take it from
// here. In the body each use has "--" before it, and the closing one also "--" after it.
QByteArray RVAPIHelper::multipartBoundary()
{
    return QByteArrayLiteral("----------0xKhTmLb0uNdArY");
}

QByteArray RVAPIHelper::multipartBody(const QByteArray& jpeg)
{
    QByteArray body;
    body += "--" + multipartBoundary() + "\r\n";
    body += "Content-Type: image/jpeg\r\n";
    body += "Content-Transfer-Encoding: binary\r\n";
    body += "Content-ID: <file>\r\n";
    body += "Content-Disposition: form-data; name=\"file\"; filename=\"file.jpg\"\r\n";
    // The second line break is the blank line that ends the part's headers; the picture's bytes
    // start right after it.
    body += "Content-Location: file\r\n\r\n";
    body += jpeg;
    // The line break in front belongs to the delimiter, not to the picture, so the JPEG arrives
    // with its exact length.
    body += "\r\n--" + multipartBoundary() + "--\r\n\r\n";
    return body;
}

// Everything about the photo travels in the query and only the picture in the body. OAuth 1 leaves
// multipart bodies out of the signature, so the signer gets the full address and an empty form.
std::optional<RVSignedRequest> RVAPIHelper::urlRequestToUploadPhoto(const QByteArray& jpeg, const QString& photoName,
                                                                    const QString& description, qint64 privacy,
                                                                    const QVariantMap& exif, qint64 category) const
{
    if (m_authMode == 0)
        return std::nullopt;
    QByteArray suffix;
    for (const char* field : kCameraFields) {
        const QString key = QString::fromLatin1(field);
        // A field missing from the map is left out altogether. With only "iso" = 200 in it, the
        // suffix is "&iso=200".
        if (exif.contains(key))
            suffix += '&' + QByteArray(field) + '=' + RVOAuth1Signer::percentEncode(exif.value(key).toString());
    }
    // An empty name or description is sent as one space, so neither parameter goes out without a
    // value.
    const QString name = photoName.isEmpty() ? QStringLiteral(" ") : photoName;
    const QString text = description.isEmpty() ? QStringLiteral(" ") : description;
    // Category -1 is sent as 0, the number of "Uncategorized".
    const QByteArray encoded = m_host.toEncoded() + "/photos/upload?name=" + RVOAuth1Signer::percentEncode(name)
        + "&description=" + RVOAuth1Signer::percentEncode(text) + "&category="
        + QByteArray::number(category == -1 ? 0 : category) + "&privacy=" + QByteArray::number(privacy) + suffix;
    // The text is already percent-encoded, so it is parsed as such: an escape like %26 inside a
    // name stays an escape and does not split the query.
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    RVSignedRequest signedRequest{baseRequest(url), multipartBody(jpeg)};
    signedRequest.request.setHeader(QNetworkRequest::ContentTypeHeader,
                                    QByteArray("multipart/form-data; boundary=") + multipartBoundary());
    signedRequest.request.setRawHeader(
        "Authorization",
        RVOAuth1Signer::authorizationHeader(url, "POST", {}, {m_consumerKey, m_consumerSecret, m_authToken, m_authSecret}));
    return signedRequest;
}
