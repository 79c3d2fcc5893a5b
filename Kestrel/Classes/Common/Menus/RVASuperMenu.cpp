/*
 * Places live widgets over the rows of a super menu and picks the popover the menu opens in.
 * popoverControllerForSender embeds the widgets first, because that may widen the content, and
 * then hands the content to the host-style popover or to the base class. The item classes supply
 * what the embedding reads: a widget item holds its action, and the application item style gives
 * the font and the text colour.
 */
#include "Common/Menus/RVASuperMenu.h"

#include "Common/Menus/RVMenuStyles.h"

#include "RVServices/RVSApplication.h"
#include "RVServices/Views/RVNSPopoverAdapter.h"
#include "RVServices/Views/RVSuperMenuView.h"

#include <QWidgetAction>

std::unique_ptr<RVSuperPopoverController> RVASuperMenu::popoverControllerForSender(QWidget* sender,
                                                                                  std::optional<QPointF> eventPosition,
                                                                                  QWidget* content)
{
    embedItemWidgets(content);
    // Inside the photo library menus open in the host-style popover.
    if (RVSApplication::launchMode() == RVLaunchModePhotosExtension)
        return RVNSPopoverAdapter::popoverWithContentViewController(content, sender ? sender->window() : nullptr);
    auto popover = RVSuperMenu::popoverControllerForSender(sender, eventPosition, content);
    popover->layout().alignWithFromViewEdge = true;
    return popover;
}

// Content that is not an RVSuperMenuView is left as it is. The work takes two passes: the first
// creates the widgets and finds the widest, the second places them, since the row rectangles are
// wanted at the final width. Rows 200 wide with widgets hinting 228 and 180 become 228 wide.
void RVASuperMenu::embedItemWidgets(QWidget* content)
{
    auto* rows = qobject_cast<RVSuperMenuView*>(content);
    if (!rows)
        return;
    QList<std::pair<RVSuperMenuItem*, QWidget*>> placed;
    int width = rows->width();
    for (RVSuperMenuItem* item : itemArray()) {
        auto* widgetItem = qobject_cast<RVASuperMenuWidgetItem*>(item);
        if (!widgetItem || !widgetItem->widgetAction() || widgetItem->isHidden())
            continue;
        QWidget* widget = widgetItem->widgetAction()->requestWidget(rows);
        if (!widget)
            continue;
        const RVSuperMenuItemSettings& look = item->settings();
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, look.offStateColor.isValid() ? look.offStateColor : QColor(Qt::white));
        widget->setPalette(palette);
        widget->setFont(look.font);
        width = qMax(width, widget->sizeHint().width());
        placed << std::make_pair(item, widget);
    }
    rows->resize(width, rows->height());
    for (const auto& [item, widget] : placed) {
        widget->setGeometry(rows->rectForItem(item));
        widget->show();
    }
}

RVASuperMenuWidgetItem::RVASuperMenuWidgetItem(QWidgetAction* widgetAction) : m_widgetAction(widgetAction)
{
    // As a child of the item the action is deleted with it, and the action in turn deletes the
    // widgets it created.
    if (m_widgetAction)
        m_widgetAction->setParent(this);
    // The widget takes the clicks; the row itself is never chosen nor highlighted.
    setEnabled(false);
}

RVAppStyleMenuItem::RVAppStyleMenuItem(const QString& title, Action action, const QIcon& image)
    : RVExtendedSuperMenuItem(title, std::move(action))
{
    setImage(image);
    setSettings(RVSuperMenuItemSettingsApplicationStyle::applicationStyle());
}

RVAppStyleMenuItem* RVAppStyleMenuItem::separatorItem()
{
    auto* item = new RVAppStyleMenuItem;
    item->markAsSeparator();
    return item;
}

RVASuperPopoverController::RVASuperPopoverController(RVSViewController* contentViewController, QWidget* ownerWindow)
    : RVSuperPopoverController(contentViewController ? contentViewController->view() : nullptr, ownerWindow)
    , m_contentController(contentViewController)
{
    // The QObject parent deletes the controller with the popover; if the controller goes sooner,
    // the QPointer turns null.
    if (contentViewController)
        contentViewController->setParent(this);
}
