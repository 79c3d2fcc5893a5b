#pragma once
// The sheet's dark look, in one place: its colours, its style sheet and its alerts.
#include <QColor>
#include <QString>

class QWidget;

namespace RV500pxStyle {

QColor backgroundColor();            // 18/255 grey
QString styleSheet();
// A window-modal alert on `parent` in the sheet's colours; it deletes itself when closed.
void showAlert(QWidget* parent, const QString& message, const QString& informative = {});

} // namespace RV500pxStyle
