/*
 * Tests loosely typed values for emptiness and builds colours from hexadecimal text or numeric
 * components.
 */
#include "RVServices/RVSAdditions.h"

#include <algorithm>

bool isEmpty(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QByteArray:
        return value.toByteArray().isEmpty();
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return value.toList().isEmpty();
    case QMetaType::QVariantMap:
        return value.toMap().isEmpty();
    // Numbers and booleans land here: a 0 or false that was set is not null, so it does not count
    // as empty.
    default:
        return value.isNull();
    }
}

QColor rvColorWithHEXString(const QString& hex)
{
    QString s = hex.trimmed();
    if (s.startsWith(QLatin1Char('#')))
        s.remove(0, 1);
    if (s.size() != 6 && s.size() != 8)
        return {};
    bool ok = false;
    const uint value = s.toUInt(&ok, 16);
    if (!ok)
        return {};
    if (s.size() == 6)
        return QColor(int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
    // Alpha is the lowest byte: "FF800040" gives red 255, green 128, blue 0 and alpha 64.
    return QColor(int((value >> 24) & 0xff), int((value >> 16) & 0xff), int((value >> 8) & 0xff), int(value & 0xff));
}

QColor rvColorWithHEXString(const QString& hex, double alpha)
{
    QColor c = rvColorWithHEXString(hex);
    // The given alpha replaces one carried in the string; an invalid colour is returned as it is.
    if (c.isValid())
        c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

QColor rvColorWithRGB(int red, int green, int blue, double alpha)
{
    QColor c(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}
