#pragma once
// The per-window application state: the composition of its concerns (mode machine, panels, view
// state, tool settings), each of which it also hands out alone, and what belongs to the window as
// a whole (its window, its delegate, its models). Main thread only.
#include "RVModeMachineProtocol.h"
#include "RVPanelsStateProtocol.h"
#include "RVToolSettingsProtocol.h"
#include "RVViewStateProtocol.h"

#include <cstdint>
#include <memory>

class QWidget;
class RVActiveFilterModel;
class RVCorDebugModel;
class RVImageOrientationModel;
class RVOverlayPixelsManager;

// The document: receives the reaction marks of panel changes.
class RVAppStateDelegateProtocol {
public:
    virtual ~RVAppStateDelegateProtocol() = default;
    virtual void reactionMark(std::int64_t mark) = 0;
};

class RVAppStateProtocol : public RVModeMachineProtocol,
                           public RVPanelsStateProtocol,
                           public RVViewStateProtocol,
                           public RVToolSettingsProtocol {
public:
    // The concerns alone, for a controller that needs only one of them.
    virtual RVModeMachineProtocol& modeMachine() = 0;
    virtual RVPanelsStateProtocol& panelsState() = 0;
    virtual RVViewStateProtocol& viewState() = 0;
    virtual RVToolSettingsProtocol& toolSettings() = 0;

    // Every concern posts with this one sender.
    const void* notificationSender() const override = 0;

    virtual QWidget* currentWindow() const = 0;
    virtual void setCurrentWindow(QWidget* window) = 0;
    virtual void setDelegate(std::weak_ptr<RVAppStateDelegateProtocol> delegate) = 0;

    virtual RVOverlayPixelsManager& overlayPixelsManager() = 0;
    // Read from the render paths too; the model itself can be replaced whole at any time.
    virtual std::shared_ptr<RVCorDebugModel> debugModel() const = 0;
    virtual std::shared_ptr<RVImageOrientationModel> imageOrientationModel() = 0;
    virtual std::shared_ptr<RVActiveFilterModel> activeFilterModel() = 0;
    // Asks the looks panel for a look of the current edits.
    virtual void createNewPreset() = 0;
    // A pen touched the canvas with its eraser end or its tip: the current tool's settings hear it.
    virtual void tabletToolDidPress(bool eraserEnd) = 0;
};

// A window's concern, sharing the lifetime of its state; null without a state. Its notifications
// have the state as sender (`notificationSender()`), not the concern's own address.
inline std::shared_ptr<RVModeMachineProtocol> modeMachineOf(const std::shared_ptr<RVAppStateProtocol>& state)
{
    return state ? std::shared_ptr<RVModeMachineProtocol>(state, &state->modeMachine()) : nullptr;
}
inline std::shared_ptr<RVPanelsStateProtocol> panelsStateOf(const std::shared_ptr<RVAppStateProtocol>& state)
{
    return state ? std::shared_ptr<RVPanelsStateProtocol>(state, &state->panelsState()) : nullptr;
}
inline std::shared_ptr<RVViewStateProtocol> viewStateOf(const std::shared_ptr<RVAppStateProtocol>& state)
{
    return state ? std::shared_ptr<RVViewStateProtocol>(state, &state->viewState()) : nullptr;
}
inline std::shared_ptr<RVToolSettingsProtocol> toolSettingsOf(const std::shared_ptr<RVAppStateProtocol>& state)
{
    return state ? std::shared_ptr<RVToolSettingsProtocol>(state, &state->toolSettings()) : nullptr;
}
