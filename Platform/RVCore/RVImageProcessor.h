#pragma once
// The image processor: the decoded source (shared by copies), the layer stack, the history
// manager, and renders on worker threads whose answers come back on the main thread.
#include "RVCore/Protocols/RVImageProcessorProtocol.h"

#include "RVCore/RVTurnedCropRegion.h"
#include "RVCore/RVVeskIncludes.h"

#include <QMutex>
#include <QSet>

#include <atomic>
#include <optional>

class RVAdjustmentLayer;

class RVImageProcessor final : public RVProject18ImageProcessorProtocol, public std::enable_shared_from_this<RVImageProcessor> {
public:
    // A processor with a history manager of its own.
    static std::shared_ptr<RVImageProcessor> make();
    ~RVImageProcessor() override;

    void loadImageFromURLs(const QList<QUrl>& urls, const QList<QUrl>& precachedJpgURLs, bool useFastRaw,
                           bool loadInitialInMain, RVLoadCompletion completion) override;
    void loadImageFromURLs(const QList<QUrl>& urls, bool useFastRaw, RVLoadCompletion completion) override;
    bool isLoaded() const override { return m_source != nullptr; }
    QVariantMap loadedImageState() const override;
    QSizeF imageSize() const override;
    QSizeF canvasSize() const override;
    int64_t orientation() const override;
    int64_t userOrientation() const override { return m_userOrientation; }
    QVariantMap exifInfo() const override;
    bool isRaw() const override;
    QString imagePath() const override { return m_path; }

    void processImageRect(const QRectF& rect, const QSizeF& fitSize, bool obtainOriginalRoi, bool async,
                          RVRenderCompletion completion) override;
    void processImageRect(const QRectF& rect, const QSizeF& fitSize, bool async, RVRenderCompletion completion) override;
    void processLowResImageRect(const QRectF& rect, const QSizeF& fitSize, RVRenderCompletion completion) override;
    void processLowResWithCompletionHandler(RVRenderCompletion completion) override;
    void processLowResAndClampResultWithCompletionHandler(RVRenderCompletion completion) override;
    void processFullSizeImage(const QString& colorSpace, const QSizeF& newSize, int depth, bool disableShowMask,
                              bool disableHotPixels, bool disableColdPixels, bool disableCache, bool async,
                              RVRenderCompletion completion) override;
    void exportToFile(const RVExportFileRequest& request, RVRenderCompletion completion) override;
    void setRequestTag(const QString& tag) override { m_tag = tag; }
    void cancelImageProcessingOperations() override;
    void cancelProcessingQueue() override;
    bool isInvalid() const override { return m_invalid; }
    void setInvalid(bool invalid) override;
    void clearMemory() override;
    void setNeedsDisplay() override;

    bool notify() const override { return m_notify; }
    void setNotify(bool notify) override { m_notify = notify; }
    void setLowResMode(bool lowRes) override { m_lowResMode = lowRes; }
    void setExportMode(bool exportMode) override { m_exportMode = exportMode; }
    bool showMask() const override { return m_showMask; }
    void setShowMask(bool show) override;
    bool showHotPixels() const override { return m_showHotPixels; }
    void setShowHotPixels(bool show) override { m_showHotPixels = show; }
    bool showColdPixels() const override { return m_showColdPixels; }
    void setShowColdPixels(bool show) override { m_showColdPixels = show; }

    void obtainSyncronizedCopy(RVProcessorCompletion completion) override;
    void obtainSyncronizedCopyForExport(RVProcessorCompletion completion) override;
    void obtainCopyAndDisableShowMask(bool disableShowMask, RVProcessorCompletion completion) override;
    void obtainProcessorWithRasterizedImage(RVProcessorCompletion completion) override;

    RVLayerList layers() const override { return m_layers; }
    RVLayerPtr initialLayer() const override { return m_layers.isEmpty() ? nullptr : m_layers.first(); }
    RVLayerPtr getLastTextureLayer() const override { return m_layers.size() > 1 ? m_layers.last() : nullptr; }
    RVLayerPtr activeLayer() const override { return m_active; }
    void setActiveLayer(const RVLayerPtr& layer) override;
    RVLayerPtr editedLayer() const override { return m_edited; }
    void setEditedLayer(const RVLayerPtr& layer) override;
    RVLayerPtr createLayerAtIndex(int64_t index) override;
    RVLayerPtr createSharpenLayerWithLevel(double level, int64_t index) override;
    void insertLayer(const RVLayerPtr& layer, int64_t index) override;
    void removeLayer(const RVLayerPtr& layer) override;
    void moveLayer(const RVLayerPtr& layer, int64_t index) override;
    bool canEditLayer(const RVLayerPtr& layer) const override;
    bool canAddNewLayers() const override;
    bool canAddNewFilters() const override;
    void applyPresetWithLayers(const RVLayerList& layers, const QString& presetUUID, const RVLayerPtr& onLayer) override;
    void rotateFlip(int64_t operation) override;
    QList<double> hdrEVValues() const override { return m_hdrEVValues; }
    RVTCropDescription cropDescription() const override { return m_crop; }
    void setCropDescription(const RVTCropDescription& crop) override;

    const RVEffectsProviderProtocol& effectsProvider() const override;
    RVHistoryManagerPtr historyManager() const override { return m_history; }
    void setHistoryManager(const RVHistoryManagerPtr& manager) override;

    QVariantMap serializeState() const override;
    bool restoreState(const QVariantMap& state) override;
    vesk::Stack engineStack() const override;
    RVImagePtr originalCroppedLowResImage() const override;

    void obtainMaskPreview(const RVLayerPtr& layer, const QSizeF& size, std::function<void(RVImagePtr image)> completion) override;
    void obtainCloneAndStampProcessor(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) override;
    void obtainLuminosityMask(std::function<void(RVMaskBufferPtr mask)> completion) override;
    void mergeLayersWithIndexes(const QList<int>& indexes, int64_t leaveState, std::function<void()> completion) override;

    RVLayerPtr createImageLayerAtIndex(int64_t index) override;
    void setLayerImageFromURL(const RVLayerPtr& layer, const QUrl& url,
                              std::function<void(bool ok, RVLayerImageError error)> completion) override;
    RVLayerPtr duplicateLayer(const RVLayerPtr& layer) override;
    bool canRemoveLayer(const RVLayerPtr& layer) const override;
    bool canDuplicateLayer(const RVLayerPtr& layer) const override;
    QString incrementedLayerName(const QString& name, int64_t startIndex) const override;
    void obtainLayerThumbnail(const RVLayerPtr& layer, const QSizeF& size, std::function<void(RVImagePtr image)> completion) override;

    bool migrateBrushStackToLayerMask() override { return false; }   // masks are always layer masks here

    // Sets the decoded image directly (copies, working copies of tools, tests).
    void setSource(std::shared_ptr<const vesk::Source> source);
    std::shared_ptr<const vesk::Source> source() const { return m_source; }
    static constexpr int kMaxLayers = 32;
    static constexpr double kLowResSide = 1024;

private:
    RVImageProcessor() = default;
    // The layer or filter (at any depth) with `uuid`; none for an empty or unknown one.
    RVLayerPtr layerWithUUID(const QString& uuid) const;
    struct RenderJob {
        QRect region;            // engine coordinates (top-left), empty: whole image
        QRectF modelRect;        // as asked (bottom-left)
        QSize fitSize;
        bool lowResolution = false;
        bool original = false;   // also render the image without layers
        bool overlayMask = false;
        bool fullPass = false;   // also deliver a low-resolution picture first
        int supersedes = 0;      // 1 preview, 2 low-resolution preview: a newer one cancels this
        bool cropped = false;    // a region of the cropped picture: a turned crop turns it
    };
    // A cropped job under a turned crop: the upright part of the image that the region needs, to be
    // turned into the region's picture (top-left oriented pixels).
    // The turn the engine renders a region of a turned crop with; none for other renders.
    std::optional<RVTurnedCropRegion::SourceTurn> cropTurn(const RenderJob& job) const;
    void startRender(RenderJob job, bool async, RVRenderCompletion completion);
    // Runs `work` on the processor's queue (a worker when `async`) and hands its result to `finish`
    // on the main thread exactly once. Unless `answerStands`, a request cancelled meanwhile, or
    // whose processor went away or was invalidated, answers "cancelled".
    void runJob(const vesk::CancelFlag& cancel, bool async, bool answerStands, std::function<RVRenderResult()> work,
                std::function<void(RVRenderResult)> finish);
    // The completion with the region and the request tag (or the error) filled in.
    std::function<void(RVRenderResult)> finisher(const QRectF& modelRect, RVRenderCompletion completion) const;
    // Answers at once (on the next main-queue turn when `async`) when nothing can be rendered.
    bool refuseWithoutImage(bool async, const std::function<void(RVRenderResult)>& finish) const;
    // The whole oriented image at `size` (empty: full size), cancellable with the processor's queue.
    vesk::OutputOptions outputOptions(const QSizeF& size, const QString& colorSpace, int depth);
    QRect engineRegion(const QRectF& modelRect) const;
    // A job for `modelRect` (bottom-left image pixels) fitted into `fitSize`.
    RenderJob regionJob(const QRectF& modelRect, const QSize& fitSize) const;
    std::shared_ptr<RVImageProcessor> makeCopy(bool forExport) const;
    void followOriginal();
    void deliverCopy(std::shared_ptr<RVImageProcessor> copy, RVProcessorCompletion completion) const;
    // Leave states all, visible and stamped: the composite up to the highest index becomes the
    // pixels of one layer (RVImageProcessorLayers.cpp).
    void mergeIntoOneLayer(const QList<int>& indexes, int64_t leaveState, std::function<void()> completion);
    void attachLayer(const RVLayerPtr& layer);
    void post(const QString& name, const QVariantMap& info = {}) const;
    void changed(const QString& name);
    vesk::CancelFlag newCancelFlag();

    std::shared_ptr<const vesk::Source> m_source;
    QString m_path;
    mutable QString m_cameraFactsPath;
    mutable QVariantMap m_cameraFacts;
    RVLayerList m_layers;
    RVLayerPtr m_active;
    RVLayerPtr m_edited;
    RVHistoryManagerPtr m_history;
    QString m_tag;
    QList<double> m_hdrEVValues;
    RVTCropDescription m_crop;
    // The last unedited low-resolution picture and the crop it was made for.
    mutable RVImagePtr m_originalCroppedLowRes;
    mutable QRect m_originalCroppedLowResRegion;
    mutable int m_originalCroppedLowResOrientation = 1;
    std::weak_ptr<RVImageProcessor> m_syncOriginal;   // set on synchronized copies
    mutable QSet<QString> m_reportedUnknown;   // unknown stack identifiers already logged, once each
    QVariantMap m_syncedState;
    int m_userOrientation = 1;   // rotations and flips the user applied, as an EXIF orientation
    bool m_notify = true;
    bool m_lowResMode = false;
    bool m_exportMode = false;
    bool m_showMask = false;
    bool m_showHotPixels = false;
    bool m_showColdPixels = false;
    std::atomic<bool> m_invalid{false};
    mutable QMutex m_cancelLock;
    vesk::CancelFlag m_loadCancel;   // the running load's
    QList<vesk::CancelFlag> m_pending;
    vesk::CancelFlag m_latest[3];   // the newest request of each superseding kind
};
