/*
 * Fills the table of callbacks through which the document controller reaches windows, dialogs, the
 * look import and the recent list. The adapter installs its own callbacks first, then the ones
 * here are assigned on top. None of them captures anything; dialogs and alerts take the active
 * window as parent at the moment they are called.
 */
#include "RVStandardDocumentOpening.h"

#include "Application/DocumentActions/RVDocumentOpeningAdapter.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/DocumentActions/RVPackageFileDialog.h"
#include "Application/DocumentActions/RVRecentDocuments.h"
#include "Application/UserStories/Looks/RVPresetPackImport.h"
#include "Application/Window/Window/RVWindow.h"

#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVServices/RVSApplication.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>


RVDocumentOpeningFactory RVStandardDocumentOpeningFactory()
{
    RVDocumentOpeningFactory f;
    RVDocumentOpeningAdapter::install(f);
    // A document opened as a tab joins the tab group of the window it was asked from.
    f.addTabbedWindow = [](RVOpenedDocumentProtocol& host, RVOpenedDocumentProtocol& tab) {
        // Takes the first window of a document. Null comes back when the adapter knows no product
        // document, when there is no window yet, or when the widget is not an RVWindow; the tab is
        // then not joined.
        const auto windowOf = [](RVOpenedDocumentProtocol& opened) -> RVWindow* {
            RVDocument* document = RVDocumentOpeningAdapter::documentOf(opened);
            const QList<QWidget*> windows = document ? document->windowControllers() : QList<QWidget*>();
            return windows.isEmpty() ? nullptr : qobject_cast<RVWindow*>(windows.first());
        };
        RVWindow* hostWindow = windowOf(host);
        RVWindow* tabWindow = windowOf(tab);
        if (hostWindow && tabWindow)
            hostWindow->addTabbedWindow(tabWindow);
    };
    f.runOpenPanel = [](const QStringList& extensions, const QUrl& startFolder) {
        QStringList patterns;
        // Patterns are joined with spaces into one filter, so "jpg" and "png" become "*.jpg
        // *.png".
        for (const QString& extension : extensions)
            patterns << QStringLiteral("*.") + extension;
        RVPackageFileDialog dialog(QApplication::activeWindow(), QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
        // On a first run no folder is stored, the URL is invalid and the dialog keeps its own
        // starting directory.
        if (startFolder.isValid())
            dialog.setDirectoryUrl(startFolder);
        return dialog.exec() == QDialog::Accepted ? dialog.chosenUrls() : QList<QUrl>();
    };
    // The user hears what was added, or why not, as from the looks panel's own import.
    f.processPresetPack = [](const QUrl& url) { RVPresetPackImport::processPresetPackWithURL(url, QApplication::activeWindow()); };
    f.importPreset = [](const QString& path) {
        // An unreadable or empty property list stops before the preset service is called. Both
        // failures end in the same log line and no alert, so the other looks of a drop still get
        // imported.
        const QVariantMap look = RVPropertyList::readDictionary(path);
        if (look.isEmpty() || RVPresetService::createPresetWithDic(look).isEmpty())
            RV_LOG_ERROR(QStringLiteral("!importPresetWithPath(%1)").arg(path));
    };
    // A host's temporary file is no document of the user's.
    f.noteRecentDocument = [](const QUrl& url) {
        if (RVSApplication::launchMode() != RVLaunchModePlugin)
            RVRecentDocuments::noteNewRecentDocumentURL(url);
    };
    f.showCouldNotOpen = [](const QUrl& url, const RVDocumentPackageResult& failure) {
        QMessageBox alert(QApplication::activeWindow());
        alert.setIcon(QMessageBox::Warning);
        alert.setText(RVSLocalization::localizedStringForKey(QStringLiteral("The document \"%1\" could not be opened."))
                          .arg(QFileInfo(url.toLocalFile()).fileName()));
        // The informative text explains more when there is one; the plain message stands in when
        // it is empty.
        alert.setInformativeText(failure.informativeText.isEmpty() ? failure.messageText : failure.informativeText);
        alert.setObjectName(QStringLiteral("RVCouldNotOpenAlert"));
        RV_LOG_INFO(QStringLiteral("could not open alert: \"%1\" %2").arg(alert.text(), alert.informativeText()));
        alert.exec();
    };
    return f;
}
