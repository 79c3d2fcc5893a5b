/*
 * Runs an action at once when the application state is already in mode 2, and otherwise parks it
 * and asks for a transition. There is one pending slot and one observer, so a newer request
 * replaces a parked one that has not run. A transition that ends in another mode leaves both the
 * action and the observer waiting for the next end.
 */
#include "RVDocumentActionGate.h"

#include "Service/Protocols/RVAppStateNotifications.h"
#include "Service/Protocols/RVAppStateProtocol.h"
#include "Service/Protocols/RVTransitTag.h"

#include "RVFoundation/RVLog.h"

RVDocumentActionGate::RVDocumentActionGate(std::weak_ptr<RVAppStateProtocol> appState, const void* sender,
                                           Runner runner)
    : m_appState(std::move(appState)), m_sender(sender), m_runner(std::move(runner))
{
}

void RVDocumentActionGate::run(const RVDocumentActionStruct& action)
{
    if (action.action >= RVDocumentActionSave && action.action <= RVDocumentActionLaunchPlugin && m_runner)
        m_runner(action);
}

void RVDocumentActionGate::applyChangesBeforeAction(const RVDocumentActionStruct& action)
{
    const auto state = m_appState.lock();
    if (!state)
        return;
    if (state->currentMode() == RVModeHand)
        run(action);
    else
        performTransitToHandBeforeAction(action);
}

void RVDocumentActionGate::performTransitToHandBeforeAction(const RVDocumentActionStruct& action)
{
    const auto state = m_appState.lock();
    m_pending = action;
    // Observing starts before the transition is requested, so an end posted during the start or
    // the release below is still heard.
    if (!m_transitEndObserver) {
        m_transitEndObserver = RVNotificationCenter::defaultCenter().observe(
            kRVTransitEndNotification, m_sender, [this](const RVNotification&) { onTransitEndNotification(); });
    }
    // A refused start (a transition is already running) gives no hold: releasing one here would
    // take another holder's and end that transition early. The action waits for its end instead.
    if (state->transitStart(RVModeHand))
        state->transitRelease(RV_TRANSIT_TAG);
}

void RVDocumentActionGate::onTransitEndNotification()
{
    const auto state = m_appState.lock();
    if (!state || state->currentMode() != RVModeHand)
        return;
    m_transitEndObserver.reset();
    // The slot is emptied before the runner is called, so a new request made from inside the
    // runner is not wiped afterwards.
    const RVDocumentActionStruct action = m_pending;
    m_pending = {};
    run(action);
}
