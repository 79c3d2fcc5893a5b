/*
 * Looks up typed values in a property list read from the bundle. A missing key or a value of the
 * wrong kind gives no colour, 0 or false, and is not reported.
 */
#include "Common/Helpers/RVUIProperties.h"
#include "RVFoundation/RVVariant.h"

#include "RVServices/RVSAdditions.h"
#include "RVServices/RVSBundleAdditions.h"

namespace {

bool isString(const QVariant& value)
{
    // The type is checked strictly because toString() would also convert a number, which could
    // then be read as a hex colour.
    return value.metaType().id() == QMetaType::QString;
}

} // namespace

RVUIProperties RVUIProperties::fromBundle()
{
    return RVUIProperties(RVSBundleAdditions::dictionaryFromPlistNamed(QStringLiteral("UIProperties")));
}

std::optional<QColor> RVUIProperties::colorForKey(const QString& key) const
{
    const QVariant value = m_values.value(key);
    // A colour is either a plain hex string or a map with "string" and "alpha", where both entries
    // are required.
    if (isString(value)) {
        const QColor color = rvColorWithHEXString(value.toString());
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    }
    if (value.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap form = value.toMap();
    const QVariant hex = form.value(QStringLiteral("string"));
    const QVariant alpha = form.value(QStringLiteral("alpha"));
    if (!isString(hex) || !RVVariantIsNumber(alpha))
        return std::nullopt;
    QColor color = rvColorWithHEXString(hex.toString());
    if (!color.isValid())
        return std::nullopt;
    // The separate alpha replaces whatever alpha the hex string produced.
    color.setAlphaF(alpha.toFloat());
    return color;
}

double RVUIProperties::floatForKey(const QString& key) const
{
    const QVariant value = m_values.value(key);
    // The value passes through single precision, so 0.1 comes back as about 0.1000000015; compare
    // with a tolerance.
    return RVVariantIsNumber(value) ? double(value.toFloat()) : 0.0;
}

bool RVUIProperties::boolForKey(const QString& key) const
{
    const QVariant value = m_values.value(key);
    // Any number other than 0 is true, negative ones included.
    return RVVariantIsNumber(value) && value.toDouble() != 0;
}
