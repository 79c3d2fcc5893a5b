#pragma once
// Debug lines giving where a control of the window chrome sits on the screen ("control <name> at
// x,y", its centre in global coordinates), so a session driven from outside can point at it.
class QString;
class QWidget;
class RVSuperMenu;

namespace RVChromeGeometryLog {

void logControl(const QString& name, const QWidget* widget);
// Each row of a shown pop-up menu, named by its title.
void logMenuRows(const RVSuperMenu& menu);

} // namespace RVChromeGeometryLog
