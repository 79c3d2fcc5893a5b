// The application state: its concerns made and tied together, and the window's models.
#include "RVAppStateService.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "RVActiveFilterModel.h"
#include "RVAppStateEventMonitor.h"
#include "RVCorDebugModel.h"
#include "RVImageOrientationModel.h"
#include "RVOverlayPixelsManager.h"

#include "RVFoundation/RVNotificationCenter.h"

// The parts receive this object while it is still being built, so their constructors must not call
// back into it. The lambda looks up the delegate on each call, which lets the panels reach a
// delegate set later.
RVAppStateService::RVAppStateService()
    : m_debugModel(std::make_shared<RVCorDebugModel>()),
      m_eventMonitor(std::make_unique<RVAppStateEventMonitor>(this)),
      m_view(this),
      m_panels(this, m_view, [this](std::int64_t mark) { sendReactionMark(mark); }),
      m_modeMachine(this, *this),
      m_toolSettings(this, this),
      m_overlayPixelsManager(std::make_shared<RVOverlayPixelsManager>())
{
}

// Defined here, where RVAppStateEventMonitor is a complete type, because the unique_ptr holding it
// needs the full type to delete it.
RVAppStateService::~RVAppStateService() = default;

void RVAppStateService::transitionWillStart()
{
    m_panels.saveAdjustersPresetsMode(currentMode());
}

void RVAppStateService::transitionDidPostEscape()
{
    m_panels.restoreAdjustersPresets(fromMode(), toMode(), modeService().navigationMode());
}

void RVAppStateService::transitionDidPostEnd()
{
    // Clipped pixels can be shown in these modes only; ending a transition in RVModeCrop, for
    // example, withdraws them.
    m_view.setClippedPixelsModeAvailable(
        isCurrentMode(modeArray({RVModeHand, RVModeBrush, RVModeGradient, RVModeRadial, RVModeDodgeBurn})));
}

void RVAppStateService::transitionWillRecordEnd()
{
    m_panels.applyUserLevel(toMode());
}

void RVAppStateService::sendReactionMark(std::int64_t mark)
{
    // The locked pointer keeps the delegate alive until its command has returned.
    if (auto delegate = m_delegate.lock())
        delegate->reactionMark(mark);
}

void RVAppStateService::createNewPreset()
{
    RVNotificationCenter::defaultCenter().post(kRVToolbarCreateNewPresetNotification, this);
}

void RVAppStateService::syncWith(const RVAppStateService* other)
{
    if (!other)
        return;
    // The mode is taken over before the panels.
    m_modeMachine.takeModeOf(*other);
    m_panels.syncWith(*other);
}

void RVAppStateService::setOverlayPixelsManager(std::shared_ptr<RVOverlayPixelsManager> manager)
{
    // Null is ignored, so the manager made in the constructor stays until a real one replaces it.
    if (manager)
        m_overlayPixelsManager = std::move(manager);
}

std::shared_ptr<RVCorDebugModel> RVAppStateService::debugModel() const
{
    // The pointer is copied under the lock; the caller's copy keeps the model alive even if
    // setDebugModel replaces it right afterwards.
    std::lock_guard lock(m_debugModelMutex);
    return m_debugModel;
}

void RVAppStateService::setDebugModel(std::shared_ptr<RVCorDebugModel> model)
{
    std::lock_guard lock(m_debugModelMutex);
    m_debugModel = std::move(model);
}

std::shared_ptr<RVImageOrientationModel> RVAppStateService::imageOrientationModel()
{
    // Made on first request and then kept, so callers share one model; unlike debugModel, no lock
    // guards this.
    if (!m_imageOrientationModel)
        m_imageOrientationModel = std::make_shared<RVImageOrientationModel>();
    return m_imageOrientationModel;
}

std::shared_ptr<RVActiveFilterModel> RVAppStateService::activeFilterModel()
{
    if (!m_activeFilterModel)
        m_activeFilterModel = std::make_shared<RVActiveFilterModel>();
    return m_activeFilterModel;
}
