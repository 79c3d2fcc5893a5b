/*
 * Keeps the tool settings behind RVToolSettingsProtocol in two ways. Settings of the fixed tools
 * sit in unique_ptr slots that start empty and are filled by their getters, while the
 * filter-tuning settings are a single shared object, set from outside and offered through typed
 * getters that cast it. Pen and key events come in with a mode and are passed to the settings of
 * that mode's tool. Notifications carry the sender given at construction, which lets observers
 * tell one window's holder from another's.
 */
#pragma once
// The tool settings of one window: each tool's settings made on first use and kept, the current
// filter-tuning settings, the working processor, and the gradient bars' relays, posted with the
// owner's sender.
#include "../Protocols/RVToolSettingsProtocol.h"

#include <QString>

#include <memory>

class QKeyEvent;
class QTabletEvent;
class RVAppStateProtocol;

class RVToolSettingsHolder : public RVToolSettingsProtocol {
public:
    // The erase settings keep `owner`, which posts as `sender`.
    RVToolSettingsHolder(RVAppStateProtocol* owner, const void* sender);
    ~RVToolSettingsHolder() override;
    // Not copyable: the settings are handed out by reference and have one owner.
    RVToolSettingsHolder(const RVToolSettingsHolder&) = delete;
    RVToolSettingsHolder& operator=(const RVToolSettingsHolder&) = delete;

    RVBrushSettings& brushSettings() override;
    RVCropModeSettings& cropModeSettings() override;
    RVEraseSettings& eraseSettings() override;
    RVDenoiseSettings& denoiseSettings() override;
    RVTransformSettings& transformSettings() override;
    RVCloneAndStampSettings& cloneAndStampSettings() override;
    // May create the settings of the asked mode; null for a mode without brush steps. The caller
    // doesn't own the result.
    RVBrushStepsProtocol* brushStepsForMode(std::uint64_t mode) override;

    std::shared_ptr<RVFilterSettingsProtocol> currentModeFilterSettings() const override { return m_currentModeFilterSettings; }
    void setCurrentModeFilterSettings(std::shared_ptr<RVFilterSettingsProtocol> settings) override;
    std::shared_ptr<RVPipetSettings> pipetSettings() const override;
    std::shared_ptr<RVVignetteSettings> vignetteSettings() const override;
    std::shared_ptr<RVBiColorSettings> biColorSettings() const override;
    std::shared_ptr<RVAdjustableGradientSettings> adjustableGradientSettings() const override;
    std::shared_ptr<RVSunLightRaysSettings> sunLightRaysSettings() const override;
    // Also the source of the steps that brushStepsForMode returns for the dodge and burn mode.
    std::shared_ptr<RVDodgeBurnSettings> dodgeBurnSettings() const override;

    std::shared_ptr<RVImageProcessorProtocol> workingProcessor() const override { return m_workingProcessor; }
    void setWorkingProcessor(std::shared_ptr<RVImageProcessorProtocol> processor) override;

    void focusAreaWithConfiguration(const QVariantMap& configuration) override;
    void focusAreaDidChange(const QVariantMap& region) override;
    void gradientToolAddModeButtonClicked() override;
    void gradientToolSubtractModeButtonClicked() override;
    void radialGradientToolInvertButtonClicked() override;

    const void* notificationSender() const override { return m_sender; }

    // Option and the pen reach the settings of the mode's tool (brush and erase only).
    void flagsChanged(std::uint64_t mode, const QKeyEvent& event);
    void proximityChanged(std::uint64_t mode, const QTabletEvent& event);
    void tabletToolDidPress(std::uint64_t mode, bool eraserEnd);

private:
    void post(const QString& notification, const QVariantMap& userInfo = {});

    // Not owned, and passed on when the erase settings are first made, which can be long after
    // construction.
    RVAppStateProtocol* m_owner;
    // Used as an identity for notifications; the holder never dereferences it.
    const void* m_sender;
    // This slot and the five below stay null until their getter is called, so go through the
    // getter rather than the member.
    std::unique_ptr<RVBrushSettings> m_brushSettings;
    std::unique_ptr<RVCropModeSettings> m_cropModeSettings;
    std::unique_ptr<RVEraseSettings> m_eraseSettings;
    std::unique_ptr<RVDenoiseSettings> m_denoiseSettings;
    std::unique_ptr<RVTransformSettings> m_transformSettings;
    std::unique_ptr<RVCloneAndStampSettings> m_cloneAndStampSettings;
    // One object for whichever filter is being tuned; the typed getters return null when it isn't
    // of their type.
    std::shared_ptr<RVFilterSettingsProtocol> m_currentModeFilterSettings;
    std::shared_ptr<RVImageProcessorProtocol> m_workingProcessor;
};
