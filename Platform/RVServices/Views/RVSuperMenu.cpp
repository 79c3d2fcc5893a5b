/*
 * Owns a list of menu items and shows them in a popover. show() builds a content view, wraps it in
 * a popover controller, applies the settings and presents it; choose() closes the chain of open
 * menus before it performs the item. Items point back to their menu and submenus to the menu
 * above, which is how choose() finds the top. The popover may outlast its closing and is replaced
 * on the next show().
 */
#include "RVServices/Views/RVSuperMenu.h"

#include "RVServices/Views/RVSuperMenuItem.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include "RVClasses/RVBaseInjectorService.h"
#include "RVFoundation/RVLog.h"

#include <QTimer>

RVSuperMenu::RVSuperMenu(QObject* parent) : QObject(parent) {}

RVSuperMenu::~RVSuperMenu()
{
    // The callback is dropped first so that tearing down the popover cannot call it, and the
    // popover goes before the items its rows display.
    m_closeCallback = nullptr;
    m_popover.reset();
    qDeleteAll(m_items);
}

void RVSuperMenu::addItem(RVSuperMenuItem* item)
{
    insertItem(item, int(m_items.size()));
}

void RVSuperMenu::insertItem(RVSuperMenuItem* item, int index)
{
    if (!item || m_items.contains(item))
        return;
    // An item has one owner: inserting it here takes it out of its former menu's list, or both
    // menus would delete it.
    if (item->m_parentMenu)
        item->m_parentMenu->m_items.removeOne(item);
    item->m_parentMenu = this;
    // choose() climbs this link. It is set here for a submenu the item already has at insertion.
    if (item->submenu())
        item->submenu()->m_supermenu = this;
    // An index out of range is pulled in: -1 inserts at the front, 99 at the end.
    m_items.insert(qBound(0, index, int(m_items.size())), item);
}

void RVSuperMenu::removeItem(RVSuperMenuItem* item)
{
    // An item that is not in this menu is left alone, not deleted.
    if (m_items.removeOne(item))
        delete item;
}

void RVSuperMenu::removeAllItems()
{
    qDeleteAll(m_items);
    m_items.clear();
}

int RVSuperMenu::indexOfItem(const RVSuperMenuItem* item) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i] == item)
            return i;
    return -1;
}

RVSuperMenuItem* RVSuperMenu::itemAtIndex(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

RVSuperMenuItem* RVSuperMenu::itemWithTag(std::int64_t tag) const
{
    // With duplicate tags the first item in menu order wins.
    for (RVSuperMenuItem* item : m_items)
        if (item->tag() == tag)
            return item;
    return nullptr;
}

void RVSuperMenu::setSettings(const RVSuperMenuSettings& settings)
{
    m_settings = settings;
    // Reaches the items present now; insertItem() does not apply these settings to later ones.
    for (RVSuperMenuItem* item : m_items)
        item->setSettings(settings.itemSettings);
}

bool RVSuperMenu::isOpen() const
{
    return m_popover && m_popover->isShown();
}

std::unique_ptr<RVSuperPopoverController> RVSuperMenu::popoverControllerForSender(QWidget* sender,
                                                                                 std::optional<QPointF>,
                                                                                 QWidget* content)
{
    return std::make_unique<RVSuperPopoverController>(content, sender ? sender->window() : nullptr);
}

QWidget* RVSuperMenu::makeContentView()
{
    std::unique_ptr<RVSuperMenuContentDisplaying> display
        = RVBaseInjectorService::makeInstanceByProtocol<RVSuperMenuContentDisplaying>();
    if (!display)
        display = std::make_unique<RVSuperMenuView>();
    display->setSuperMenu(this);
    display->setBackgroundColor(m_settings.color);
    QWidget* content = display->contentView();
    // The display is still held by the smart pointer here, so this early return frees it.
    if (!content)
        return nullptr;
    content->resize(content->sizeHint());
    // The display is its view; the popover takes it from here.
    display.release();
    return content;
}

void RVSuperMenu::show(QWidget* sender, std::optional<QPointF> eventPosition)
{
    if (!sender || isOpen())
        return;
    // An earlier popover may be the one whose row handler is running now: let it go later.
    if (m_popover)
        m_popover.release()->deleteLater();
    QWidget* content = makeContentView();
    m_popover = popoverControllerForSender(sender, eventPosition, content);
    // Without a controller nothing is presented, and isOpen() stays false.
    if (!m_popover)
        return;
    m_popover->applyMenuSettings(m_settings);
    m_popover->setCloseCallback([this] {
        if (m_closeCallback)
            m_closeCallback();
    });
    m_popover->presentPopover(QRectF(sender->rect()), sender, eventPosition, m_settings.arrowDirection, true);
}

RVSuperMenuView* RVSuperMenu::shownView() const
{
    // The content may be the menu view itself or a widget that holds one; with neither, the result
    // is null and the logging methods return at once.
    QWidget* content = m_popover ? m_popover->content() : nullptr;
    auto* view = qobject_cast<RVSuperMenuView*>(content);
    if (!view && content)
        view = content->findChild<RVSuperMenuView*>();
    return view;
}

void RVSuperMenu::logRows() const
{
    RVSuperMenuView* view = shownView();
    if (!view)
        return;
    for (const RVSuperMenuItem* item : m_items) {
        if (item->isSeparatorItem() || item->isHidden())
            continue;
        const QPoint centre = view->mapToGlobal(view->rectForItem(item).center());
        RV_LOG_DEBUG(QStringLiteral("control menu row %1 at %2,%3").arg(item->title()).arg(centre.x()).arg(centre.y()));
        if (const QString hint = item->keyHint(); !hint.isEmpty())
            RV_LOG_DEBUG(QStringLiteral("menu row %1 shows the key %2").arg(item->title(), hint));
    }
}

// Logs the titled rows as one line once every one has a box in a visible view. If one does not,
// the rows gathered so far are dropped and the whole pass is repeated 50 ms later; with 3 tries it
// runs at most four times and then gives up silently. The timer is bound to this menu, so
// destroying the menu cancels the retry.
void RVSuperMenu::logRowBoxes(const QString& prefix, int tries)
{
    RVSuperMenuView* view = shownView();
    if (!view)
        return;
    QStringList rows;
    for (const RVSuperMenuItem* item : m_items) {
        if (item->title().isEmpty())
            continue;
        const QRect box = view->rectForItem(item);
        if (box.isEmpty() || !view->isVisible()) {
            if (tries > 0)
                QTimer::singleShot(50, this, [this, prefix, tries] { logRowBoxes(prefix, tries - 1); });
            return;
        }
        const QPoint at = view->mapToGlobal(box.topLeft());
        rows << QStringLiteral("%1%2 [%3,%4 %5x%6]")
                    .arg(item->title(), item->isEnabled() ? QString() : QStringLiteral(" (disabled)"))
                    .arg(at.x()).arg(at.y()).arg(box.width()).arg(box.height());
    }
    RV_LOG_DEBUG(prefix + rows.join(QStringLiteral("; ")));
}

void RVSuperMenu::close()
{
    // Submenus close before their parent, and the recursion takes the deepest first.
    for (RVSuperMenuItem* item : m_items)
        if (item->submenu())
            item->submenu()->close();
    if (m_popover)
        m_popover->closePopover(nullptr);
}

void RVSuperMenu::choose(RVSuperMenuItem* item)
{
    if (!item || !item->isEnabled() || item->isSeparatorItem())
        return;
    // Close the whole chain first: the action may open another menu or drop this one.
    RVSuperMenu* root = this;
    // The climb stops below a parent that is not open. With a menu, its submenu and a third level
    // all open, a choice in the third closes from the first, and close() works down through the
    // others.
    while (root->m_supermenu && root->m_supermenu->isOpen())
        root = root->m_supermenu;
    root->close();
    item->perform();
}
