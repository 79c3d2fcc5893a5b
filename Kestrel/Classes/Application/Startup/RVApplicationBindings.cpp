/*
 * Connects documents to the application's windows, services and commands by filling shared hooks
 * with callbacks. install() sets those of the document factory and the document environment, and
 * registers the share item, the presenter of files that failed to open, the batch handler and the
 * window environment. The callbacks run later, when a document or command calls on them. The
 * helpers before install() ask about unsaved changes and make the services that belong to one
 * document.
 */
#include "RVApplicationBindings.h"

#include "Application/Document/Validation/RVContentValidationService.h"
#include "Application/Window/OpenImage/RVFileOpenResultsWindow.h"

#include "Application/DocumentActions/RVDocumentSaveCommands.h"
#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Model/RVDocumentEnvironment.h"
#include "Application/Document/Model/RVDocumentFactory.h"
#include "Application/Commands/RVKeyEventService.h"
#include "Application/Commands/RVMenu.h"
#include "Application/Injector/RVInjectorService.h"
#include "Application/M/RVDevelopSettingsManager.h"
#include "Application/UserStories/Debug/RVCorDebugWindowController.h"
#include "Application/UserStories/Main/RVApplicationWindowEnvironment.h"
#include "Application/UserStories/Main/RVDocumentController.h"
#include "Application/UserStories/Main/RVDocumentWindowMaker.h"
#include "Application/UserStories/PluginsInstall/RVSPluginsInstaller.h"
#include "Application/UserStories/Share/RVShareManager.h"
#include "Application/UserStories/Share500px/RV500px.h"
#include "Common/Progress/RVProgress.h"
#include "Service/Protocols/RVInjectableProtocols.h"
#include "Service/Services/RVAppStateService.h"
#include "Service/Services/RVKeyboardListener.h"

#include "RVServices/RVSLocalization.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// Saves, then closes the document's windows once the package is written.
void saveThenClose(RVDocument& document)
{
    // The callback holds the document weakly, so a pending save does not keep it alive through
    // this capture. If the document is gone, or the save reports false, no window is closed.
    std::weak_ptr<RVDocument> weak = document.weak_from_this();
    RVDocumentSaveCommands::forDocument(document.shared_from_this())->saveDocument([weak](bool saved) {
        if (const auto document = weak.lock(); document && saved)
            for (QWidget* window : document->windowControllers())
                window->close();
    });
}

// The question before a window with unsaved changes closes: true lets it close now.
bool confirmCloseWithChanges(RVDocument& document)
{
    // The lookup key is the English text itself, decoded as UTF-8 because one of the keys holds
    // curly quotes.
    const auto text = [](const char* key) { return RVSLocalization::localizedStringForKey(QString::fromUtf8(key)); };
    const QList<QWidget*> windows = document.windowControllers();
    // The box belongs to the document's first window; a document without windows gets a box
    // without a parent.
    QMessageBox box(windows.isEmpty() ? nullptr : windows.first());
    box.setIcon(QMessageBox::Warning);
    // The name goes in after the lookup, since the key has to be found with its %1 still in place.
    // A translation must keep that marker, or the name does not appear.
    box.setText(text("Do you want to save the changes made to the document \u201c%1\u201d?")
                    .arg(document.originalImageName()));
    box.setInformativeText(text("Your changes will be lost if you don't save them."));
    QPushButton* save = box.addButton(text("Save..."), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(text("Don't Save"), QMessageBox::DestructiveRole);
    box.addButton(text("Cancel"), QMessageBox::RejectRole);
    // The Return key picks saving, so a hasty key press does not discard the changes.
    box.setDefaultButton(save);
    box.exec();
    // Discarding is the one answer that lets the caller close the window at once.
    if (box.clickedButton() == discard)
        return true;
    if (box.clickedButton() == save)
        saveThenClose(document);
    // Save ends here as well as Cancel. After Save the window stays open for the moment, and
    // saveThenClose closes it when the save reports success; if the save reports false, the window
    // remains with its changes.
    return false;
}

template <class P>
std::shared_ptr<P> madeFor(RVDocument& document)
{
    // The document is passed along so that the service is made for it. shared_from_this() needs a
    // document already owned by a shared_ptr and throws std::bad_weak_ptr otherwise, so this
    // cannot be called from the document's constructor.
    return RVInjectorService::makeInstanceByProtocol<P>(document.shared_from_this());
}

} // namespace

namespace RVApplicationBindings {

// The factory and environment hooks are plain assignments, so a second call replaces them, and the
// environment's callbacks then use the controller given last.
void install(RVDocumentController& controller)
{
    // The callbacks copy this QPointer, which turns null when the controller is destroyed. Each of
    // them tests it first, so a hook called during shutdown does nothing.
    QPointer<RVDocumentController> documents(&controller);

    // The share menu's 500px item opens the upload sheet on the prepared JPEG.
    RVShareManager::addSharingWithIdentifier(QStringLiteral("com.500px.share"), QStringLiteral("500px"),
                                             QStringLiteral("500px"), [](const RVShareRequest& request) {
                                                 // Only the first prepared file is uploaded; a
                                                 // request without paths opens no sheet.
                                                 if (!request.paths.isEmpty())
                                                     RV500px::show500pxInWindow(request.window, request.paths.first(),
                                                                                request.name, request.imageProperties);
                                             });

    // Several files that could not be opened are listed in one window.
    RVContentValidationService::setResultsPresenter([](const QStringList& names) {
        RVFileOpenResultsWindow window(names, QApplication::activeWindow());
        window.exec();
    });

    auto& factory = RVDocumentFactory::shared();
    factory.makeAppState = [] {
        // The injector answers the protocol, while the factory's hook is given the concrete
        // service. The cast yields null if the protocol is bound to a class that does not derive
        // from RVAppStateService.
        return std::dynamic_pointer_cast<RVAppStateService>(RVInjectorService::makeInstanceByProtocol<RVAppStateProtocol>());
    };
    factory.makeValidator = [](RVDocument& document) { return madeFor<RVUIValidatorProtocol>(document); };
    factory.makeReaction = [](RVDocument& document) { return madeFor<RVUIReactionProtocol>(document); };
    factory.makeProgressCoordinator = [](RVDocument& document) { return madeFor<RVProgressDelegate>(document); };
    RVDocumentWindowMaker::install();

    auto& environment = RVDocumentEnvironment::shared();
    environment.openEmptyDocument = [documents] {
        if (documents)
            documents->openDocument(false);
    };
    environment.modeDidChange = [documents] {
        if (documents)
            documents->modeDidChange();
    };
    environment.onboardingAlreadyShown = [] {
        const auto onboarding = RVInjectorService::makeInstanceByProtocol<RVOnboardingViewControllerProtocol>();
        // With no onboarding controller to ask, the answer is yes, as there is no screen to show.
        // Otherwise the controller made here is asked and dropped again.
        return !onboarding || onboarding->onboardingAlreadyShown();
    };
    environment.confirmCloseWithChanges = confirmCloseWithChanges;
    environment.showDebugWindowIfAsked = [](RVDocument& document) {
        // The setting is looked up at each call, not at installation, so a settings file written
        // after the launch can still turn the window on as long as none has been cached.
        if (RVDevelopSettingsManager::sharedInstance().showDebugWindow())
            RVCorDebugWindowController::showDebugWindowWithMainModel(document.shared_from_this());
    };
    // Every key reaches the document's commands through the application menu and the key rules.
    environment.handleKeyCommand = [](RVDocument& document, const QKeyEvent& event) {
        return RVMenu::performKeyEquivalent(event, document.shared_from_this());
    };
    environment.executeKey = [](RVDocument& document, RVUnicodeValues key) {
        return RVKeyEventService::executeWithMainModel(document.shared_from_this(), key);
    };
    environment.imageFullScreenAllowsKey = RVKeyEventService::imageFullScreenAllowedUnicodeValues;
    // An installed host plug-in older than the application's is brought up to date; none is installed unasked.
    environment.checkHostPlugins = [] { RVSPluginsInstaller().checkAndUpdatePlugins(); };
    RVKeyEventService::setBatchProcessingHandler([documents] {
        if (documents)
            documents->showBatchProcessing();
    });
    // The one application-wide source of the Option key's state.
    RVKeyboardListener::sharedInstance();

    // The shared_ptr keeps the window environment alive after install() returns. It takes the
    // address of the controller itself, not the guarded pointer the callbacks use.
    RVWindowEnvironment::setShared(std::make_shared<RVApplicationWindowEnvironment>(&controller));
}

} // namespace RVApplicationBindings
