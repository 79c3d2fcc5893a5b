#include "RVStandardDocumentOpening.h"

#include "Application/Document/Actions/RVDocumentOpeningAdapter.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/Looks/RVPresetPackImport.h"
#include "Application/Window/Window/RVWindow.h"

#include "RVCore/RVPresetService.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVPropertyList.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <algorithm>

namespace {

// A saved document is a folder package: choosing one opens it instead of entering it.
class RVPackageOpenPanel : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QList<QUrl> chosenPackages;

    static bool isPackage(const QString& path)
    {
        const QFileInfo info(path);
        return info.isDir() && info.suffix().compare(QStringLiteral("crvn"), Qt::CaseInsensitive) == 0;
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty() && std::all_of(chosen.cbegin(), chosen.cend(), isPackage)) {
            for (const QString& path : chosen)
                chosenPackages << QUrl::fromLocalFile(path);
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

RVDocumentOpeningFactory RVStandardDocumentOpeningFactory()
{
    RVDocumentOpeningFactory f;
    RVDocumentOpeningAdapter::install(f);
    // A document opened as a tab joins the tab group of the window it was asked from.
    f.addTabbedWindow = [](RVOpenedDocumentProtocol& host, RVOpenedDocumentProtocol& tab) {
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
        for (const QString& extension : extensions)
            patterns << QStringLiteral("*.") + extension;
        RVPackageOpenPanel dialog(QApplication::activeWindow());
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setNameFilter(patterns.join(QLatin1Char(' ')));
        if (startFolder.isValid())
            dialog.setDirectoryUrl(startFolder);
        // Entering a package from the list opens it.
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog](const QString& path) {
            if (RVPackageOpenPanel::isPackage(path)) {
                dialog.chosenPackages = {QUrl::fromLocalFile(path)};
                dialog.QDialog::accept();
            }
        });
        if (dialog.exec() != QDialog::Accepted)
            return QList<QUrl>();
        return dialog.chosenPackages.isEmpty() ? dialog.selectedUrls() : dialog.chosenPackages;
    };
    // The user hears what was added, or why not, as from the looks panel's own import.
    f.processPresetPack = [](const QUrl& url) { RVPresetPackImport::processPresetPackWithURL(url, QApplication::activeWindow()); };
    f.importPreset = [](const QString& path) {
        const QVariantMap look = RVPropertyList::readDictionary(path);
        if (look.isEmpty() || RVPresetService::createPresetWithDic(look).isEmpty())
            RV_LOG_ERROR(QStringLiteral("!importPresetWithPath(%1)").arg(path));
    };
    f.noteRecentDocument = [](const QUrl&) {};
    f.showCouldNotOpen = [](const QUrl& url, const RVDocumentPackageResult& failure) {
        QMessageBox alert(QApplication::activeWindow());
        alert.setIcon(QMessageBox::Warning);
        alert.setText(RVSLocalization::localizedStringForKey(QStringLiteral("The document \"%1\" could not be opened."))
                          .arg(QFileInfo(url.toLocalFile()).fileName()));
        alert.setInformativeText(failure.informativeText.isEmpty() ? failure.messageText : failure.informativeText);
        alert.exec();
    };
    return f;
}
