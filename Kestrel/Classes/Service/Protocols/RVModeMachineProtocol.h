#pragma once
// The mode machine of a window: transitions through fixed steps, each posted with the application
// state as sender, held by observers and released; the mode history. Main thread only.
#include "RVModes.h"

#include <QString>

#include <cstdint>

class RVModeService;

class RVModeMachineProtocol {
public:
    virtual ~RVModeMachineProtocol() = default;

    // A start that is accepted gives the caller one hold, which it must release; a refused start
    // (answer false) gives none.
    virtual bool transitStart(std::uint64_t mode) = 0;
    virtual bool transitStartWithRelease(std::uint64_t mode) = 0;
    virtual bool transitRevert() = 0;
    virtual void onSubbarApplyOrCancel(bool apply) = 0;
    virtual void transitRetain(const QString& tag) = 0;
    virtual void transitRelease(const QString& tag) = 0;
    virtual void transitCancel() = 0;
    virtual void forceTransit(std::uint64_t mode) = 0;
    virtual bool isApplyingModeChanges() const = 0;

    virtual std::uint64_t currentMode() const = 0;
    virtual std::uint64_t fromMode() const = 0;
    virtual std::uint64_t toMode() const = 0;
    virtual RVModeService& modeService() = 0;

    virtual bool isCurrentMode(const RVModeList& modes) const = 0;
    virtual bool isFromMode(const RVModeList& modes) const = 0;
    virtual bool isToMode(const RVModeList& modes) const = 0;
    virtual bool isMode(std::uint64_t mode, const RVModeList& modes) const = 0;

    virtual void reactionRVUIIdEscReaction() = 0;

    // The sender of the machine's notifications (the application state).
    virtual const void* notificationSender() const = 0;
};
