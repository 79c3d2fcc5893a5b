#pragma once
// Save, Save As, Print and the plug-ins run only in the editing mode (hand, mode 2). From any
// other mode the gate first asks the application state for a transition to mode 2, so the active
// tool applies or drops its pending work, and runs the action when a transition ends in mode 2.
#include "RVFoundation/RVNotificationCenter.h"

#include <cstdint>
#include <functional>
#include <memory>

class RVAppStateProtocol;

enum RVDocumentActionCode : std::uint64_t {
    RVDocumentActionNone = 0,
    RVDocumentActionSave = 1,
    RVDocumentActionSaveAs = 2,
    RVDocumentActionPrint = 3,
    RVDocumentActionLaunchPlugin = 4,   // argument: the tag of the plug-ins menu item
};

struct RVDocumentActionStruct {
    std::uint64_t action = RVDocumentActionNone;
    std::int64_t argument = 0;
};

class RVDocumentActionGate {
public:
    using Runner = std::function<void(const RVDocumentActionStruct& action)>;

    // `sender` is the identity the application state posts its transition notifications with.
    RVDocumentActionGate(std::weak_ptr<RVAppStateProtocol> appState, const void* sender, Runner runner);
    RVDocumentActionGate(const RVDocumentActionGate&) = delete;
    RVDocumentActionGate& operator=(const RVDocumentActionGate&) = delete;

    void applyChangesBeforeAction(const RVDocumentActionStruct& action);
    RVDocumentActionStruct pendingAction() const { return m_pending; }

private:
    void performTransitToHandBeforeAction(const RVDocumentActionStruct& action);
    void onTransitEndNotification();
    void run(const RVDocumentActionStruct& action);

    std::weak_ptr<RVAppStateProtocol> m_appState;
    const void* m_sender = nullptr;
    Runner m_runner;
    RVDocumentActionStruct m_pending;
    RVObserverRegistration m_transitEndObserver;
};
