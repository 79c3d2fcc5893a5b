/*
 * Swaps the history manager bound to the document's image processor for a tool's own, and later
 * swaps it back. While the tool runs, the document's history stays in a temporary session that
 * close applies or cancels after rebinding it to the processor. The alternate manager set on the
 * document marks a tool's history as open, so each successful open needs a close before the next.
 */
#include "RVInPlaceToolHistory.h"

#include "RVDocumentProtocol.h"

#include "RVCore/Protocols/RVHistoryManagerProtocol.h"
#include "RVCore/Protocols/RVImageProcessorProtocol.h"

namespace RVInPlaceToolHistory {

bool open(RVDocumentProtocol& document, const QString& firstStepName, const QString& applyStepName)
{
    const RVImageProcessorPtr processor = document.imageProcessor();
    if (!processor || document.alternateHistoryManager())
        return false;
    const RVHistoryManagerPtr own = document.historyManager();
    const RVHistoryManagerPtr tool = document.newHistoryManager();
    // Both managers are checked before the session starts, so a false return leaves no temporary
    // history open.
    if (!own || !tool)
        return false;
    own->startTemporaryHistoryMode();
    own->registerHistoryWithActionName(applyStepName);
    tool->setShowProgressByDefault(false);
    tool->setFirstHistoryStepName(firstStepName);
    document.setAlternateHistoryManager(tool);
    // Bound now: the tool's first step is the picture as the tool found it.
    processor->setHistoryManager(tool);
    return true;
}

bool close(RVDocumentProtocol& document, bool apply)
{
    const RVHistoryManagerPtr tool = document.alternateHistoryManager();
    const RVImageProcessorPtr processor = document.imageProcessor();
    // Also refuses when the processor has meanwhile been bound to some other manager.
    if (!tool || !processor || processor->historyManager() != tool)
        return false;
    document.setAlternateHistoryManager(nullptr);
    const RVHistoryManagerPtr own = document.historyManager();
    processor->setHistoryManager(own);
    if (apply)
        own->applyTemporaryHistory();
    else
        own->cancelTemporaryHistory();
    return true;
}

} // namespace RVInPlaceToolHistory
