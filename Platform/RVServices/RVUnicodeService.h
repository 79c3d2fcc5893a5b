#pragma once
// Key pairs: a character code and a modifier mask, made from Qt key events and shortcuts.
// Arrows are the characters 28-31 with the function-key flag; Tab is 9; letters are lower case
// whatever the Shift key. Ctrl counts as Command, the Meta (Super) key as Control, Alt as Option.
#include <QKeyCombination>
#include <QString>

#include <cstdint>

class QAction;
class QKeyEvent;
class QKeySequence;

enum RVModifierFlag : uint64_t {
    RVModifierCapsLock = 0x10000,
    RVModifierShift = 0x20000,
    RVModifierControl = 0x40000,
    RVModifierOption = 0x80000,
    RVModifierCommand = 0x100000,
    RVModifierNumericPad = 0x200000,
    RVModifierFunction = 0x800000,
    RVModifierDeviceIndependentMask = 0xffff0000,
};

// Characters of keys without a printable character.
enum RVKeyCharacter : uint16_t {
    RVKeyCharacterEnter = 3,
    RVKeyCharacterBackspace = 8,
    RVKeyCharacterTab = 9,
    RVKeyCharacterReturn = 13,
    RVKeyCharacterEscape = 27,
    RVKeyCharacterLeftArrow = 28,
    RVKeyCharacterRightArrow = 29,
    RVKeyCharacterUpArrow = 30,
    RVKeyCharacterDownArrow = 31,
    RVKeyCharacterDelete = 127,
    RVKeyCharacterF1 = 0xF704,         // F1…F35 follow in order
    RVKeyCharacterForwardDelete = 0xF728,
    RVKeyCharacterHome = 0xF729,
    RVKeyCharacterEnd = 0xF72B,
    RVKeyCharacterPageUp = 0xF72C,
    RVKeyCharacterPageDown = 0xF72D,
};

struct RVUnicodeValues {
    uint16_t character = 0;
    uint64_t modifiers = 0;
    bool operator==(const RVUnicodeValues&) const = default;
};

inline RVUnicodeValues RVMakeUnicodeValues(uint16_t character, uint64_t modifiers)
{
    return RVUnicodeValues{character, modifiers};
}

class RVUnicodeService {
public:
    static RVUnicodeService& sharedInstance();

    RVUnicodeValues unicodeValuesForEvent(const QKeyEvent& event) const;
    // The first key of the item's shortcut; {0, 0} without one.
    RVUnicodeValues unicodeValuesForMenuItem(const QAction& item) const;
    RVUnicodeValues unicodeValuesForKeySequence(const QKeySequence& sequence) const;
    RVUnicodeValues unicodeValuesForKeyCombination(QKeyCombination combination, const QString& text = {}) const;

    static uint64_t modifierMaskForQtModifiers(Qt::KeyboardModifiers modifiers);
};
