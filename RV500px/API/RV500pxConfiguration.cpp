/*
 * Settles each 500px setting from two sources: load() reads the property list if there is one,
 * lets a non-empty environment variable win over its key, and passes the host through
 * normalizedHost(). A value that is absent or refused ends as an empty field rather than an error.
 * problem() then turns the empty required fields into one message, so a configuration can be
 * loaded first and judged later.
 */
#include "RV500px/API/RV500pxConfiguration.h"

#include "RVFoundation/RVPropertyList.h"
#include "RVFoundation/RVStandardPaths.h"

#include <QFileInfo>

namespace {

// A variable that is set but empty counts as unset and the file's value is used. One that holds
// only spaces still wins, and is trimmed to empty.
QString setting(const QVariantMap& file, const char* environment, const QString& key)
{
    const QByteArray value = qgetenv(environment);
    if (!value.isEmpty())
        return QString::fromUtf8(value).trimmed();
    return file.value(key).toString().trimmed();
}

} // namespace

QString RV500pxConfiguration::filePath()
{
    return RVStandardPaths::configDirectory() + QStringLiteral("/500px.plist");
}

QUrl RV500pxConfiguration::normalizedHost(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || url.hasQuery()
        || url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    // -1 is QUrl's mark for "no port given". With this and the loop below, port 443 and path
    // "/v1//" come out as no port and "/v1".
    if (url.port() == 443)
        url.setPort(-1);
    QString path = url.path();
    // A bare "/" is chopped too, so paths such as "/oauth/request_token" can be appended to any
    // host without doubling the slash.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

RV500pxConfiguration RV500pxConfiguration::load()
{
    const QString path = filePath();
    const QVariantMap file = QFileInfo::exists(path) ? RVPropertyList::readDictionary(path) : QVariantMap();
    RV500pxConfiguration configuration;
    configuration.host = normalizedHost(setting(file, "RV_500PX_API_HOST", QStringLiteral("RV500pxAPIHost")));
    configuration.consumerKey = setting(file, "RV_500PX_CONSUMER_KEY", QStringLiteral("RV500pxConsumerKey"));
    configuration.consumerSecret = setting(file, "RV_500PX_CONSUMER_SECRET", QStringLiteral("RV500pxConsumerSecret"));
    const QString privacy = setting(file, "RV_500PX_PRIVACY_POLICY_URL", QStringLiteral("RV500pxPrivacyPolicyURL"));
    // A refused address only leaves the field empty; problem() does not look at it.
    const QUrl privacyUrl(privacy, QUrl::StrictMode);
    if (privacyUrl.isValid() && privacyUrl.scheme() == QLatin1String("https") && !privacyUrl.host().isEmpty())
        configuration.privacyPolicyUrl = privacyUrl;
    configuration.caCertificatesPath = setting(file, "RV_500PX_CA_CERTIFICATES", QStringLiteral("RV500pxCACertificates"));
    return configuration;
}

QString RV500pxConfiguration::problem() const
{
    QStringList missing;
    if (host.isEmpty())
        missing << QStringLiteral("the service's https address (RV500pxAPIHost)");
    if (consumerKey.isEmpty() || consumerSecret.isEmpty())
        missing << QStringLiteral("the consumer key and secret (RV500pxConsumerKey, RV500pxConsumerSecret)");
    if (missing.isEmpty())
        return {};
    return QStringLiteral("500px is not set up: %1 not found in %2 or in the environment.")
        .arg(missing.join(QStringLiteral(" and ")), filePath());
}
