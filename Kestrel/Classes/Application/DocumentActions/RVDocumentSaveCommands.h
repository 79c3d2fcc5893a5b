#pragma once
// Save, Save As and Print of one document: the one-time notice, the editing-mode gate, the save
// panel, then the save flow or the print. The platform calls (panel, notice, print, the plug-in
// launch) are hooks so tests run them without dialogs.
#include "RVDocumentActionGate.h"
#include "RVExportDocumentAccessoryController.h"
#include "RVDocumentSaving.h"

#include <QUrl>

#include <functional>
#include <memory>

class RVDocument;

class RVDocumentSaveCommands {
public:
    // The answer to a Save in place of a package that changed on disk since it was read.
    enum class ChangedPackageAnswer { SaveAsCopy, Replace, Cancel };

    struct Hooks {
        // The save panel: base name shown, starting folder, the package options shown with it (the
        // panel takes the widget); an empty URL when cancelled.
        std::function<QUrl(const QString& baseName, const QUrl& folder, QWidget* accessory)> runSavePanel;
        std::function<bool(const QString& packageExtension)> showAlertBeforeSaving;
        std::function<void(RVDocument& document)> print;
        std::function<void(RVDocument& document, std::int64_t menuTag)> launchPlugin;
        RVDocumentSaving::WritePackage write;
        // Over the document's window (null without one), not over the progress sheet.
        std::function<void(QWidget* window, const QString& error)> showSaveError;
        // Asked over the document's window; `name` is the package's file name.
        std::function<ChangedPackageAnswer(QWidget* window, const QString& name)> askAboutChangedPackage;
    };
    static Hooks standardHooks();

    RVDocumentSaveCommands(std::weak_ptr<RVDocument> document, Hooks hooks = standardHooks());
    // The document's own commands with the standard hooks, made on first use and kept while the
    // document lives: an action waiting for editing mode stays with them until it runs.
    static std::shared_ptr<RVDocumentSaveCommands> forDocument(const std::shared_ptr<RVDocument>& document);

    // `done` learns whether the document was written (false when cancelled or failed).
    void saveDocument(std::function<void(bool saved)> done = {});
    void saveDocumentAs();
    void printDocument();
    void launchPlugin(std::int64_t menuTag);
    RVDocumentActionGate& gate() { return *m_gate; }
    // The package options of the last save panel, kept until the next one.
    RVExportDocumentAccessoryController* documentAccessoryController() const { return m_accessory.get(); }

private:
    void run(const RVDocumentActionStruct& action);
    void save(bool askForURL);

    std::weak_ptr<RVDocument> m_document;
    Hooks m_hooks;
    std::unique_ptr<RVDocumentActionGate> m_gate;
    std::unique_ptr<RVExportDocumentAccessoryController> m_accessory;
    std::function<void(bool saved)> m_saveDone;
};
