#pragma once
// How a document makes its members. The injector fills it once at start-up; until then the
// document falls back to the engine's own injector for the processor and the history manager and
// goes without the window services no one has bound yet. Tests fill it with doubles.
#include "RVCore/Protocols/RVCoreTypes.h"

#include <functional>
#include <memory>
#include <typeindex>

class RVAppStateService;
class RVDocument;
class RVProgressDelegate;
class RVUIReactionProtocol;
class RVUIValidatorProtocol;
class QWidget;

struct RVDocumentFactory {
    std::function<std::shared_ptr<RVAppStateService>()> makeAppState;
    std::function<std::shared_ptr<RVUIValidatorProtocol>(RVDocument& mainModel)> makeValidator;
    std::function<std::shared_ptr<RVUIReactionProtocol>(RVDocument& mainModel)> makeReaction;
    std::function<std::shared_ptr<RVProgressDelegate>(RVDocument& mainModel)> makeProgressCoordinator;
    std::function<RVHistoryManagerPtr()> makeHistoryManager;
    // For the protocol the document names (RVImageProcessorProtocol or RVCor18ImageProcessorProtocol).
    std::function<RVImageProcessorPtr(std::type_index protocol)> makeImageProcessor;
    // The window of a new window controller (one per product document); null: none.
    std::function<QWidget*(RVDocument& document)> createMainDocumentController;

    static RVDocumentFactory& shared();
    // Back to the built-in makers.
    static void reset();
};
