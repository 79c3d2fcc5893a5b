#pragma once
// The settings of a window's tools: one object per tool, made on first use and kept; the current
// filter-tuning mode's settings with their typed views; the processor a tool works on; the relays
// through which the gradient bars reach the panels. Main thread only.
#include <QVariantMap>

#include <cstdint>
#include <memory>

class RVAdjustableGradientSettings;
class RVBiColorSettings;
class RVBrushSettings;
class RVBrushStepsProtocol;
class RVCloneAndStampSettings;
class RVCropModeSettings;
class RVDenoiseSettings;
class RVDodgeBurnSettings;
class RVEraseSettings;
class RVFilterSettingsProtocol;
class RVImageProcessorProtocol;
class RVPipetSettings;
class RVSunLightRaysSettings;
class RVTransformSettings;
class RVVignetteSettings;

class RVToolSettingsProtocol {
public:
    virtual ~RVToolSettingsProtocol() = default;

    virtual RVBrushSettings& brushSettings() = 0;
    virtual RVCropModeSettings& cropModeSettings() = 0;
    virtual RVEraseSettings& eraseSettings() = 0;
    virtual RVDenoiseSettings& denoiseSettings() = 0;
    virtual RVTransformSettings& transformSettings() = 0;
    virtual RVCloneAndStampSettings& cloneAndStampSettings() = 0;
    // The brush-like settings that size and softness steps change in a mode; null where a mode
    // has none (or dodge and burn is not being tuned).
    virtual RVBrushStepsProtocol* brushStepsForMode(std::uint64_t mode) = 0;

    virtual std::shared_ptr<RVFilterSettingsProtocol> currentModeFilterSettings() const = 0;
    virtual void setCurrentModeFilterSettings(std::shared_ptr<RVFilterSettingsProtocol> settings) = 0;
    // Typed views of the current filter settings: null unless it is of that class.
    virtual std::shared_ptr<RVPipetSettings> pipetSettings() const = 0;
    virtual std::shared_ptr<RVVignetteSettings> vignetteSettings() const = 0;
    virtual std::shared_ptr<RVBiColorSettings> biColorSettings() const = 0;
    virtual std::shared_ptr<RVAdjustableGradientSettings> adjustableGradientSettings() const = 0;
    virtual std::shared_ptr<RVSunLightRaysSettings> sunLightRaysSettings() const = 0;
    virtual std::shared_ptr<RVDodgeBurnSettings> dodgeBurnSettings() const = 0;

    virtual std::shared_ptr<RVImageProcessorProtocol> workingProcessor() const = 0;
    virtual void setWorkingProcessor(std::shared_ptr<RVImageProcessorProtocol> processor) = 0;

    // The gradient and radial bars' relays, posted on with the application state as sender.
    virtual void focusAreaWithConfiguration(const QVariantMap& configuration) = 0;
    virtual void focusAreaDidChange(const QVariantMap& region) = 0;
    virtual void gradientToolAddModeButtonClicked() = 0;
    virtual void gradientToolSubtractModeButtonClicked() = 0;
    virtual void radialGradientToolInvertButtonClicked() = 0;

    virtual const void* notificationSender() const = 0;
};
