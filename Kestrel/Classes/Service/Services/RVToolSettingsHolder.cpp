// The tool settings of a window and the gradient bars' relays.
#include "RVToolSettingsHolder.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "../Protocols/RVModes.h"
#include "../Settings/RVBrushSettings.h"
#include "../Settings/RVDodgeBurnSettings.h"
#include "../Settings/RVEraseSettings.h"
#include "../Settings/RVFilterSettings.h"
#include "../Settings/RVToolSettings.h"

#include "RVFoundation/RVNotificationCenter.h"

RVToolSettingsHolder::RVToolSettingsHolder(RVAppStateProtocol* owner, const void* sender)
    : m_owner(owner), m_sender(sender)
{
}

// Defaulted here, after the settings headers are included, because the unique_ptr members need
// complete types to delete what they own.
RVToolSettingsHolder::~RVToolSettingsHolder() = default;

// Fills an empty slot and returns the object in it; later calls return that same object. The
// arguments matter on the call that creates the object and are ignored afterwards. Nothing in the
// class empties a slot, so a returned reference stays valid for as long as the holder lives.
template <typename T, typename... Args>
static T& madeOnFirstUse(std::unique_ptr<T>& slot, Args&&... args)
{
    if (!slot)
        slot = std::make_unique<T>(std::forward<Args>(args)...);
    return *slot;
}

RVBrushSettings& RVToolSettingsHolder::brushSettings() { return madeOnFirstUse(m_brushSettings); }
RVCropModeSettings& RVToolSettingsHolder::cropModeSettings() { return madeOnFirstUse(m_cropModeSettings); }
// The owner pointer is handed over at creation, so it has to outlive the erase settings, not just
// this call.
RVEraseSettings& RVToolSettingsHolder::eraseSettings() { return madeOnFirstUse(m_eraseSettings, m_owner); }
RVDenoiseSettings& RVToolSettingsHolder::denoiseSettings() { return madeOnFirstUse(m_denoiseSettings); }
RVTransformSettings& RVToolSettingsHolder::transformSettings() { return madeOnFirstUse(m_transformSettings); }
RVCloneAndStampSettings& RVToolSettingsHolder::cloneAndStampSettings() { return madeOnFirstUse(m_cloneAndStampSettings); }

// Asking for the brush, clone or erase steps creates those settings if they don't exist yet. Dodge
// and burn differ: their steps come from the current filter-tuning settings, so the result is null
// when those are unset or of another type. Callers must handle null in that mode as well as in the
// modes that fall to the default.
RVBrushStepsProtocol* RVToolSettingsHolder::brushStepsForMode(std::uint64_t mode)
{
    switch (mode) {
    case RVModeBrush: return &brushSettings();
    case RVModeClone: return &cloneAndStampSettings();
    case RVModeErase: return &eraseSettings();
    // The temporary shared_ptr ends with this statement, so the raw pointer is good only while
    // m_currentModeFilterSettings or another owner keeps the object alive. Don't hold it across a
    // call to setCurrentModeFilterSettings.
    case RVModeDodgeBurn: return dodgeBurnSettings().get();
    default: return nullptr;
    }
}

// Swaps the pointer that the typed getters below cast, and posts nothing. Passing null makes all
// of them return null.
void RVToolSettingsHolder::setCurrentModeFilterSettings(std::shared_ptr<RVFilterSettingsProtocol> settings)
{
    m_currentModeFilterSettings = std::move(settings);
}

// This getter and the five after it view the same pointer through a dynamic cast: null means unset
// or of another type. A non-null result shares ownership, so it outlives a later change of the
// current settings.
std::shared_ptr<RVPipetSettings> RVToolSettingsHolder::pipetSettings() const
{
    return std::dynamic_pointer_cast<RVPipetSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVVignetteSettings> RVToolSettingsHolder::vignetteSettings() const
{
    return std::dynamic_pointer_cast<RVVignetteSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVBiColorSettings> RVToolSettingsHolder::biColorSettings() const
{
    return std::dynamic_pointer_cast<RVBiColorSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVAdjustableGradientSettings> RVToolSettingsHolder::adjustableGradientSettings() const
{
    return std::dynamic_pointer_cast<RVAdjustableGradientSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVSunLightRaysSettings> RVToolSettingsHolder::sunLightRaysSettings() const
{
    return std::dynamic_pointer_cast<RVSunLightRaysSettings>(m_currentModeFilterSettings);
}
std::shared_ptr<RVDodgeBurnSettings> RVToolSettingsHolder::dodgeBurnSettings() const
{
    return std::dynamic_pointer_cast<RVDodgeBurnSettings>(m_currentModeFilterSettings);
}

void RVToolSettingsHolder::setWorkingProcessor(std::shared_ptr<RVImageProcessorProtocol> processor)
{
    // Setting the same processor again posts nothing; the comparison is by pointer, not by
    // content.
    if (m_workingProcessor == processor)
        return;
    // Stored before the post, so an observer that asks for the working processor gets the new one.
    m_workingProcessor = std::move(processor);
    RVNotificationCenter::defaultCenter().postOnMainThread(kRVWorkingProcessorDidChange, m_sender);
}

void RVToolSettingsHolder::focusAreaWithConfiguration(const QVariantMap& configuration)
{
    post(kRVToolbarFocusAreaAppearanceNotification, configuration);
}

void RVToolSettingsHolder::focusAreaDidChange(const QVariantMap& region)
{
    post(kRVToolbarFocusAreaRegionDidChangeNotification, region);
}

// The add and subtract buttons share one notification and differ in the mode value: 0 adds, 1
// subtracts.
void RVToolSettingsHolder::gradientToolAddModeButtonClicked()
{
    post(kRVMaskChangeModeNotification, {{kRVMaskModeKey, qint64(0)}});
}

void RVToolSettingsHolder::gradientToolSubtractModeButtonClicked()
{
    post(kRVMaskChangeModeNotification, {{kRVMaskModeKey, qint64(1)}});
}

// Sends 1 on each click under its own notification name, so the value doesn't tell observers
// whether the gradient is now inverted.
void RVToolSettingsHolder::radialGradientToolInvertButtonClicked()
{
    post(kRVRadialGradientToolDidInvertNotification, {{kRVMaskModeKey, qint64(1)}});
}

// Goes through the getters, so the first event in a mode may create that tool's settings. In modes
// other than erase and brush the event is dropped; the two handlers below follow the same pattern.
void RVToolSettingsHolder::flagsChanged(std::uint64_t mode, const QKeyEvent& event)
{
    if (mode == RVModeErase)
        eraseSettings().flagsChanged(event);
    else if (mode == RVModeBrush)
        brushSettings().flagsChanged(event);
}

void RVToolSettingsHolder::proximityChanged(std::uint64_t mode, const QTabletEvent& event)
{
    if (mode == RVModeErase)
        eraseSettings().proximityChanged(event);
    else if (mode == RVModeBrush)
        brushSettings().proximityChanged(event);
}

void RVToolSettingsHolder::tabletToolDidPress(std::uint64_t mode, bool eraserEnd)
{
    if (mode == RVModeErase)
        eraseSettings().syncTabletEraser(eraserEnd);
    else if (mode == RVModeBrush)
        brushSettings().syncTabletEraser(eraserEnd);
}

void RVToolSettingsHolder::post(const QString& notification, const QVariantMap& userInfo)
{
    RVNotificationCenter::defaultCenter().post(notification, m_sender, userInfo);
}
