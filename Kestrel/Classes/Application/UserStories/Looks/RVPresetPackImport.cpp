/*
 * Brings one look pack file into the look store and tells the outcome in a modal alert.
 * importPresetPackWithOpenPanel finds the path and hands it to processPresetPackWithURL, which
 * also takes a URL directly. That function runs the extraction as a background job, posts the
 * notification on success, and fills the alert from messageText and informativeText.
 */
#include "RVPresetPackImport.h"

#include "Common/Progress/RVBackgroundWork.h"

#include "RVCore/RVFileNameValidator.h"
#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVNotificationCenter.h"
#include "RVFoundation/RVUserDefaults.h"
#include "RVServices/RVSBundleAdditions.h"
#include "RVServices/RVSLocalization.h"
#include "RVCore/RVPresetConstants.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace RVPresetPackImport {

namespace {
QString loc(const QString& key) { return RVSLocalization::localizedStringForKey(key); }
QString productWord() { return loc(QStringLiteral("Corvane")); }
} // namespace

QString messageText(const QUrl& url, bool added)
{
    if (!added)
        return loc(QStringLiteral("Oops. Something went wrong."));
    // completeBaseName cuts only the last suffix: "Film.v2.ext" is shown as "Film.v2".
    return loc(QStringLiteral("'%@' has been successfully added.")).replace(QStringLiteral("%@"), QFileInfo(url.toLocalFile()).completeBaseName());
}

QString informativeText(bool added)
{
    QString text = added ? loc(QStringLiteral("You can access these %@ looks from the %@ looks panel."))
                         : loc(QStringLiteral("The %@ look pack wasn't added to your collection")) + QStringLiteral("\n\n")
                               + loc(QStringLiteral("Check if you have the right %@ look pack, try again or contact "))
                               + QStringLiteral("support@corvane.example.");
    // Both texts have two places in their keys, and each pass fills the first one left. A
    // translation with fewer places makes the later pass do nothing.
    for (int i = 0; i < 2; ++i) {
        const int at = text.indexOf(QStringLiteral("%@"));
        if (at >= 0)
            text.replace(at, 2, productWord());
    }
    return text;
}

bool processPresetPackWithURL(const QUrl& url, QWidget* window)
{
    // A pack can be large: unpacked in the background while the window stays alive.
    const QString title = loc(QStringLiteral("Adding “%@”…")).replace(QStringLiteral("%@"), QFileInfo(url.toLocalFile()).completeBaseName());
    // run hands back the job's own result, so the code below goes on with the final outcome.
    // Cancelling and progress reach the extraction through the job's members.
    const bool added = RVBackgroundWork::run(title, [&url](RVBackgroundJob& job) {
        RVZipExtraction extraction;
        extraction.cancelled = &job.cancelled;
        extraction.progress = job.progress;
        return RVPresetService::addPresetPackWithContentOfURL(url, &extraction);
    });
    RV_LOG_INFO(QStringLiteral("look pack %1 %2").arg(url.toLocalFile(), added ? QStringLiteral("added") : QStringLiteral("refused")));
    // Posted before box.exec, which blocks until the alert is closed, so observers don't wait for
    // the user. The identifier is "pack." plus the validated base name, and the looks panel
    // searches its groups for it.
    if (added)
        RVNotificationCenter::defaultCenter().post(
            kRVPresetPackDidAddNotification, nullptr,
            {{QStringLiteral("groupIdentifier"),
              QStringLiteral("pack.") + RVFileNameValidator::validatedName(QFileInfo(url.toLocalFile()).completeBaseName())}});
    QMessageBox box(QMessageBox::Warning, QString(), messageText(url, added), QMessageBox::NoButton, window);
    box.setObjectName(QStringLiteral("RVPresetPackAlert"));
    box.setInformativeText(informativeText(added));
    box.setStyleSheet(QStringLiteral("QMessageBox { background: #2b2b2b; } QLabel { color: #e0e0e0; }"));
    box.addButton(loc(QStringLiteral("OK")), QMessageBox::AcceptRole);
    RV_LOG_INFO(QStringLiteral("look pack alert: \"%1\" %2").arg(box.text(), box.informativeText()));
    box.exec();
    return added;
}

void importPresetPackWithOpenPanel(QWidget* window, const OpenPanel& choose)
{
    RVUserDefaults& defaults = RVUserDefaults::standard();
    // The look pack folder is lent to the shared key for the length of this block; the key list at
    // the end names the one to be put back.
    performBlock(defaults, [&] {
        defaults.setValue(RVSystemDefaultKeyFroRecentlyOpenedDirectory, defaults.value(kRecentDirectoryKey));
        const QString folder = defaults.stringForKey(RVSystemDefaultKeyFroRecentlyOpenedDirectory);
        const QString extension = RVPresetConstants::presetPackFileExtension();
        QString path;
        if (choose) {
            path = choose(window, folder);
        } else {
            QFileDialog panel(window, loc(QStringLiteral("Import Look Pack...")), folder,
                              loc(QStringLiteral("Look packs")) + QStringLiteral(" (*.%1)").arg(extension));
            panel.setFileMode(QFileDialog::ExistingFile);
            panel.setAcceptMode(QFileDialog::AcceptOpen);
            panel.setOption(QFileDialog::DontUseNativeDialog, true);
            if (panel.exec() == QDialog::Accepted && !panel.selectedFiles().isEmpty())
                path = panel.selectedFiles().first();
        }
        if (!path.isEmpty()) {
            // Stored before the import, so the folder is remembered even when the pack is refused.
            defaults.setValue(RVSystemDefaultKeyFroRecentlyOpenedDirectory, QFileInfo(path).absolutePath());
            processPresetPackWithURL(QUrl::fromLocalFile(path), window);
        }
        // Runs after a cancelled panel too, and then writes back the folder read at the start. It
        // has to stay inside the block, since afterwards the shared key holds the system's folder
        // again.
        defaults.setValue(kRecentDirectoryKey, defaults.value(RVSystemDefaultKeyFroRecentlyOpenedDirectory));
    }, {RVSystemDefaultKeyFroRecentlyOpenedDirectory});
    defaults.synchronize();
}

} // namespace RVPresetPackImport
