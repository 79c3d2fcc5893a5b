#pragma once
// Where the 500px client finds the service and the application's credentials: nothing of it is
// built in. Each value comes from the environment, else from "500px.plist" in the user's
// configuration folder:
//   RV_500PX_API_HOST            / "RV500pxAPIHost"            the API base URL (https only)
//   RV_500PX_CONSUMER_KEY        / "RV500pxConsumerKey"
//   RV_500PX_CONSUMER_SECRET     / "RV500pxConsumerSecret"
//   RV_500PX_PRIVACY_POLICY_URL  / "RV500pxPrivacyPolicyURL"   (https only; optional)
//   RV_500PX_CA_CERTIFICATES     / "RV500pxCACertificates"     a PEM file of extra trusted
//                                                               authorities (optional)
#include <QString>
#include <QUrl>

struct RV500pxConfiguration {
    QUrl host;                 // normalized: no trailing slash, no default port
    QString consumerKey;
    QString consumerSecret;
    QUrl privacyPolicyUrl;
    QString caCertificatesPath;

    static RV500pxConfiguration load();
    static QString filePath();

    // Empty when usable; otherwise what is missing or refused, for the user and the log (never
    // a secret's value).
    QString problem() const;
    bool isUsable() const { return problem().isEmpty(); }

    // An https URL with a host and nothing after the path, with its default port dropped so that
    // the signed base URL is the one the service computes; invalid when refused.
    static QUrl normalizedHost(const QString& text);
};
