/*
 * Lets the opening code work with documents through callbacks and an interface, without knowing
 * their class. install() fills the factory with lambdas that get from the opened object back to
 * its RVDocument and from there to its first window. The remaining methods forward to the
 * document, which the adapter shares ownership of. Windows exist only after showDocument has run;
 * before that the window callbacks find nothing to raise.
 */
#include "RVDocumentOpeningAdapter.h"

#include "RVDocumentWindowTitle.h"

#include "Application/Document/Model/RVCorDocument.h"
#include "Common/Helpers/RVToolFailureAlert.h"
#include "Service/Protocols/RVModeMachineProtocol.h"

#include "RVFoundation/RVScheduler.h"
#include "RVFoundation/RVStartupTrace.h"
#include "RVServices/RVSLocalization.h"

#include <QWidget>

namespace {

// Null both for an opened object of another kind and for a document without windows; raise()
// accepts that null.
QWidget* firstWindow(RVOpenedDocumentProtocol& opened)
{
    RVDocument* document = RVDocumentOpeningAdapter::documentOf(opened);
    const QList<QWidget*> windows = document ? document->windowControllers() : QList<QWidget*>();
    return windows.isEmpty() ? nullptr : windows.first();
}

void raise(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// The forwarding methods dereference the document unchecked, so it must not be null.
RVDocumentOpeningAdapter::RVDocumentOpeningAdapter(std::shared_ptr<RVDocument> document)
    : m_document(std::move(document))
{
}

RVDocumentOpeningAdapter::~RVDocumentOpeningAdapter() = default;

RVDocument* RVDocumentOpeningAdapter::documentOf(RVOpenedDocumentProtocol& opened)
{
    // The cast yields null for another implementation of the protocol. The returned pointer does
    // not own the document: it is good only while something else, such as the adapter, keeps it
    // alive.
    auto* adapter = dynamic_cast<RVDocumentOpeningAdapter*>(&opened);
    return adapter ? adapter->m_document.get() : nullptr;
}

void RVDocumentOpeningAdapter::install(RVDocumentOpeningFactory& f)
{
    f.makeDocument = [] { return std::make_shared<RVDocumentOpeningAdapter>(RVCorDocument::newInstance()); };
    f.showDocument = [](RVOpenedDocumentProtocol& opened) {
        if (RVDocument* document = documentOf(opened)) {
            // Has to come before firstWindow(), which reads the list of windows this call creates.
            document->makeWindowControllers();
            RVStartupTrace::mark(QStringLiteral("first window made"));
            raise(firstWindow(opened));
            RVStartupTrace::mark(QStringLiteral("first window shown"));
        }
    };
    f.bringToFront = [](RVOpenedDocumentProtocol& opened) { raise(firstWindow(opened)); };
    // Every document window is a top-level window already.
    f.moveTabToNewWindow = [](RVOpenedDocumentProtocol& opened) { raise(firstWindow(opened)); };
    f.showStoredEditNotRead = [](RVOpenedDocumentProtocol& opened, const RVDocumentPackageResult& failure) {
        // The document is resolved now, while the opened object is at hand; the queued task below
        // works from a weak pointer and does not prolong the document's life.
        RVDocument* document = documentOf(opened);
        if (!document)
            return;
        // Over the window, once the event loop has shown it.
        std::weak_ptr<RVDocument> weak = document->weak_from_this();
        // Copied out because the failure is a reference that may no longer exist when the queued
        // task runs.
        const QString message = failure.messageText;
        RVScheduler::main().async([weak, message] {
            const auto d = weak.lock();
            // The document may have been destroyed or closed between queuing and running; then no
            // alert appears.
            if (!d || d->isClosed())
                return;
            const QList<QWidget*> windows = d->windowControllers();
            // The window is looked up only when the task runs, and a document without one still
            // gets its alert, with a null parent.
            RVToolFailureAlert::show(windows.isEmpty() ? nullptr : windows.first(), message,
                                     RVSLocalization::localizedStringForKey(
                                         QStringLiteral("The image opens without it, and the host's file is left as it was.")));
        });
    };
    f.addTabbedWindow = [](RVOpenedDocumentProtocol& host, RVOpenedDocumentProtocol& tab) {
        QWidget* hostWindow = firstWindow(host);
        QWidget* tabWindow = firstWindow(tab);
        // The tab window is laid exactly over the host window and then raised, which stands in for
        // a real tab. If the host has no window, the tab keeps its own geometry and is still
        // raised.
        if (hostWindow && tabWindow)
            tabWindow->setGeometry(hostWindow->geometry());
        raise(tabWindow);
    };
}

QString RVDocumentOpeningAdapter::originalImagePath() const
{
    return m_document->originalImagePath();
}

QUrl RVDocumentOpeningAdapter::fileURL() const
{
    return m_document->fileURL();
}

void RVDocumentOpeningAdapter::setFileURL(const QUrl& url)
{
    m_document->setFileURL(url);
}

void RVDocumentOpeningAdapter::setURL(const QUrl& url, const QString& typeName)
{
    m_document->setURL(url, typeName);
}

RVDocumentPackageResult RVDocumentOpeningAdapter::readFromPath(const QString& packagePath, const QString& typeName)
{
    return m_document->readFromPath(packagePath, typeName);
}

RVDocumentPackageResult RVDocumentOpeningAdapter::readReEditFromPath(const QString& packagePath, const QString& typeName,
                                                                    const QString& imagePath)
{
    // The third argument, the image path, is what sets a re-edit apart from the plain read above.
    return m_document->readFromPath(packagePath, typeName, imagePath);
}

bool RVDocumentOpeningAdapter::isProductDocument() const
{
    // Compares the exact dynamic type: an object of a class derived from RVCorDocument answers
    // false, which a dynamic_cast would not.
    return typeid(*m_document) == typeid(RVCorDocument);
}

std::uint64_t RVDocumentOpeningAdapter::currentMode() const
{
    return m_document->applicationState()->currentMode();
}

void RVDocumentOpeningAdapter::transitStartWithRelease(std::uint64_t mode)
{
    m_document->applicationState()->transitStartWithRelease(mode);
}

void RVDocumentOpeningAdapter::setDisplayNameWhenUrlOfContents(const QUrl& url)
{
    RVDocumentWindowTitle::setDisplayNameWhenUrlOfContents(*m_document, url);
}

bool RVDocumentOpeningAdapter::isClosed() const
{
    return m_document->isClosed();
}
