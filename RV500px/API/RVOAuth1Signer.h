#pragma once
// The OAuth 1.0a "Authorization" header of a request, signed with HMAC-SHA1 by Qt Network
// Authorization. The base string takes the URL's query and, for a form body, the body's
// parameters; a multipart body is not signed (RFC 5849, 3.4.1.3).
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QUrl>

struct RVOAuth1Credentials {
    QString consumerKey;
    QString consumerSecret;
    QString token;          // empty: no token (the request-token call)
    QString tokenSecret;
};

class RVOAuth1Signer {
public:
    using Parameters = QList<QPair<QString, QString>>;

    // `formParameters` are the decoded name/value pairs of an "application/x-www-form-urlencoded"
    // body. An empty nonce or a zero timestamp is generated.
    static QByteArray authorizationHeader(const QUrl& url, const QByteArray& method, const Parameters& formParameters,
                                          const RVOAuth1Credentials& credentials, const QByteArray& nonce = {},
                                          qint64 timestamp = 0);

    // RFC 3986 percent-encoding: all but the unreserved characters, of the UTF-8 bytes.
    static QByteArray percentEncode(const QString& text);
    // "name=value&…" with both sides percent-encoded, in the order given.
    static QByteArray formBody(const Parameters& parameters);
    // The pairs of a "name=value&…" answer, decoded.
    static QMap<QString, QString> parseQueryString(const QByteArray& text);
};
