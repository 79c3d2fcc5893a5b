#pragma once
// The receiving side of OAuth 1.0a, written from RFC 5849 section 3.4 alone, so that the client's
// signatures are checked by code that shares nothing with the signer.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace oauthcheck {

using Pairs = QList<QPair<QByteArray, QByteArray>>;   // decoded name/value bytes

// The parameters of an "Authorization: OAuth …" header, decoded.
QMap<QByteArray, QByteArray> headerParameters(const QByteArray& header);
// Pairs of a query or form body, "+" read as a space.
Pairs formPairs(const QByteArray& text);
// RFC 3986 encoding of bytes (unreserved kept).
QByteArray encode(const QByteArray& bytes);

// 3.4.1: method, base string URI (scheme and host lower case, default port dropped, no query),
// and the normalized parameters: the query, a form body, and the header's oauth_* but
// oauth_signature and realm.
QByteArray baseString(const QByteArray& method, const QByteArray& scheme, const QByteArray& hostHeader,
                      const QByteArray& target, const QByteArray& authorization, const QByteArray& formBody);
// 3.4.2: base64 HMAC-SHA1 of the base string with "consumer secret&token secret".
QByteArray signature(const QByteArray& base, const QString& consumerSecret, const QString& tokenSecret);

} // namespace oauthcheck
