#include "RVChromeGeometryLog.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/Views/RVSuperMenu.h"
#include "RVServices/Views/RVSuperMenuItem.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"

#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace RVChromeGeometryLog {

void logControl(const QString& name, const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return;
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    RV_LOG_DEBUG(QStringLiteral("control %1 at %2,%3").arg(name).arg(centre.x()).arg(centre.y()));
}

void logMenuRows(const RVSuperMenu& menu)
{
    const RVSuperPopoverController* popover = menu.popoverController();
    QWidget* content = popover ? popover->content() : nullptr;
    if (!content)
        return;
    auto* view = qobject_cast<RVSuperMenuView*>(content);
    if (!view)
        view = content->findChild<RVSuperMenuView*>();
    if (!view)
        return;
    for (const RVSuperMenuItem* item : menu.itemArray()) {
        if (item->isSeparatorItem() || item->isHidden())
            continue;
        const QPoint centre = view->mapToGlobal(view->rectForItem(item).center());
        RV_LOG_DEBUG(QStringLiteral("control menu row %1 at %2,%3").arg(item->title()).arg(centre.x()).arg(centre.y()));
    }
}

void logMenuBar(const QMenuBar& bar)
{
    for (QAction* item : bar.actions()) {
        if (!item->isVisible())
            continue;
        const QPoint centre = bar.mapToGlobal(bar.actionGeometry(item).center());
        RV_LOG_DEBUG(QStringLiteral("control menu title %1 at %2,%3").arg(item->text()).arg(centre.x()).arg(centre.y()));
    }
}

void logMenu(const QMenu& menu)
{
    QStringList shown;
    for (QAction* item : menu.actions())
        if (!item->isSeparator() && item->isVisible())
            shown << item->text();
    RV_LOG_DEBUG(QStringLiteral("menu %1 holds %2").arg(menu.title(), shown.join(QLatin1Char('|'))));
    for (QAction* item : menu.actions())
        if (!item->isSeparator() && item->isVisible()) {
            const QPoint centre = menu.mapToGlobal(menu.actionGeometry(item).center());
            RV_LOG_DEBUG(QStringLiteral("control menu item %1 at %2,%3").arg(item->text()).arg(centre.x()).arg(centre.y()));
        }
}

} // namespace RVChromeGeometryLog
