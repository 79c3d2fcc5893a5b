/*
 * Converts between whole numbers and decimal text. Output is rounded to the nearest integer,
 * halves away from zero, so 2.5 gives "3". Input may have spaces around it but must fit a
 * qlonglong.
 */
#include "RVServices/Views/RVSFormatter.h"

#include <cmath>

std::optional<QString> RVSIntegerFormatter::stringForObjectValue(const QVariant& value) const
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return QString::number(std::llround(number));
}

bool RVSIntegerFormatter::getObjectValue(QVariant* value, const QString& text, QString* error) const
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok) {
        // Both out parameters may be null, for callers that only want the check.
        if (error)
            *error = QStringLiteral("Not a whole number");
        return false;
    }
    if (value)
        *value = number;
    return true;
}

bool RVSIntegerFormatter::isPartialStringValid(const QString& partial, QString*) const
{
    // Neither text is a number yet, but refusing them would block clearing the field or starting a
    // negative number.
    if (partial.isEmpty() || partial == QLatin1String("-"))
        return true;
    bool ok = false;
    partial.toLongLong(&ok);
    return ok;
}
