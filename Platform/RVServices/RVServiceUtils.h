#pragma once
// Facts about the application that services need: identifiers, its name, the web links it shows,
// version comparison and a plain e-mail check.
#include <QString>
#include <QVariantMap>

class RVServiceUtils {
public:
    // Prefix of the shared container's identifier; the editor joins it with its bundle identifier.
    static QString containerIdentifier();
    // "CFBundleName" of the bundle, else "Corvane Varion".
    static QString applicationName();
    // Web links by key, from the bundle's "ExternalProperties.plist"; empty when missing.
    static QVariantMap externalProperties();
    // The link under `key`, or empty when missing or not text.
    static QString externalPropertyForKey(const QString& key);

    // Compares dotted versions part by part as numbers ("1.10" > "1.9", "1.2" == "1.2.0");
    // a part that is not a number counts as 0. Answers -1, 0 or 1.
    static int compareVersion(const QString& a, const QString& b);
    // A plausible address: one "@", text before it, a dotted domain after it, no spaces.
    static bool validateEmail(const QString& email);
};
