#include "RV500px/API/RVOAuth1Signer.h"

#include <QDateTime>
#include <QOAuth1>
#include <QOAuth1Signature>
#include <QUrlQuery>

namespace {

// Qt keeps the header's assembly among QOAuth1's protected members.
class HeaderWriter : public QOAuth1 {
public:
    static QByteArray write(const QVariantMap& parameters) { return generateAuthorizationHeader(parameters); }
    static QByteArray makeNonce() { return nonce(); }
};

QOAuth1Signature::HttpRequestMethod signatureMethod(const QByteArray& method)
{
    if (method == "GET")
        return QOAuth1Signature::HttpRequestMethod::Get;
    if (method == "PUT")
        return QOAuth1Signature::HttpRequestMethod::Put;
    if (method == "DELETE")
        return QOAuth1Signature::HttpRequestMethod::Delete;
    if (method == "HEAD")
        return QOAuth1Signature::HttpRequestMethod::Head;
    if (method == "POST")
        return QOAuth1Signature::HttpRequestMethod::Post;
    return QOAuth1Signature::HttpRequestMethod::Custom;
}

} // namespace

QByteArray RVOAuth1Signer::authorizationHeader(const QUrl& url, const QByteArray& method,
                                               const Parameters& formParameters,
                                               const RVOAuth1Credentials& credentials, const QByteArray& nonce,
                                               qint64 timestamp)
{
    QVariantMap oauth;
    oauth.insert(QStringLiteral("oauth_consumer_key"), credentials.consumerKey);
    oauth.insert(QStringLiteral("oauth_nonce"), nonce.isEmpty() ? HeaderWriter::makeNonce() : nonce);
    oauth.insert(QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1"));
    oauth.insert(QStringLiteral("oauth_timestamp"),
                 QString::number(timestamp > 0 ? timestamp : QDateTime::currentSecsSinceEpoch()));
    oauth.insert(QStringLiteral("oauth_version"), QStringLiteral("1.0"));
    if (!credentials.token.isEmpty())
        oauth.insert(QStringLiteral("oauth_token"), credentials.token);

    QMultiMap<QString, QVariant> signed_;
    for (auto it = oauth.cbegin(); it != oauth.cend(); ++it)
        signed_.insert(it.key(), it.value());
    for (const auto& [name, value] : formParameters)
        signed_.insert(name, value);
    QOAuth1Signature signature(url, credentials.consumerSecret, credentials.tokenSecret, signatureMethod(method),
                               signed_);
    if (signature.httpRequestMethod() == QOAuth1Signature::HttpRequestMethod::Custom)
        signature.setCustomMethodString(method);
    oauth.insert(QStringLiteral("oauth_signature"), signature.hmacSha1().toBase64());
    return HeaderWriter::write(oauth);
}

QByteArray RVOAuth1Signer::percentEncode(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

QByteArray RVOAuth1Signer::formBody(const Parameters& parameters)
{
    QByteArray body;
    for (const auto& [name, value] : parameters) {
        if (!body.isEmpty())
            body += '&';
        body += percentEncode(name) + '=' + percentEncode(value);
    }
    return body;
}

QMap<QString, QString> RVOAuth1Signer::parseQueryString(const QByteArray& text)
{
    QMap<QString, QString> pairs;
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        QByteArray plainName = name, plainValue = value;
        plainName.replace('+', ' ');
        plainValue.replace('+', ' ');
        pairs.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(plainName)),
                     QString::fromUtf8(QByteArray::fromPercentEncoding(plainValue)));
    }
    return pairs;
}
