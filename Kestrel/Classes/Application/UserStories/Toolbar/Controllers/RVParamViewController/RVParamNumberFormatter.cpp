/*
 * Splits a pattern into a literal prefix, one floating conversion and a literal suffix, then
 * formats numbers from those parts. fromPattern does the parsing, and formatterFor wraps the
 * result in a function that holds its own copy.
 */
#include "Controllers/RVParamViewController/RVParamNumberFormatter.h"

#include <cmath>

namespace {
constexpr int kMaxWidth = 20;
constexpr int kMaxPrecision = 6;

// Literal text with "%%" read as one percent sign; false when a lone "%" is left.
bool literal(const QString& text, QString& out)
{
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('%')) {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size() || text[i + 1] != QLatin1Char('%'))
            return false;
        out += QLatin1Char('%');
        ++i;
    }
    return true;
}

// Stops once the value passes 1000, so a long run of digits cannot overflow: "1234567" stops at
// 1234, which the caller's limits then refuse. No digits give 0.
int digits(const QString& text, qsizetype& at)
{
    int value = 0;
    while (at < text.size() && text[at].isDigit() && value <= 1000)
        value = value * 10 + text[at++].digitValue();
    return value;
}
} // namespace

// For example, "%.0f%%" with multiplier 100 gives the conversion "%.0f" and the suffix "%", so
// 0.25 reads "25%".
std::optional<RVParamNumberFormatter> RVParamNumberFormatter::fromPattern(const QString& pattern, double multiplier)
{
    if (!std::isfinite(multiplier) || multiplier == 0)
        return std::nullopt;
    // The conversion: the first "%" not doubled.
    qsizetype start = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != QLatin1Char('%'))
            continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == QLatin1Char('%')) {
            ++i;
            continue;
        }
        start = i;
        break;
    }
    if (start < 0)
        return std::nullopt;
    qsizetype at = start + 1;
    QString flags;
    while (at < pattern.size() && QStringLiteral("+- #0").contains(pattern[at]) && flags.size() < 5)
        flags += pattern[at++];
    const qsizetype widthStart = at;
    const int width = digits(pattern, at);
    // Tells a missing width from a number, so that "%f" is not rebuilt with a 0, which printf
    // would take as a flag.
    const bool hasWidth = at > widthStart;
    int precision = -1;
    if (at < pattern.size() && pattern[at] == QLatin1Char('.')) {
        ++at;
        precision = digits(pattern, at);
    }
    if (at >= pattern.size() || width > kMaxWidth || precision > kMaxPrecision)
        return std::nullopt;
    const QChar letter = pattern[at];
    if (!QStringLiteral("fFeEgG").contains(letter))
        return std::nullopt;
    RVParamNumberFormatter formatter;
    // A second conversion, as in "%.0f %d", leaves a lone percent sign in the suffix and refuses
    // the pattern.
    if (!literal(pattern.left(start), formatter.m_prefix) || !literal(pattern.mid(at + 1), formatter.m_suffix))
        return std::nullopt;
    formatter.m_conversion = QLatin1Char('%') + flags + (hasWidth ? QString::number(width) : QString())
        + (precision >= 0 ? QLatin1Char('.') + QString::number(precision) : QString()) + letter;
    formatter.m_multiplier = multiplier;
    return formatter;
}

std::function<QString(double)> RVParamNumberFormatter::formatterFor(const QString& pattern, double multiplier)
{
    if (auto formatter = fromPattern(pattern, multiplier))
        return [f = *formatter](double value) { return f.format(value); };
    // The fallback drops the pattern's literal text but keeps a usable multiplier: "%d px" with
    // 100 shows 0.256 as "26".
    const double m = std::isfinite(multiplier) && multiplier != 0 ? multiplier : 1;
    return [m](double value) { return QString::number(std::lround(value * m)); };
}

QString RVParamNumberFormatter::format(double value) const
{
    double shown = value * m_multiplier;
    if (!std::isfinite(shown))
        shown = 0;
    const QByteArray conversion = m_conversion.toLatin1();
    // With "%+.2f", -0.004 first gives "-0.00"; printing 0.0 instead gives "+0.00", which keeps
    // the flags and width.
    QString number = QString::asprintf(conversion.constData(), shown);
    // A value that rounds to zero reads as zero, not "-0".
    if (shown < 0 && number.trimmed().toDouble() == 0.0)
        number = QString::asprintf(conversion.constData(), 0.0);
    return m_prefix + number + m_suffix;
}
