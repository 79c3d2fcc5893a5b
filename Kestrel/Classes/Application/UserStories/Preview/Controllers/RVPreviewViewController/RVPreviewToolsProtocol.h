#pragma once
// What the preview controller asks of the editing tools: the entry configurators of free
// transform, denoise, erase and clone and stamp, made per mode and dropped when it is left, and the
// tools' settings and engine steps it reads at the transitions. The tools implement it; tests give
// doubles.
#include "RVClasses/RVTCropDescription.h"
#include "RVCore/Protocols/RVCoreTypes.h"

#include <QSizeF>
#include <QTransform>

#include <functional>
#include <memory>

class RVMainModelProtocol;
class RVMaskBrushController;

enum class RVToolConfiguratorKind { Transform, Denoise, Erase, Clone };

// Prepares its mode's working copy. `completion` runs once on the main thread when the tool is
// ready, with the clone-and-stamp processor for Clone and null otherwise; free transform announces
// its end with kRVTransformModeConfigurationDidFinish instead and may never call it.
class RVToolConfiguratorProtocol {
public:
    virtual ~RVToolConfiguratorProtocol() = default;
    virtual void configure(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) = 0;
};

// The crop settings: the crop of the tool's session and whether a new one may replace it.
class RVPreviewCropSettingsProtocol {
public:
    virtual ~RVPreviewCropSettingsProtocol() = default;
    virtual const void* notificationSender() const { return this; }
    virtual RVTCropDescription cropDescription() const = 0;
    virtual void setCropDescription(const RVTCropDescription& description) = 0;
    virtual bool isValidCropDescription(const RVTCropDescription& description) const = 0;
};

// The free-transform settings once the configurator has prepared the pictures.
class RVPreviewTransformSettingsProtocol {
public:
    virtual ~RVPreviewTransformSettingsProtocol() = default;
    virtual const void* notificationSender() const { return this; }
    virtual RVLayerPtr transformLayer() const = 0;
    virtual RVImagePtr previewImage() const = 0;
    virtual RVImagePtr backgroundImage() const = 0;
    virtual RVImagePtr maskImage() const = 0;
    virtual bool isLocked() const = 0;
    virtual double aspectRatio() const = 0;
    // The frame's result: the layer's new placement, and its size and angle (degrees) as measured.
    virtual void placeLayer(const QTransform& transform) { (void)transform; }
    // The placements between the two are one drag of the frame.
    virtual void beginDrag() {}
    virtual void endDrag() {}
    virtual void setMeasured(QSizeF size, double angle) { (void)size; (void)angle; }
};

class RVPreviewToolsProtocol {
public:
    virtual ~RVPreviewToolsProtocol() = default;
    // The document whose tools these are; told on every binding of the canvas.
    virtual void setMainModel(const std::shared_ptr<RVMainModelProtocol>& mainModel) { (void)mainModel; }
    // Null when the tool is not available: the preview then lets its transition go on.
    virtual std::unique_ptr<RVToolConfiguratorProtocol> makeConfigurator(RVToolConfiguratorKind kind,
                                                                         const std::shared_ptr<RVMainModelProtocol>& mainModel) = 0;
    virtual RVPreviewCropSettingsProtocol* cropSettings() = 0;
    virtual RVPreviewTransformSettingsProtocol* transformSettings() = 0;
    // Free transform asked for on a loaded image without an image layer: says so to the user and
    // answers YES, and the transition into the mode is called off.
    virtual bool refusesTransform(const std::shared_ptr<RVMainModelProtocol>& mainModel) { (void)mainModel; return false; }

    // The brush: whether a stroke of the edited layer's mask is under way, its brush controller,
    // and the end of drawing on the working processor.
    virtual bool isMaskStrokeInProgress(const RVLayerPtr& layer) { (void)layer; return false; }
    virtual void createBrushController(const RVLayerPtr& layer) { (void)layer; }
    virtual void finishDrawing(const RVImageProcessorPtr& processor) { (void)processor; }
    // The brush of the layer last given to createBrushController(), while that layer lives.
    virtual RVMaskBrushController* brushController() { return nullptr; }
    // Dodge and burn: its layer, made ready without a history step.
    virtual RVLayerPtr dodgeBurnLayer() { return nullptr; }
    virtual void prepareDodgeLayer() {}
};
