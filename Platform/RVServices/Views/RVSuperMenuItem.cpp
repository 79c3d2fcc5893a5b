#include "RVServices/Views/RVSuperMenuItem.h"

#include "RVServices/Views/RVSuperMenu.h"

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
