#pragma once
// Key equivalents the validator gives command items, and the German replacements of menu keys
// (the bracket and semicolon keys sit elsewhere on a German keyboard).
#include <QString>

#include <cstdint>

namespace RVUIValidatorKeyEquivalent {

// Empty: the item keeps its own. In German the German table replaces the answer.
QString keyEquivalentMark(std::int64_t mark, std::uint64_t mode);
QString DEkeyEquivalentMark(std::int64_t mark, std::uint64_t mode);
QString englishKeyEquivalentMark(std::int64_t mark, std::uint64_t mode);

// The action of the menu item whose key is localized.
enum class RVMenuItemAction { Other, RotateLeft, RotateRight };

// The key a menu item shows: in German ";" is "ö", "]" is "." for rotate right and "+" otherwise,
// "[" is "," for rotate left and "ü" otherwise; every other key, and every language but German,
// unchanged.
QString localizedKeyEquivalent(const QString& key, RVMenuItemAction action);
inline const QString leftBracketEquivalentDE = QStringLiteral("\u00fc");
inline const QString rightBracketEquivalentDE = QStringLiteral("+");
inline const QString semicolonEquivalentDE = QStringLiteral("\u00f6");

bool isGerman();

} // namespace RVUIValidatorKeyEquivalent
