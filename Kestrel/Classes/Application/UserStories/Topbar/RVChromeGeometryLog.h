#pragma once
// Debug lines giving where a control of the window chrome sits on the screen ("control <name> at
// x,y", its centre in global coordinates), so a session driven from outside can point at it.
class QMenu;
class QMenuBar;
class QString;
class QWidget;
class RVSuperMenu;

namespace RVChromeGeometryLog {

void logControl(const QString& name, const QWidget* widget);
// Each row of a shown pop-up menu, named by its title.
void logMenuRows(const RVSuperMenu& menu);
// The menu bar's titles ("control menu title <title> at x,y"), and what an open menu holds
// ("menu <title> holds a|b|c", the shown items).
void logMenuBar(const QMenuBar& bar);
void logMenu(const QMenu& menu);

} // namespace RVChromeGeometryLog
