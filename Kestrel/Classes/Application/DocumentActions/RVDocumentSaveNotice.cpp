/*
 * Words the notice, shows it in a modal message box and turns the pressed button into a yes or no
 * for the save. A flag in the user defaults decides whether to ask: once it is set, the answer is
 * true with no dialog. The caller may pass its own way of asking, which replaces the message box.
 */
#include "RVDocumentSaveNotice.h"

#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString tr(const char* text)
{
    return RVSLocalization::localizedStringForKey(QString::fromUtf8(text));
}

bool askWithAlert(const QString& message, const QString& informative, const QString& continueTitle,
                  const QString& cancelTitle)
{
    QMessageBox alert(QApplication::activeWindow());
    alert.setText(message);
    alert.setInformativeText(informative);
    QPushButton* go = alert.addButton(continueTitle, QMessageBox::AcceptRole);
    alert.addButton(cancelTitle, QMessageBox::RejectRole);
    alert.setDefaultButton(go);
    alert.exec();
    // Closing the box without pressing the continue button counts as a cancel.
    return alert.clickedButton() == go;
}

QString applicationName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Corvane Varion") : name;
}

} // namespace

QString RVDocumentSaveNotice::informativeText(const QString& packageExtension)
{
    // The application name is filled in before the lookup, so the lookup key is the text with just
    // %@ left open; the extension goes in afterwards.
    const QString format = RVSLocalization::localizedStringForKey(
        QStringLiteral("\"Save As...\" will save your image as .%@ (%1 native format). This will save the progress, "
                       "all layers separately and will let you continue editing the same image.\n\nIf you are "
                       "finished with editing and want to keep the file as it is, go to \"Export\" and save image "
                       "in traditional format (.png, .tiff, .jpeg, etc).")
            .arg(applicationName()));
    QString text = format;
    return text.replace(QStringLiteral("%@"), packageExtension);
}

bool RVDocumentSaveNotice::showAlertBeforeSaving(const QString& packageExtension, const Ask& ask)
{
    auto& defaults = RVUserDefaults::standard();
    if (defaults.boolForKey(kSaveWarningWasShowKey))
        return true;
    defaults.setValue(kSaveWarningWasShowKey, true);
    defaults.synchronize();
    // The conditional makes a temporary, which this reference keeps alive until the function
    // returns.
    const Ask& asker = ask ? ask : Ask(askWithAlert);
    return asker(tr("Important notice!"), informativeText(packageExtension), tr("Continue"), tr("Cancel"));
}
