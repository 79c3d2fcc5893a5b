/*
 * Tests that key presses and menu shortcuts are reduced to the same pair of character and modifier
 * mask, so that the two can be compared. One table feeds QKeyEvent objects through the service,
 * the other feeds QAction shortcuts, and both state the expected pair.
 */
#include "RVServices/RVUnicodeService.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>

namespace {

// Each flag is a separate bit, so they combine with |. In the tables Qt's Control modifier becomes
// kCommand, Meta becomes kControl and Alt becomes kOption.
constexpr uint64_t kShift = 0x20000, kCommand = 0x100000, kFunction = 0x800000, kOption = 0x80000, kControl = 0x40000;

TEST(UnicodeService, KeyEventsBecomeKeyPairs)
{
    // The first three fields build the event and the last two are the pair expected from it.
    struct Case { int key; Qt::KeyboardModifiers modifiers; QString text; uint16_t character; uint64_t mask; };
    // The typed text is not a reliable source for the character: Ctrl+Shift+Z arrives with the
    // text "\x1a" but must give 'z'. Backtab must give 9 with kShift, the same as Tab pressed with
    // Shift.
    const Case cases[] = {
        {Qt::Key_Left, Qt::NoModifier, "", 28, kFunction},
        {Qt::Key_Right, Qt::KeypadModifier, "", 29, kFunction},   // arrows on the keypad: still exactly the function flag
        {Qt::Key_Up, Qt::ShiftModifier, "", 30, kShift | kFunction},
        {Qt::Key_Down, Qt::ControlModifier, "", 31, kCommand | kFunction},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", 9, kShift},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'a', kShift},         // letters in lower case
        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", 'z', kCommand | kShift},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", '+', kCommand | kShift},
        {Qt::Key_BracketRight, Qt::ControlModifier, "", ']', kCommand},
        {Qt::Key_BraceLeft, Qt::ShiftModifier, "{", '{', kShift},
        {Qt::Key_0, Qt::ControlModifier, "0", '0', kCommand},
        {Qt::Key_I, Qt::AltModifier, "i", 'i', kOption},
        {Qt::Key_C, Qt::MetaModifier, "c", 'c', kControl},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0},
        {Qt::Key_Backslash, Qt::NoModifier, "\\", '\\', 0},
        {Qt::Key_F1, Qt::NoModifier, "", 0xF704, kFunction},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        const RVUnicodeValues v = RVUnicodeService::sharedInstance().unicodeValuesForEvent(event);
        EXPECT_EQ(v, RVMakeUnicodeValues(c.character, c.mask))
            << "key " << std::hex << c.key << ": got " << v.character << "/" << v.modifiers;
    }
}

TEST(UnicodeService, MenuItemShortcutsMatchTheSameKeysTyped)
{
    struct Case { QString shortcut; uint16_t character; uint64_t mask; };
    // Letters come out in lower case with kShift only where the shortcut names Shift, and
    // Ctrl+Left carries the function flag just as the typed arrow does. An item with no shortcut
    // gives a pair of zeros.
    const Case cases[] = {
        {"Ctrl+Z", 'z', kCommand},
        {"Ctrl+Shift+Z", 'z', kCommand | kShift},
        {"Ctrl+]", ']', kCommand},
        {"I", 'i', 0},
        {"Ctrl+Left", 28, kCommand | kFunction},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        QAction item;
        item.setShortcut(QKeySequence(c.shortcut));
        EXPECT_EQ(RVUnicodeService::sharedInstance().unicodeValuesForMenuItem(item), RVMakeUnicodeValues(c.character, c.mask))
            << c.shortcut.toStdString();
    }
}

} // namespace
