/*
 * Turns the text of a number field into a whole number and back. getObjectValue does the
 * conversion: it tries the text as an integer, then as a float, and reports an error when neither
 * reads. stringForObjectValue passes through it too, so a shown number has met the same limits as
 * a typed one, while isPartialStringValid judges unfinished typing without clamping it.
 */
#include "Common/Helpers/RVUnsignedIntegerFormatter.h"

#include "RVServices/RVSLocalization.h"

#include <QApplication>

#include <cmath>

namespace {

constexpr std::int64_t kNoMaximum = 2147483647;

// The whole text as one integer, nothing skipped.
bool readInteger(const QString& text, std::int64_t* out)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (ok)
        *out = value;
    return ok;
}

bool readFloat(const QString& text, float* out)
{
    bool ok = false;
    const float value = text.toFloat(&ok);
    if (ok && std::isfinite(value))
        *out = value;
    return ok && std::isfinite(value);
}

} // namespace

bool RVUnsignedIntegerFormatter::getObjectValue(QVariant* value, const QString& input, QString* error) const
{
    const QString text = input.isEmpty() ? QString::number(defaultValue) : input;
    const std::int64_t upper = maximumValue == 0 ? kNoMaximum : maximumValue;
    std::int64_t integer = 0;
    if (readInteger(text, &integer)) {
        // Clamping comes before the sign check, so with minValue 0 the text "-5" gives 0. A
        // negative number is left only where a limit is itself negative, and it is refused without
        // an error text.
        if (integer > upper)
            integer = upper;
        else if (integer < minValue)
            integer = minValue;
        if (integer < 0)
            return false;
        if (value)
            *value = QVariant::fromValue<qlonglong>(integer);
        return true;
    }
    float number = 0;
    // Reached by text with a fraction or an exponent. The fraction is cut off, not rounded: "12.7"
    // gives 12 and "-0.5" gives 0, while "-1.5" has a ceiling of -1 and is refused.
    if (readFloat(text, &number)) {
        if (std::floor(number) > double(upper))
            number = float(upper);
        else if (std::ceil(number) < 0)
            return false;
        if (value)
            *value = QVariant::fromValue<qlonglong>(std::int64_t(std::trunc(double(number))));
        return true;
    }
    if (error)
        *error = RVSLocalization::localizedStringForKey(QStringLiteral("Couldn’t convert to float"),
                                                        QStringLiteral("Error converting"));
    return false;
}

std::optional<QString> RVUnsignedIntegerFormatter::stringForObjectValue(const QVariant& value) const
{
    QString text;
    if (value.metaType().id() == QMetaType::QString)
        text = value.toString();
    else if (value.canConvert<QString>() && value.isValid())
        text = value.toString();
    else
        return std::nullopt;
    QVariant parsed;
    if (!getObjectValue(&parsed, text, nullptr))
        return std::nullopt;
    return QString::number(parsed.toLongLong());
}

bool RVUnsignedIntegerFormatter::isPartialStringValid(const QString& partial, QString*) const
{
    if (partial.isEmpty())
        return true;
    if (std::uint64_t(partial.size()) > maxLength)
        return false;
    // These are refused without a beep. Zero is compared as the whole text, so "05" still passes
    // with excludeZero set.
    if (partial == QLatin1String("-") || (excludeZero && partial == QLatin1String("0")))
        return false;
    std::int64_t ignored = 0;
    if (!readInteger(partial, &ignored)) {
        QApplication::beep();
        return false;
    }
    return true;
}

std::optional<QString> RVPercentFormatter::stringForObjectValue(const QVariant& value) const
{
    // A missing text is passed on as such, so a percent sign does not appear alone.
    std::optional<QString> text = RVSIntegerFormatter::stringForObjectValue(value);
    if (!text)
        return std::nullopt;
    return *text + percentSymbol();
}
