/*
 * Runs a row's action, links its submenu to the menu above, and turns the stored key and modifier
 * mask into display text.
 */
#include "RVServices/Views/RVSuperMenuItem.h"

#include "RVServices/Views/RVSuperMenu.h"
#include "RVServices/RVUnicodeService.h"

#include <QKeySequence>

RVSuperMenuItem::RVSuperMenuItem(const QString& title, Action action, QObject* parent)
    : QObject(parent), m_title(title), m_action(std::move(action))
{
}

RVSuperMenuItem::~RVSuperMenuItem() = default;

RVSuperMenuItem* RVSuperMenuItem::separatorItem()
{
    auto* item = new RVSuperMenuItem;
    item->markAsSeparator();
    return item;
}

void RVSuperMenuItem::setSubmenu(std::unique_ptr<RVSuperMenu> submenu)
{
    // Replacing a submenu destroys the old one. The link back is the parent menu at this moment,
    // so it is null while the item has none.
    m_submenu = std::move(submenu);
    if (m_submenu)
        m_submenu->m_supermenu = m_parentMenu;
}

bool RVSuperMenuItem::perform()
{
    if (!m_enabled || m_separator || !m_action)
        return false;
    m_action(this);
    return true;
}

QString RVSuperMenuItem::keyHint() const
{
    if (m_valueTitle.isEmpty())
        return {};
    // Command is the Ctrl key here, Option the Alt key.
    Qt::KeyboardModifiers modifiers;
    if (m_modifierFlags & RVModifierCommand)
        modifiers |= Qt::ControlModifier;
    if (m_modifierFlags & RVModifierShift)
        modifiers |= Qt::ShiftModifier;
    if (m_modifierFlags & RVModifierOption)
        modifiers |= Qt::AltModifier;
    if (m_modifierFlags & RVModifierControl)
        modifiers |= Qt::MetaModifier;
    // Only the first key counts, and its modifiers come from the mask: "t" with Command and Shift
    // gives Ctrl+Shift+T on Windows or Linux. Text that parses to no key is returned without
    // modifiers.
    const QKeySequence key(m_valueTitle);
    if (key.isEmpty())
        return m_valueTitle;
    return QKeySequence(QKeyCombination(modifiers, key[0].key())).toString(QKeySequence::NativeText);
}
