/*
 * Keeps one checked action of the attached menu in step with the button's title and tag, and
 * caches a size that fits the largest item. A press opens the menu, whose triggered signal leads
 * through onPopUpMenuItem() to setSelectedItem() and then to the action signal; selecting from
 * code emits nothing.
 */
#include "Common/Controls/RVPopUpButton.h"

#include <QMenu>
#include <QMouseEvent>

RVPopUpButton::RVPopUpButton(QWidget* parent) : RVButton(parent) {}

qint64 RVPopUpButton::tagOf(const QAction* item)
{
    return item ? item->data().toLongLong() : 0;
}

void RVPopUpButton::setPopUpMenu(QMenu* menu)
{
    if (menu == m_menu)
        return;
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    if (menu) {
        connect(menu, &QMenu::triggered, this, [this](QAction* item) { onPopUpMenuItem(item); });
        connect(menu, &QMenu::aboutToHide, this, [this] { setPushed(false); });
        if (!m_selected && !menu->actions().isEmpty())
            setSelectedItem(menu->actions().first());
    }
    updateSize();
}

void RVPopUpButton::setSelectedItem(QAction* item)
{
    if (item == m_selected)
        return;
    if (m_selected) {
        m_selected->setCheckable(true);
        m_selected->setChecked(false);
    }
    m_selected = item;
    if (!item)
        return;
    // setChecked() has no effect on an action that is not checkable, so this comes first.
    item->setCheckable(true);
    item->setChecked(true);
    m_selectedTag = tagOf(item);
    setText(item->text());
}

void RVPopUpButton::selectItemWithTag(qint64 tag)
{
    if (!m_menu)
        return;
    for (QAction* item : m_menu->actions()) {
        if (!item->isSeparator() && tagOf(item) == tag) {
            setSelectedItem(item);
            return;
        }
    }
}

void RVPopUpButton::onPopUpMenuItem(QObject* sender)
{
    auto* item = qobject_cast<QAction*>(sender);
    // QMenu also emits triggered for items of its submenus; those are not in actions() and are
    // dropped here.
    if (!item || !m_menu || !m_menu->actions().contains(item))
        return;
    setSelectedItem(item);
    emit action(this);
}

void RVPopUpButton::setAdditionalSize(const QSizeF& size)
{
    m_additionalSize = size;
    updateSize();
}

// Has to be run again after the menu's items change, as setPopUpMenu() returns early for the same
// menu.
void RVPopUpButton::updateSize()
{
    QSizeF largest;
    const QString shown = text();
    if (m_menu) {
        for (QAction* item : m_menu->actions()) {
            if (item->isSeparator())
                continue;
            // The titles are put on the button in turn and measured with RVButton's hint, because
            // this class's sizeHint() only returns the cached m_size. Items of 60x20 and 80x20
            // with the default extra of 10x0 give 90x20.
            setText(item->text());
            const QSize s = RVButton::sizeHint();
            largest = largest.expandedTo(QSizeF(s));
        }
    }
    setText(shown);
    m_size = QSizeF(largest.width() + m_additionalSize.width(), largest.height() + m_additionalSize.height());
    updateGeometry();
}

QSize RVPopUpButton::sizeHint() const
{
    return m_size.toSize();
}

void RVPopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (!buttonEnabled() || !rect().contains(event->position().toPoint()) || !m_menu)
        return;
    setPushed(true);
    // The selected item opens at the button's top-left corner.
    m_menu->popup(mapToGlobal(rect().topLeft()), m_selected);
}
