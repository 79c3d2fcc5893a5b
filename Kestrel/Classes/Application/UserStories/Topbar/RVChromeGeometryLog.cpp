#include "RVChromeGeometryLog.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/Views/RVSuperMenu.h"
#include "RVServices/Views/RVSuperMenuItem.h"
#include "RVServices/Views/RVSuperMenuView.h"
#include "RVServices/Views/RVSuperPopoverController.h"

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

} // namespace RVChromeGeometryLog
