/*
 * Writes debug lines that give the global centre of widgets, menu bar titles and menu entries,
 * plus the contents of an open menu. Hidden widgets and actions are skipped, and rows of a custom
 * menu are left to that menu's own logRows. Positions are read at the moment of the call, so a
 * menu has to be on screen first.
 */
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
    menu.logRows();
}

void logMenuBar(const QMenuBar& bar)
{
    for (QAction* item : bar.actions()) {
        if (!item->isVisible())
            continue;
        // actionGeometry is relative to the bar, so the centre still has to be mapped to the
        // screen.
        const QPoint centre = bar.mapToGlobal(bar.actionGeometry(item).center());
        RV_LOG_DEBUG(QStringLiteral("control menu title %1 at %2,%3").arg(item->text()).arg(centre.x()).arg(centre.y()));
    }
}

void logMenu(const QMenu& menu)
{
    // As the user reads them: "&&" shows one ampersand, a lone "&" marks a shortcut letter.
    const auto shown = [](QString text) {
        // The doubled ampersand is parked as \x01 while single ones are removed, then restored as
        // one: "Clone && &Stamp" becomes "Clone \x01 &Stamp", then "Clone \x01 Stamp", then "Clone
        // & Stamp".
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        return text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    };
    QStringList titles;
    QStringList disabled;
    for (QAction* item : menu.actions())
        if (!item->isSeparator() && item->isVisible()) {
            titles << shown(item->text());
            if (!item->isEnabled())
                disabled << shown(item->text());
        }
    RV_LOG_DEBUG(QStringLiteral("menu %1 holds %2").arg(shown(menu.title()), titles.join(QLatin1Char('|'))));
    RV_LOG_DEBUG(QStringLiteral("menu %1 disables %2").arg(shown(menu.title()), disabled.join(QLatin1Char('|'))));
    for (QAction* item : menu.actions())
        if (!item->isSeparator() && item->isVisible()) {
            const QPoint centre = menu.mapToGlobal(menu.actionGeometry(item).center());
            RV_LOG_DEBUG(QStringLiteral("control menu item %1 at %2,%3").arg(shown(item->text())).arg(centre.x()).arg(centre.y()));
        }
}

} // namespace RVChromeGeometryLog
