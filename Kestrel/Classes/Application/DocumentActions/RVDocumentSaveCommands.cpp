/*
 * Carries out save, save as, print and plug-in launch for one document. Each command is handed to
 * a gate, which has pending changes applied and then calls run(); run() picks the work, and both
 * kinds of save meet in save(). The completion callback of a save waits in m_saveDone in between,
 * and whichever path ends the save takes it out. All dialogs and outside actions go through hooks,
 * so they can be replaced. The object holds its document weakly and locks it again at each step.
 */
#include "RVDocumentSaveCommands.h"

#include "RVDocumentFilterPlugin.h"
#include "RVDocumentPrinting.h"
#include "RVPackageFileDialog.h"
#include "RVDocumentSaveNotice.h"
#include "RVSavePanelAccessory.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Package/RVDocumentPackageFormat.h"
#include "Application/Document/Package/RVPackageFiles.h"
#include "Common/Helpers/RVToolFailureAlert.h"
#include "Service/Protocols/RVAppStateProtocol.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVFoundation/RVLog.h"
#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>

#include <map>
#include <utility>

RVDocumentSaveCommands::Hooks RVDocumentSaveCommands::standardHooks()
{
    Hooks h;
    h.runSavePanel = [](const QString& baseName, const QUrl& folder, QWidget* accessory) {
        RVPackageFileDialog panel(QApplication::activeWindow(), QFileDialog::AcceptSave);
        RVSavePanelAccessory::install(panel, accessory);
        panel.setDefaultSuffix(RVDocumentPackage::kExtension);
        panel.setNameFilter(QStringLiteral("*.") + RVDocumentPackage::kExtension);
        if (folder.isValid())
            panel.setDirectoryUrl(folder);
        panel.selectFile(baseName);
        // value(0) gives an empty URL if the list is empty, so that case looks like a cancelled
        // panel to save().
        return panel.exec() == QDialog::Accepted ? panel.chosenUrls().value(0) : QUrl();
    };
    h.showAlertBeforeSaving = [](const QString& extension) {
        return RVDocumentSaveNotice::showAlertBeforeSaving(extension);
    };
    h.print = [](RVDocument& document) { RVDocumentPrinting::printDocument(document); };
    h.launchPlugin = [](RVDocument& document, std::int64_t tag) {
        RVDocumentFilterPlugin::launchPluginForMenuItem(document, tag);
    };
    h.showSaveError = [](QWidget* window, const QString& error) {
        RVToolFailureAlert::show(window, RVSLocalization::localizedStringForKey(QStringLiteral("The document could not be saved.")),
                                 error);
    };
    h.askAboutChangedPackage = [](QWidget* window, const QString& name) {
        const auto loc = [](const char* text) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(text)); };
        // The localized text carries a %@ placeholder, which QString::arg() does not recognise,
        // hence the plain replace.
        QMessageBox box(QMessageBox::Warning, QString(),
                        loc("The document “%@” was changed by another program since you opened it.").replace(QStringLiteral("%@"), name),
                        QMessageBox::NoButton, window);
        box.setObjectName(QStringLiteral("RVChangedPackageAlert"));
        box.setInformativeText(loc("Saving it here replaces those changes. You can save your edit as a copy instead."));
        box.setStyleSheet(QStringLiteral("QMessageBox { background: #2b2b2b; } QLabel { color: #e0e0e0; }"));
        QPushButton* copy = box.addButton(loc("Save As…"), QMessageBox::AcceptRole);
        QPushButton* replace = box.addButton(loc("Replace"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(loc("Cancel"), QMessageBox::RejectRole);
        // Enter picks the choice that overwrites nothing, and Escape cancels.
        box.setDefaultButton(copy);
        box.setEscapeButton(cancel);
        RV_LOG_INFO(QStringLiteral("changed package alert: \"%1\"").arg(box.text()));
        box.exec();
        // Anything but the first two buttons counts as Cancel, so closing the box never replaces
        // the package.
        return box.clickedButton() == copy      ? ChangedPackageAnswer::SaveAsCopy
               : box.clickedButton() == replace ? ChangedPackageAnswer::Replace
                                                : ChangedPackageAnswer::Cancel;
    };
    return h;
}

RVDocumentSaveCommands::RVDocumentSaveCommands(std::weak_ptr<RVDocument> document, Hooks hooks)
    : m_document(std::move(document)), m_hooks(std::move(hooks))
{
    const auto d = m_document.lock();
    const auto state = d ? d->applicationState() : nullptr;
    // The callback holds a raw pointer to this object, so the object must stay at the same address
    // for as long as the gate may call it.
    m_gate = std::make_unique<RVDocumentActionGate>(state, d ? d->appStateSender() : nullptr,
                                                    [this](const RVDocumentActionStruct& a) { run(a); });
}

std::shared_ptr<RVDocumentSaveCommands> RVDocumentSaveCommands::forDocument(const std::shared_ptr<RVDocument>& document)
{
    struct Entry {
        std::weak_ptr<RVDocument> document;
        std::shared_ptr<RVDocumentSaveCommands> commands;
    };
    static std::map<const RVDocument*, Entry> entries;
    // Expired entries go before the lookup because the key is a bare address: a new document
    // allocated where an old one was would otherwise get the old one's commands, whose weak
    // pointer is dead. Commands of a closed document therefore linger until the next call.
    for (auto it = entries.begin(); it != entries.end();)
        it = it->second.document.expired() ? entries.erase(it) : std::next(it);
    if (!document)
        return nullptr;
    Entry& entry = entries[document.get()];
    if (!entry.commands) {
        entry.document = document;
        entry.commands = std::make_shared<RVDocumentSaveCommands>(document);
    }
    return entry.commands;
}

void RVDocumentSaveCommands::saveDocument(std::function<void(bool saved)> done)
{
    auto d = m_document.lock();
    // A refused notice ends the save before the gate is involved, and the callback hears false at
    // once.
    if (!d || !m_hooks.showAlertBeforeSaving(RVDocumentPackage::kExtension)) {
        if (done)
            done(false);
        return;
    }
    // Stored before the gate is asked, since save() collects it from this member once the gate
    // calls run().
    m_saveDone = std::move(done);
    d->setQuickLookThumbnail({});
    m_gate->applyChangesBeforeAction({RVDocumentActionSave, 0});
}

void RVDocumentSaveCommands::saveDocumentAs()
{
    if (m_document.expired() || !m_hooks.showAlertBeforeSaving(RVDocumentPackage::kExtension))
        return;
    m_gate->applyChangesBeforeAction({RVDocumentActionSaveAs, 0});
}

void RVDocumentSaveCommands::printDocument()
{
    m_gate->applyChangesBeforeAction({RVDocumentActionPrint, 0});
}

void RVDocumentSaveCommands::launchPlugin(std::int64_t menuTag)
{
    m_gate->applyChangesBeforeAction({RVDocumentActionLaunchPlugin, menuTag});
}

void RVDocumentSaveCommands::run(const RVDocumentActionStruct& action)
{
    // The lock is taken anew because the document may have gone while changes were being applied.
    // Held to the end, it also keeps the document alive through the action.
    auto d = m_document.lock();
    if (!d)
        return;
    switch (action.action) {
    // A document with no valid URL has never been given a place, so a plain save goes through the
    // panel too and ends up as a Save As operation.
    case RVDocumentActionSave: save(!d->fileURL().isValid()); break;
    case RVDocumentActionSaveAs: save(true); break;
    case RVDocumentActionPrint: m_hooks.print(*d); break;
    case RVDocumentActionLaunchPlugin: m_hooks.launchPlugin(*d, action.argument); break;
    default: break;
    }
}

void RVDocumentSaveCommands::save(bool askForURL)
{
    // Not checked for null: run() holds a lock during the call, and so does the outer save() when
    // this method calls itself.
    auto d = m_document.lock();
    QUrl url = d->fileURL();
    RVSaveOperation operation = RVSaveOperationSave;
    if (askForURL) {
        // The panel shows the base name only and starts where the last Save As went; the history
        // is brought up to date first, with the copy of the original a package keeps, so that the
        // size shown is the package's.
        if (const auto history = d->historyManager()) {
            // The texture is refreshed only if the original still exists as a regular file; the
            // history state is saved either way.
            if (RVPackageFiles::isRegularFile(d->originalImagePath()))
                history->updateCacheTextureWithPath(d->originalImagePath());
            history->saveCurrentSatateIfNeaded();
        }
        // Only the last suffix is cut off: "beach.edit.tif" suggests "beach.edit". If nothing is
        // left, "Untitled" is suggested.
        const QString name = QFileInfo(url.isValid() ? url.toLocalFile() : d->originalImageName()).completeBaseName();
        // Kept in a member so that its view is there while the panel shows it and its choices can
        // still be read afterwards; the next panel replaces it.
        m_accessory = std::make_unique<RVExportDocumentAccessoryController>(d);
        url = m_hooks.runSavePanel(name.isEmpty() ? QStringLiteral("Untitled") : name, d->lastSavedFileDirectoryURL(),
                                   m_accessory->view());
        if (url.isEmpty()) {
            // The member is emptied before the callback runs, so it cannot be called twice, and a
            // save started from inside it can store its own.
            if (auto done = std::exchange(m_saveDone, {}))
                done(false);
            return;
        }
        // Applied only once a target is chosen, so a cancelled panel leaves the document's
        // settings alone.
        m_accessory->applyToDocument();
        operation = RVSaveOperationSaveAs;
    }
    const auto showError = m_hooks.showSaveError;
    const auto state = d->applicationState();
    // A QPointer turns null if the window is destroyed before the save finishes, so the error
    // callback never sees a dangling pointer.
    QPointer<QWidget> window = state ? state->currentWindow() : nullptr;
    // Another program (another editor) saved the package meanwhile: writing over it unasked
    // would lose that save.
    if (!askForURL && d->packageChangedOnDisk() && m_hooks.askAboutChangedPackage) {
        const ChangedPackageAnswer answer = m_hooks.askAboutChangedPackage(window, QFileInfo(url.toLocalFile()).fileName());
        RV_LOG_INFO(QStringLiteral("changed package answer: %1").arg(int(answer)));
        // m_saveDone is still in place here, so the nested call completes it. Passing true skips
        // this question, so the nesting goes no deeper.
        if (answer == ChangedPackageAnswer::SaveAsCopy)
            return save(true);
        if (answer == ChangedPackageAnswer::Cancel) {
            if (auto done = std::exchange(m_saveDone, {}))
                done(false);
            return;
        }
    }
    // The callback carries its own copies of the hook and window and takes over the completion, so
    // it uses no member of this object when it runs. An empty error string means success: the
    // caller then gets true, otherwise the error is shown first and false follows.
    RVDocumentSaving::saveToURL(
        *d, url, operation,
        [showError, window, done = std::exchange(m_saveDone, {})](const QString& error) {
            if (!error.isEmpty() && showError)
                showError(window, error);
            if (done)
                done(error.isEmpty());
        },
        m_hooks.write);
}
