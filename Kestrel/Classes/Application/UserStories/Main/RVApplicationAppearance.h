#pragma once
// The application's dark appearance, for every window it opens: menus, alerts, sheets and the
// file dialogs follow it as the document windows do.
class QApplication;

namespace RVApplicationAppearance {

void apply(QApplication& application);

} // namespace RVApplicationAppearance
