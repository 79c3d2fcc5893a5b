/*
 * Creates the menu controller of a window, points its hooks at the About window, the document
 * controller and the debug window, and has it fill a new menu bar, which the window then takes.
 */
#include "RVMainMenu.h"

#include "RVMainMenuController.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/UserStories/About/RVAboutWindow.h"
#include "Application/UserStories/Debug/RVCorDebugWindowController.h"
#include "Application/UserStories/Main/RVDocumentController.h"

#include <QMainWindow>
#include <QMenuBar>

namespace RVMainMenu {

RVMainMenuController* install(QMainWindow& window, std::weak_ptr<RVDocument> document)
{
    // The provider holds the document weakly, so the menu does not keep it alive; once the
    // document is gone the provider returns null.
    auto* controller = new RVMainMenuController([document] { return document.lock(); }, &window);
    // Starts from the standard hooks; the four set below replace theirs and the rest stay.
    RVMainMenuController::Hooks hooks = RVMainMenuController::standardHooks();
    QMainWindow* owner = &window;
    hooks.showAbout = [owner] { RVAboutWindow::showOver(owner); };
    hooks.openDocument = [] {
        if (auto* documents = RVDocumentController::sharedDocumentController())
            documents->openDocument(true);
    };
    hooks.quit = [] {
        if (auto* documents = RVDocumentController::sharedDocumentController())
            documents->quit();
    };
    hooks.showDebugWindow = [](const std::shared_ptr<RVDocument>& doc) {
        RVCorDebugWindowController::showDebugWindowWithMainModel(doc);
    };
    controller->setHooks(std::move(hooks));
    auto* bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("mainMenu"));
    controller->awakeFromNib(bar);
    window.setMenuBar(bar);
    return controller;
}

} // namespace RVMainMenu
