/*
 * Recomputes an OAuth 1.0a signature as the receiver of a request does, from nothing but the
 * request's own bytes. baseString() gathers the parameters of the query, the form body and the
 * Authorization header in decoded form, encodes them anew and sorts them, so that equivalent
 * spellings lead to the same text. signature() then turns that text and the two secrets into the
 * value to compare with the header's. The functions share no state and work on bytes, not on
 * characters.
 */
#include "OAuthVerifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <algorithm>

namespace oauthcheck {

QByteArray encode(const QByteArray& bytes)
{
    static const QByteArray unreserved =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";
    QByteArray out;
    for (const char c : bytes) {
        // The cast to uchar matters where char is signed: the byte C3 would otherwise be a
        // negative number and not give "%C3". The padding keeps two digits for small values, so a
        // line feed becomes "%0A".
        if (unreserved.contains(c))
            out += c;
        else
            out += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

static QByteArray decode(QByteArray text)
{
    // Plus signs are replaced before the percent decoding. In the other order "%2B" would first
    // become "+" and then wrongly a space.
    text.replace('+', ' ');
    return QByteArray::fromPercentEncoding(text);
}

Pairs formPairs(const QByteArray& text)
{
    Pairs pairs;
    // Splitting an empty array yields one empty item, which would add a parameter without a name
    // to the base string.
    if (text.isEmpty())
        return pairs;
    for (const QByteArray& pair : text.split('&')) {
        // Only the first equals sign separates, so "a=b=c" is the name "a" with the value "b=c".
        // An item without one, like "c2", gets an empty value.
        const qsizetype equals = pair.indexOf('=');
        pairs.append({decode(equals < 0 ? pair : pair.left(equals)), decode(equals < 0 ? QByteArray() : pair.mid(equals + 1))});
    }
    return pairs;
}

QMap<QByteArray, QByteArray> headerParameters(const QByteArray& header)
{
    QMap<QByteArray, QByteArray> values;
    QByteArray rest = header.trimmed();
    if (!rest.startsWith("OAuth "))
        return values;
    rest = rest.mid(6);
    // Splitting at commas relies on a comma inside a value being sent as "%2C".
    for (const QByteArray& item : rest.split(',')) {
        const QByteArray part = item.trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals < 0)
            continue;
        QByteArray value = part.mid(equals + 1);
        if (value.startsWith('"') && value.endsWith('"') && value.size() >= 2)
            value = value.mid(1, value.size() - 2);
        // decode() is not used here, because a "+" in a header value stands for itself and not for
        // a space.
        values.insert(part.left(equals), QByteArray::fromPercentEncoding(value));
    }
    return values;
}

QByteArray baseString(const QByteArray& method, const QByteArray& scheme, const QByteArray& hostHeader,
                      const QByteArray& target, const QByteArray& authorization, const QByteArray& formBody)
{
    const qsizetype question = target.indexOf('?');
    const QByteArray path = question < 0 ? target : target.left(question);
    const QByteArray query = question < 0 ? QByteArray() : target.mid(question + 1);
    QByteArray host = hostHeader.toLower();
    const QByteArray lowerScheme = scheme.toLower();
    // Only the default port of the scheme in use is dropped: ":443" goes under https but stays
    // under http. ":8443" does not match, since the colon is part of the comparison.
    if ((lowerScheme == "https" && host.endsWith(":443")) || (lowerScheme == "http" && host.endsWith(":80")))
        host.truncate(host.lastIndexOf(':'));

    Pairs all = formPairs(query);
    all += formPairs(formBody);
    const auto header = headerParameters(authorization);
    for (auto it = header.cbegin(); it != header.cend(); ++it)
        if (it.key() != "oauth_signature" && it.key() != "realm")
            all.append({it.key(), it.value()});
    QList<QPair<QByteArray, QByteArray>> encoded;
    for (const auto& [name, value] : all)
        encoded.append({encode(name), encode(value)});
    // Sorted after encoding, because the order is defined on the encoded bytes. Pairs compare by
    // name first and then by value, which settles repeated names.
    std::sort(encoded.begin(), encoded.end());
    QByteArray normalized;
    for (const auto& [name, value] : encoded) {
        if (!normalized.isEmpty())
            normalized += '&';
        normalized += name + '=' + value;
    }
    // The parameter string is encoded a second time as a whole, so its "&" becomes "%26" and a
    // "%20" inside a value becomes "%2520".
    return method.toUpper() + '&' + encode(lowerScheme + "://" + host + path) + '&' + encode(normalized);
}

QByteArray signature(const QByteArray& base, const QString& consumerSecret, const QString& tokenSecret)
{
    // The "&" stays even when there is no token secret, so the key for a first request is the
    // consumer secret followed by "&".
    const QByteArray key = encode(consumerSecret.toUtf8()) + '&' + encode(tokenSecret.toUtf8());
    return QMessageAuthenticationCode::hash(base, key, QCryptographicHash::Sha1).toBase64();
}

} // namespace oauthcheck
