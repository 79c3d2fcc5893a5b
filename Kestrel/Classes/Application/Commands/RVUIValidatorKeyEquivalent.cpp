/*
 * Picks keys by the language of the default QLocale, asked anew on each call: one table per
 * language for command marks, and a replacement of menu keys that acts in German only.
 */
#include "RVUIValidatorKeyEquivalent.h"

#include "Service/Services/RVUIConst.h"

#include <QLocale>

namespace RVUIValidatorKeyEquivalent {

bool isGerman()
{
    return QLocale().language() == QLocale::German;
}

QString englishKeyEquivalentMark(std::int64_t mark, std::uint64_t)
{
    switch (mark) {
    case RVUIIdMaskClear: return QString(QChar(8));
    case RVUIIdMaskInvert: return QStringLiteral("i");
    default: return {};
    }
}

QString DEkeyEquivalentMark(std::int64_t mark, std::uint64_t)
{
    // There is no fallback to the English table: RVUIIdMaskInvert gives "i" there and an empty
    // string here.
    switch (mark) {
    case RVUIIdBrushSizeInc:
    case RVUIIdBrushSoftInc: return QStringLiteral("+");
    case RVUIIdBrushSizeDec:
    case RVUIIdBrushSoftDec: return QStringLiteral("\u00fc");
    default: return {};
    }
}

QString keyEquivalentMark(std::int64_t mark, std::uint64_t mode)
{
    return isGerman() ? DEkeyEquivalentMark(mark, mode) : englishKeyEquivalentMark(mark, mode);
}

QString localizedKeyEquivalent(const QString& key, RVMenuItemAction action)
{
    if (!isGerman() || key.isEmpty())
        return key;
    // The first character decides, and the whole key is replaced; the empty test above is what
    // makes front() valid.
    switch (key.front().unicode()) {
    case ';': return semicolonEquivalentDE;
    case ']': return action == RVMenuItemAction::RotateRight ? QStringLiteral(".") : rightBracketEquivalentDE;
    case '[': return action == RVMenuItemAction::RotateLeft ? QStringLiteral(",") : leftBracketEquivalentDE;
    default: return key;
    }
}

} // namespace RVUIValidatorKeyEquivalent
