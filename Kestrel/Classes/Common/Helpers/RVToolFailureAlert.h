#pragma once
// The alert a tool shows when the engine could not do its work: what failed, and why when the
// engine said so. Window-modal over `window`, closed with OK; also logged.
#include <QString>

class QWidget;

namespace RVToolFailureAlert {
void show(QWidget* window, const QString& message, const QString& cause);
} // namespace RVToolFailureAlert
