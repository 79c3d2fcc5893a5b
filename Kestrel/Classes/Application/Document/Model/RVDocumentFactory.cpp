/*
 * Holds the process-wide table of functions that make a document's services, processor and history
 * manager, filled with defaults on the first call to shared(). The validator, reaction, progress
 * coordinator and window makers return null by default, so code using them has to allow for that.
 */
#include "Application/Document/Model/RVDocumentFactory.h"

#include "RVCore/Protocols/RVImageProcessorProtocol.h"
#include "RVCore/RVCoreInjectorService.h"
#include "Service/Services/RVAppStateService.h"

namespace {
RVDocumentFactory builtInFactory()
{
    RVDocumentFactory f;
    f.makeAppState = [] { return std::make_shared<RVAppStateService>(); };
    f.makeValidator = [](RVDocument&) { return std::shared_ptr<RVUIValidatorProtocol>(); };
    f.makeReaction = [](RVDocument&) { return std::shared_ptr<RVUIReactionProtocol>(); };
    f.makeProgressCoordinator = [](RVDocument&) { return std::shared_ptr<RVProgressDelegate>(); };
    f.makeHistoryManager = [] { return RVCoreInjectorService::makeHistoryManager(); };
    // The engine's processor adopts every processor protocol a document can name.
    f.makeImageProcessor = [](std::type_index) -> RVImageProcessorPtr { return RVCoreInjectorService::makeProcessor(); };
    f.createMainDocumentController = [](RVDocument&) -> QWidget* { return nullptr; };
    return f;
}
} // namespace

RVDocumentFactory& RVDocumentFactory::shared()
{
    static RVDocumentFactory factory = builtInFactory();
    return factory;
}

void RVDocumentFactory::reset()
{
    // Overwrites the table in place: makers bound earlier are lost, but references to the table
    // stay valid.
    shared() = builtInFactory();
}
