/*
 * Looks up facts from the bundle and checks version and e-mail strings, keeping no state between
 * calls. The property list is read again on each lookup, and missing entries end in a fallback or
 * an empty value instead of an error.
 */
#include "RVServices/RVServiceUtils.h"

#include "RVFoundation/RVBundle.h"
#include "RVFoundation/RVPropertyList.h"

#include <QRegularExpression>
#include <QStringList>

QString RVServiceUtils::containerIdentifier()
{
    return QStringLiteral("group");
}

QString RVServiceUtils::applicationName()
{
    const QVariant name = RVBundle::infoDictionary().value(QStringLiteral("CFBundleName"));
    if (name.typeId() == QMetaType::QString && !name.toString().isEmpty())
        return name.toString();
    return QStringLiteral("Corvane Varion");
}

QVariantMap RVServiceUtils::externalProperties()
{
    const QString path = RVBundle::pathForResource(QStringLiteral("ExternalProperties"), QStringLiteral("plist"));
    return path.isEmpty() ? QVariantMap() : RVPropertyList::readDictionary(path);
}

QString RVServiceUtils::externalPropertyForKey(const QString& key)
{
    const QVariant v = externalProperties().value(key);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

int RVServiceUtils::compareVersion(const QString& a, const QString& b)
{
    const QStringList pa = a.trimmed().split(QLatin1Char('.'));
    const QStringList pb = b.trimmed().split(QLatin1Char('.'));
    // The shorter version is padded with zeros: for "1.2.1" and "1.2" the first two parts tie,
    // then 1 against 0 answers 1.
    const qsizetype n = std::max(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i) {
        const qlonglong x = i < pa.size() ? pa[i].toLongLong() : 0;   // toLongLong answers 0 for non-numbers
        const qlonglong y = i < pb.size() ? pb[i].toLongLong() : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

bool RVServiceUtils::validateEmail(const QString& email)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[^@\s]+@[^@\s.]+(\.[^@\s.]+)+$)"));
    return pattern.match(email).hasMatch();
}
