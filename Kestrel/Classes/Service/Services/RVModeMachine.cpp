// The mode machine: start, holds, the seven steps, cancel, revert, Escape.
#include "RVModeMachine.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "../Protocols/RVTransitTag.h"
#include "RVFoundation/RVLog.h"
#include "RVFoundation/RVStartupTrace.h"
#include "RVFoundation/RVNotificationCenter.h"

// The owner's pointer goes out as the sender of each notification. The listener is held by
// reference and must outlive the machine.
RVModeMachine::RVModeMachine(const void* sender, RVModeMachineListener& listener)
    : m_sender(sender), m_listener(listener)
{
}

RVModeMachine::~RVModeMachine()
{
    // The queued start captures this, so it must not run after the machine is gone.
    if (m_deferredToken)
        RVScheduler::main().cancel(m_deferredToken);
}

// Asked on each request and again when a deferred start runs. One transition runs or waits at a
// time, and starting the mode already current is accepted only when that mode is re-enterable.
bool RVModeMachine::isStartRefused(std::uint64_t mode) const
{
    if (m_currentMode == RVModeTransit || m_deferredStart)
        return true;
    return mode == m_currentMode && !RVModeIsReenterable(m_currentMode);
}

// True means accepted, which for a deferred start comes before anything has changed. The start
// counts as one hold, so the first step waits until the starter calls transitRelease().
bool RVModeMachine::transitStart(std::uint64_t mode)
{
    const bool apply = m_applyOfNextStart;
    m_applyOfNextStart = true;   // a Cancel's flag never outlives the start it was meant for
    if (isStartRefused(mode))
        return false;

    // An end handler runs while runEnd() still has to record the mode. Starting here would make
    // RVModeTransit current, and runEnd() would then put that in the history.
    if (m_endStepDepth > 0) {
        m_deferredStart = DeferredStart{mode, apply, 0};
        m_deferredToken = RVScheduler::main().async([this] { runDeferredStart(); });
        return true;
    }

    m_toMode = mode;
    m_needCancel = false;
    m_applyOfTransition = apply;
    m_listener.transitionWillStart();
    m_fromMode = m_currentMode;
    m_currentMode = RVModeTransit;
    m_transitStep = 0;
    ++m_transitCount;
    // While this is false advance() returns at once, so a handler that retains and releases during
    // the post cannot move the machine on before the other handlers have heard.
    m_allNotificationSended = false;
    postModes(kRVTransitStartNotification);
    m_allNotificationSended = true;
    // Returns at once while the start hold stands. It matters when a handler released that hold
    // during the post, where the release could not advance.
    advance();
    return true;
}

void RVModeMachine::runDeferredStart()
{
    m_deferredToken = 0;
    const DeferredStart start = *m_deferredStart;
    // Cleared before the retry, since isStartRefused() refuses while a deferred start is set.
    m_deferredStart.reset();
    m_applyOfNextStart = start.apply;
    if (!transitStart(start.mode)) {
        RV_LOG_WARNING(QStringLiteral("deferred transition to %1 refused in mode %2").arg(start.mode).arg(m_currentMode));
        return;
    }
    // The starter may already have let its hold go while the start waited.
    for (std::int64_t i = 0; i < start.releases; ++i)
        transitRelease(QStringLiteral("deferred start"));
}

bool RVModeMachine::transitStartWithRelease(std::uint64_t mode)
{
    if (!transitStart(mode))
        return false;
    transitRelease(RV_TRANSIT_TAG);
    return true;
}

// With no brush or hand mode in the history there is nowhere to return to: such a revert would
// leave the window in a mode that does not exist, so it is refused.
bool RVModeMachine::transitRevert()
{
    const std::uint64_t mode = m_modeService.revertMode();
    if (mode == RVModeNotFound) {
        RV_LOG_WARNING(QStringLiteral("no mode to revert to from mode %1").arg(m_currentMode));
        return false;
    }
    return transitStartWithRelease(mode);
}

void RVModeMachine::onSubbarApplyOrCancel(bool apply)
{
    m_applyOfNextStart = apply;
    // A revert with no mode to go to never reaches transitStart(), which resets the flag, so it is
    // put back here.
    if (!transitRevert())
        m_applyOfNextStart = true;
}

void RVModeMachine::transitRetain(const QString& tag)
{
    Q_UNUSED(tag);
    if (m_currentMode != RVModeTransit)
        return;
    ++m_transitCount;
}

void RVModeMachine::transitRelease(const QString& tag)
{
    if (m_currentMode != RVModeTransit) {
        // The starter of a deferred start lets its start hold go before the start has run.
        if (m_deferredStart && m_deferredStart->releases == 0)
            ++m_deferredStart->releases;
        return;
    }
    if (m_transitCount <= 0) {
        // A stray release: noted, and kept from eating a later holder's hold.
        RV_LOG_WARNING(QStringLiteral("! ! ! WARNING! transitCount < 0 (%1)").arg(tag));
        return;
    }
    --m_transitCount;
    if (m_transitCount == 0)
        advance();
}

void RVModeMachine::transitCancel()
{
    m_needCancel = true;
}

void RVModeMachine::forceTransit(std::uint64_t mode)
{
    m_currentMode = mode;
    m_modeService.addMode(mode);
}

// Reached after each post and on the release that brings the count to zero. With no holds the
// steps call one another through here, so one release can run from step 1 to the end, step 6,
// before it returns.
void RVModeMachine::advance()
{
    if (!m_allNotificationSended || m_transitCount != 0 || m_currentMode != RVModeTransit)
        return;
    // transitCancel() only sets the flag, so a transition held in step 3 goes back when its last
    // hold is released.
    if (m_needCancel) {
        runCancel();
        return;
    }
    ++m_transitStep;
    switch (m_transitStep) {
    case 1: runChangeCheck(); break;
    case 2: runStep(kRVTransitPreEscapeNotification); break;
    case 3: runStep(kRVTransitPostEscapeNotification); break;
    case 4: runStep(kRVTransitPreEnterNotification); break;
    case 5: runStep(kRVTransitPostEnterNotification); break;
    default: runEnd(); break;
    }
}

void RVModeMachine::runChangeCheck()
{
    m_allNotificationSended = false;
    m_needApply = m_applyOfTransition;
    post(kRVTransitChangeCheckNotification, {{kRVApplyMode, m_needApply}});
    postModes(kRVTransitHideSubbarNotification);
    m_allNotificationSended = true;
    advance();
}

void RVModeMachine::runStep(const QString& notification)
{
    m_allNotificationSended = false;
    postModes(notification);
    m_allNotificationSended = true;
    if (notification == kRVTransitPostEscapeNotification)
        m_listener.transitionDidPostEscape();
    advance();
}

void RVModeMachine::runEnd()
{
    ++m_endStepDepth;
    RV_LOG_INFO(QStringLiteral("transition from mode %1 to mode %2 ended").arg(m_fromMode).arg(m_toMode));
    RVStartupTrace::mark(QStringLiteral("first mode transition ended"));
    m_currentMode = m_toMode;
    postModes(kRVTransitEndNotification);
    m_listener.transitionDidPostEnd();
    m_needApply = false;
    m_listener.transitionWillRecordEnd();
    m_modeService.addMode(m_currentMode);
    m_transitStep = 0;
    --m_endStepDepth;
}

// Returns to the mode that was left. No end notification is posted and the history gains no entry.
void RVModeMachine::runCancel()
{
    m_currentMode = m_fromMode;
    m_toMode = m_fromMode;
    m_needApply = false;
    m_transitStep = 0;
    postModes(kRVForceShowSubbar);
}

void RVModeMachine::reactionRVUIIdEscReaction()
{
    // These tools return to the newest navigation mode: with a history of RVModeVingette,
    // RVModeGradient, RVModeHand, Escape goes to RVModeGradient.
    if (isCurrentMode(modeArray({RVModeVingette, RVModeBiColor, RVModeDodgeBurn, RVModeAdjGradient, RVModePipette,
                                 RVModeFilterLensCorrection, RVModeSunLightRays}))) {
        if (const std::uint64_t mode = m_modeService.navigationMode(); mode != RVModeNotFound)
            transitStartWithRelease(mode);
    } else if (isCurrentMode(modeArray({RVModeBrush, RVModeTransform, RVModeCrop, RVModeGradient, RVModeRadial}))) {
        transitStartWithRelease(RVModeHand);
    }
}

void RVModeMachine::postModes(const QString& notification)
{
    post(notification, {{kRVFromMode, QVariant::fromValue<quint64>(m_fromMode)},
                        {kRVCurrentMode, QVariant::fromValue<quint64>(m_currentMode)},
                        {kRVToMode, QVariant::fromValue<quint64>(m_toMode)}});
}

void RVModeMachine::post(const QString& notification, const QVariantMap& userInfo)
{
    RVNotificationCenter::defaultCenter().post(notification, m_sender, userInfo);
}

// With RVModeUnknown current, a start to the taken mode is accepted; were that mode current, it
// would be refused unless re-enterable.
void RVModeMachine::takeModeOf(const RVModeMachineProtocol& other)
{
    m_toMode = other.currentMode();
    m_currentMode = RVModeUnknown;
}
