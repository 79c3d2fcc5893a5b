/*
 * Turns typed crop numbers into bounded values and ratios back into text. Each parse gives a
 * value, a flag and an error text, which is filled only when the input cannot be read as a number;
 * input that is merely out of range gives the nearest limit with the flag false. The checks on
 * partial strings are looser than the parsing and leave the limits to it.
 */
#include "RVCropNumberFormatters.h"

#include "RVServices/RVSLocalization.h"

#include <algorithm>
#include <cmath>

namespace {
QString conversionError()
{
    return RVSLocalization::localizedStringForKey(QStringLiteral("Couldn’t convert to float"), QStringLiteral("Error converting"));
}

// The whole text as a finite number; `ok` false for anything else (blanks included).
double scanDouble(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    const double v = t.isEmpty() ? 0 : t.toDouble(ok);
    if (t.isEmpty())
        *ok = false;
    if (*ok && !std::isfinite(v))
        *ok = false;
    return v;
}

bool isAllDigits(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}
} // namespace

RVFormatterParse RVCropRatioFormatter::parse(const QString& input)
{
    QString text = input;
    // Commas go wherever they stand: "1,234.5" reads as 1234.5 and "1,5" as 15.
    text.remove(u',');
    if (text.isEmpty())
        return {kMinimum, false, {}};
    bool ok = false;
    const double v = scanDouble(text, &ok);
    if (!ok)
        return {0, false, conversionError()};
    const double clamped = double(float(std::clamp(v, kMinimum, kMaximum)));
    // The flag compares the values before the rounding to float, so lost precision does not count
    // as out of range.
    return {clamped, std::clamp(v, kMinimum, kMaximum) == v, {}};
}

bool RVCropRatioFormatter::isPartialStringValid(const QString& text)
{
    if (text.isEmpty())
        return true;
    if (text == QStringLiteral("-"))
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok && v >= 0;
}

QString RVCropRatioFormatter::stringForNumber(double value)
{
    // Half up at the third decimal.
    const double rounded = std::floor(value * 1000 + 0.5) / 1000;
    QString s = QString::number(rounded, 'f', 3);
    // The test for a point protects whole numbers: "100.000" shrinks to "100" and stops there,
    // while "1.500" becomes "1.5".
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
        s.chop(1);
    return s;
}

RVFormatterParse RVCropTransformNumberFormatter::parse(const QString& input) const
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {double(m_min), false, {}};
    const bool negative = text.startsWith(u'-');
    if (isAllDigits(negative ? text.mid(1) : text)) {
        bool ok = false;
        const qlonglong v = text.toLongLong(&ok);
        // Too many digits for a 64-bit number still reads as beyond the limits.
        const std::int64_t n = ok ? std::int64_t(v) : (negative ? m_min - 1 : m_max + 1);
        const std::int64_t clamped = std::clamp(n, m_min, m_max);
        return {double(clamped), clamped == n, {}};
    }
    bool ok = false;
    const double v = scanDouble(text, &ok);
    if (!ok)
        return {double(m_min), false, conversionError()};
    // Text that is a number but not plain digits is cut to a whole one and flagged false: "12.7"
    // gives 12 if the limits allow it.
    return {std::trunc(std::clamp(v, double(m_min), double(m_max))), false, {}};
}

bool RVCropTransformNumberFormatter::isPartialStringValid(const QString& text)
{
    // A minus sign or a decimal point is refused while typing, though parse() can read both.
    return text.isEmpty() || isAllDigits(text);
}
