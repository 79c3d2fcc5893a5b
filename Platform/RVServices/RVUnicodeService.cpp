/*
 * Reduces Qt key input to a character and modifier mask that can be compared for equality. Events,
 * menu items and key sequences all end in unicodeValuesForKeyCombination, which tries function
 * keys, control keys, letters, typed text and the key code, in that order. Only events bring typed
 * text; shortcuts are judged by their key alone.
 */
#include "RVServices/RVUnicodeService.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

// Keys that report a character of their own and the function-key flag.
bool functionKeyCharacter(int key, uint16_t& character)
{
    switch (key) {
    case Qt::Key_Left: character = RVKeyCharacterLeftArrow; return true;
    case Qt::Key_Right: character = RVKeyCharacterRightArrow; return true;
    case Qt::Key_Up: character = RVKeyCharacterUpArrow; return true;
    case Qt::Key_Down: character = RVKeyCharacterDownArrow; return true;
    // Qt's Delete key is the forward one; Backspace gets RVKeyCharacterDelete in the next
    // function.
    case Qt::Key_Delete: character = RVKeyCharacterForwardDelete; return true;
    case Qt::Key_Home: character = RVKeyCharacterHome; return true;
    case Qt::Key_End: character = RVKeyCharacterEnd; return true;
    case Qt::Key_PageUp: character = RVKeyCharacterPageUp; return true;
    case Qt::Key_PageDown: character = RVKeyCharacterPageDown; return true;
    default: break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        // Relies on both enumerations being consecutive: F5 gives 0xF704 + 4 = 0xF708, and F35
        // gives 0xF726, still below the forward-delete code.
        character = uint16_t(RVKeyCharacterF1 + (key - Qt::Key_F1));
        return true;
    }
    return false;
}

bool controlKeyCharacter(int key, uint16_t& character)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: character = RVKeyCharacterTab; return true;
    case Qt::Key_Return: character = RVKeyCharacterReturn; return true;
    case Qt::Key_Enter: character = RVKeyCharacterEnter; return true;
    case Qt::Key_Escape: character = RVKeyCharacterEscape; return true;
    case Qt::Key_Backspace: character = RVKeyCharacterDelete; return true;
    case Qt::Key_Space: character = ' '; return true;
    default: return false;
    }
}

// Only ASCII capitals change; other characters pass through as they are.
uint16_t lowerLetter(uint16_t c)
{
    return (c >= 'A' && c <= 'Z') ? uint16_t(c + ('a' - 'A')) : c;
}

} // namespace

RVUnicodeService& RVUnicodeService::sharedInstance()
{
    static RVUnicodeService service;
    return service;
}

uint64_t RVUnicodeService::modifierMaskForQtModifiers(Qt::KeyboardModifiers m)
{
    uint64_t mask = 0;
    if (m & Qt::ShiftModifier)
        mask |= RVModifierShift;
    // Qt's Control is the Command flag here and Meta is the Control flag, so the crossed names in
    // these two tests are intended.
    if (m & Qt::ControlModifier)
        mask |= RVModifierCommand;
    if (m & Qt::MetaModifier)
        mask |= RVModifierControl;
    if (m & Qt::AltModifier)
        mask |= RVModifierOption;
    if (m & Qt::KeypadModifier)
        mask |= RVModifierNumericPad;
    return mask;
}

RVUnicodeValues RVUnicodeService::unicodeValuesForKeyCombination(QKeyCombination combination, const QString& text) const
{
    const int key = combination.key();
    uint64_t mask = modifierMaskForQtModifiers(combination.keyboardModifiers());
    // Shift+Tab arrives as Backtab; keep the Shift it stands for.
    if (key == Qt::Key_Backtab)
        mask |= RVModifierShift;

    uint16_t character = 0;
    // Ctrl+Shift+Left, for example, gives character 28 with 0x100000 + 0x20000 + 0x800000 =
    // 0x920000.
    if (functionKeyCharacter(key, character)) {
        // The keypad flag says nothing more for these keys.
        return {character, (mask & ~uint64_t(RVModifierNumericPad)) | RVModifierFunction};
    }
    if (controlKeyCharacter(key, character))
        return {character, mask};
    // Letters go by key before the text is looked at, because with Ctrl held the text can be a
    // control character. Qt's letter keys have the codes of ASCII capitals.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return {lowerLetter(uint16_t(key)), mask};
    // The typed character when there is a printable one ("+" for Shift+"="), else the key's own.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7f)
        return {lowerLetter(text[0].unicode()), mask};
    // Qt's codes for special keys start above 0xffff, so they fail this test and end with
    // character 0 instead of being cut to 16 bits.
    if (key >= 0x20 && key <= 0xffff)
        return {lowerLetter(uint16_t(key)), mask};
    return {0, mask};
}

RVUnicodeValues RVUnicodeService::unicodeValuesForEvent(const QKeyEvent& event) const
{
    return unicodeValuesForKeyCombination(event.keyCombination(), event.text());
}

RVUnicodeValues RVUnicodeService::unicodeValuesForKeySequence(const QKeySequence& sequence) const
{
    if (sequence.isEmpty())
        return {};
    // Further keys of a multi-key shortcut are ignored.
    return unicodeValuesForKeyCombination(sequence[0]);
}

RVUnicodeValues RVUnicodeService::unicodeValuesForMenuItem(const QAction& item) const
{
    return unicodeValuesForKeySequence(item.shortcut());
}
