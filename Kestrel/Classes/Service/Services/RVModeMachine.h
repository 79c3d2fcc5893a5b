#pragma once
// The mode machine of one window: start, change check, pre-escape, post-escape, pre-enter,
// post-enter, end, each posted with the owner's sender; holds; cancel; the apply flag; the mode
// history. The owner hears the points where the rest of its state follows a transition.
#include "../Protocols/RVModeMachineProtocol.h"
#include "RVModeService.h"

#include "RVFoundation/RVScheduler.h"

#include <QVariantMap>

#include <optional>

// Called inside a transition, in this order.
class RVModeMachineListener {
public:
    virtual ~RVModeMachineListener() = default;
    // An accepted start, before the mode changes: `currentMode()` is still the mode being left.
    virtual void transitionWillStart() = 0;
    // After the post-escape notification.
    virtual void transitionDidPostEscape() = 0;
    // After the end notification, while the apply flag still holds.
    virtual void transitionDidPostEnd() = 0;
    // After the apply flag is cleared, before the new mode enters the history.
    virtual void transitionWillRecordEnd() = 0;
};

class RVModeMachine : public RVModeMachineProtocol {
public:
    RVModeMachine(const void* sender, RVModeMachineListener& listener);
    ~RVModeMachine() override;
    RVModeMachine(const RVModeMachine&) = delete;
    RVModeMachine& operator=(const RVModeMachine&) = delete;

    bool transitStart(std::uint64_t mode) override;
    bool transitStartWithRelease(std::uint64_t mode) override;
    bool transitRevert() override;
    void onSubbarApplyOrCancel(bool apply) override;
    void transitRetain(const QString& tag) override;
    void transitRelease(const QString& tag) override;
    void transitCancel() override;
    void forceTransit(std::uint64_t mode) override;
    bool isApplyingModeChanges() const override { return m_needApply; }

    std::uint64_t currentMode() const override { return m_currentMode; }
    std::uint64_t fromMode() const override { return m_fromMode; }
    std::uint64_t toMode() const override { return m_toMode; }
    std::uint64_t transitStep() const { return m_transitStep; }
    std::int64_t transitCount() const { return m_transitCount; }
    bool allNotificationSended() const { return m_allNotificationSended; }
    bool needCancel() const { return m_needCancel; }
    RVModeService& modeService() override { return m_modeService; }

    bool isCurrentMode(const RVModeList& modes) const override { return RVModeIsIn(m_currentMode, modes); }
    bool isFromMode(const RVModeList& modes) const override { return RVModeIsIn(m_fromMode, modes); }
    bool isToMode(const RVModeList& modes) const override { return RVModeIsIn(m_toMode, modes); }
    bool isMode(std::uint64_t mode, const RVModeList& modes) const override { return RVModeIsIn(mode, modes); }

    void reactionRVUIIdEscReaction() override;
    const void* notificationSender() const override { return m_sender; }

    // Another window's mode becomes the target of this one's first transition.
    void takeModeOf(const RVModeMachineProtocol& other);

private:
    void advance();
    void runChangeCheck();
    void runStep(const QString& notification);
    void runEnd();
    void runCancel();
    void postModes(const QString& notification);
    void post(const QString& notification, const QVariantMap& userInfo = {});
    bool isStartRefused(std::uint64_t mode) const;
    void runDeferredStart();

    const void* m_sender;
    RVModeMachineListener& m_listener;
    std::uint64_t m_currentMode = RVModeUnknown;
    std::uint64_t m_fromMode = RVModeUnknown;
    std::uint64_t m_toMode = RVModeUnknown;
    std::uint64_t m_transitStep = 0;
    std::int64_t m_transitCount = 0;
    bool m_allNotificationSended = true;
    bool m_needApply = false;
    bool m_needCancel = false;
    bool m_applyOfNextStart = true;   // false only for the revert a sub-bar Cancel starts
    bool m_applyOfTransition = true;
    int m_endStepDepth = 0;
    // A start asked for from inside an end step waits for the next main-queue turn, so that the
    // first transition finishes its end updates; releases of its start hold are counted meanwhile.
    struct DeferredStart {
        std::uint64_t mode = 0;
        bool apply = true;
        std::int64_t releases = 0;
    };
    std::optional<DeferredStart> m_deferredStart;
    RVTaskToken m_deferredToken = 0;
    RVModeService m_modeService;
};
