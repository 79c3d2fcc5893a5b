/*
 * Logs a tool's failure and shows it in an alert that does not block the caller.
 */
#include "RVToolFailureAlert.h"

#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QMessageBox>

void RVToolFailureAlert::show(QWidget* window, const QString& message, const QString& cause)
{
    RV_LOG_WARNING(QStringLiteral("%1 %2").arg(message, cause));
    auto* alert = new QMessageBox(window);
    // Nothing keeps the pointer after this function returns, so the alert frees itself on closing.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("toolFailureAlert"));
    alert->setIcon(QMessageBox::Warning);
    alert->setText(message);
    // Without a cause the user reads a general hint instead, while the log line above keeps the
    // cause empty.
    alert->setInformativeText(cause.isEmpty() ? RVSLocalization::localizedStringForKey(QStringLiteral("Please try again.")) : cause);
    alert->addButton(RVSLocalization::localizedStringForKey(QStringLiteral("OK")), QMessageBox::AcceptRole);
    alert->open();
}
