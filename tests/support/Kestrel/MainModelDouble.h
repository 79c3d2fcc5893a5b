#pragma once
// A window's main model that is no document: it answers the services a test gives it, so a
// controller is shown to need nothing of the concrete document.
#include "Common/Controllers/RVMainModelProtocol.h"
#include "Service/Services/RVAppStateService.h"

#include <memory>

namespace rvtest {

class MainModelDouble : public RVMainModelProtocol {
public:
    const void* appStateSender() const override { return state.get(); }
    const void* imageProcessorSender() const override { return processor.get(); }
    std::shared_ptr<RVAppStateProtocol> appState() override { return state; }
    RVHistoryManagerPtr historyManager() override { return history; }
    RVImageProcessorPtr imageProcessor() const override { return processor; }

    std::shared_ptr<RVAppStateService> state = std::make_shared<RVAppStateService>();
    RVImageProcessorPtr processor;
    RVHistoryManagerPtr history;
};

} // namespace rvtest
