/*
 * Builds a document's window and ties the lifetimes of window, controller and document together.
 * Closing the window closes the document through the delegate and deletes the window, whose
 * destruction in turn deletes the controller. The delegate holds the document weakly, so it does
 * not keep it alive. install() hands makeWindow to the document factory and has to run before the
 * factory is asked for a window.
 */
#include "Application/UserStories/Main/RVDocumentWindowMaker.h"

#include "Application/Document/Model/RVDocument.h"
#include "Application/Document/Model/RVDocumentFactory.h"
#include "Application/UserStories/Main/MainMenu/RVMainMenu.h"
#include "Application/Window/Window/RVWindowController.h"
#include "Common/Controllers/RVViewController.h"

#include <memory>

namespace {

// Ends the document with its window; owned by the window controller.
class DocumentCloser : public RVWindowControllerDelegate {
public:
    explicit DocumentCloser(std::weak_ptr<RVDocument> document) : m_document(std::move(document)) {}
    void windowWillClose(RVWindow*) override
    {
        if (const auto document = m_document.lock())
            document->close();
    }

private:
    std::weak_ptr<RVDocument> m_document;
};

class DocumentWindowController : public RVCorWindowController {
public:
    explicit DocumentWindowController(std::weak_ptr<RVDocument> document) : m_closer(std::move(document))
    {
        setDelegate(&m_closer);
    }

private:
    DocumentCloser m_closer;
};

} // namespace

namespace RVDocumentWindowMaker {

// The document must already be owned by a shared_ptr, since shared_from_this throws otherwise.
QWidget* makeWindow(RVDocument& document)
{
    auto* controller = new DocumentWindowController(document.weak_from_this());
    controller->awakeFromNib();
    RVWindow* window = controller->window();
    window->setAttribute(Qt::WA_DeleteOnClose);
    RVMainMenu::install(*window, document.weak_from_this());
    // The controller lives as long as its window.
    QObject::connect(window, &QObject::destroyed, controller, &QObject::deleteLater);
    controller->setMainModel(document.shared_from_this());
    return window;
}

void install()
{
    RVDocumentFactory::shared().createMainDocumentController = [](RVDocument& document) { return makeWindow(document); };
}

} // namespace RVDocumentWindowMaker
