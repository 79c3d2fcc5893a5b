/*
 * Turns field text into values within range: text that is no finite number reads as 0, which the
 * edge, box and counter rules then raise to their minimum.
 */
#include "RVBatchOptionFieldRules.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace RVBatchOptionFieldRules {

double number(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

Edge edge(const QString& text)
{
    const double v = number(text);
    return {std::clamp(v, kMinimumEdge, kMaximumEdge), v < kMinimumEdge || v > kMaximumEdge};
}

bool outOfRange(const QString& text)
{
    const double v = number(text);
    return v < kMinimumEdge || v > kMaximumEdge;
}

QSizeF box(const QString& width, const QString& height)
{
    // Fractions are cut, not rounded: 120.7 becomes 120, 49.9 becomes 50 and 20000 becomes 15000.
    auto side = [](double v) { return v > kMaximumEdge ? kMaximumEdge : std::max(kMinimumEdge, std::trunc(v)); };
    return {side(number(width)), side(number(height))};
}

bool endsAsOne(const QString& text)
{
    return text.trimmed().isEmpty() || number(text) <= 0;
}

std::int64_t counter(const QString& text, QString* shown)
{
    // The whole number the text starts with, as a text field's integer value reads it.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^\\s*([+-]?\\d{1,18})")).match(text);
    // Eighteen digits always fit a qlonglong. "12abc" counts from 12 and stays as typed.
    const qlonglong v = m.hasMatch() ? m.captured(1).toLongLong() : 0;
    if (v <= 0) {
        *shown = QStringLiteral("1");
        return 1;
    }
    *shown = text;
    return v;
}

double storedResolution(double shown, int shownUnit)
{
    // Rounding hides the loss of the shown whole number: 300 shows as 118 per centimetre, and 118
    // × 2.54 = 299.72 is stored as 300 again.
    return std::round(shownUnit == 1 ? shown * 2.54 : shown);
}

QString shownResolution(double stored, int unit)
{
    return QString::asprintf("%.0f", unit == 1 ? stored / 2.54 : stored);
}

} // namespace RVBatchOptionFieldRules
