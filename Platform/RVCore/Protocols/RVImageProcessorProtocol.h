#pragma once
// The engine's image processor: one decoded image, its layer stack (index 0 is the bottom,
// initialLayer), renders of any region at any size, and one history manager. Every completion
// runs on the main thread exactly once, also on failure and after cancellation.
#include "RVCore/Protocols/RVCoreTypes.h"
#include "RVClasses/RVTCropDescription.h"
#include "RVCore/Protocols/RVEffectsProviderProtocol.h"

namespace vesk { struct Stack; }

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

// Why a render or an export gave no result.
enum class RVRenderErrorKind {
    None,
    Cancelled,   // cancelled, superseded, or its processor invalidated or gone
    NoImage,     // nothing is loaded
    Failed,      // the engine could not render (see the message)
    NotWritten,  // the file could not be written; systemError says why when the system told
};

struct RVRenderResult {
    RVImagePtr image;          // null on failure or cancellation
    RVImagePtr secondImage;    // the low-resolution picture when a full pass was asked
    RVImagePtr compareImage;   // the "before" picture when asked
    QRectF rect;               // the rendered region, image pixels, bottom-left origin
    QSizeF size;               // the rendered size in pixels
    QString info;              // the request tag; "cancelled" or the error otherwise
    QString error;             // a message for people; empty on success
    RVRenderErrorKind errorKind = RVRenderErrorKind::None;
    int systemError = 0;       // the errno of the failed write (NotWritten), 0 when none was given
    bool cancelled() const { return errorKind == RVRenderErrorKind::Cancelled; }
};

// A file written from the whole edited image.
struct RVExportFileRequest {
    QString path;
    QString format = QStringLiteral("jpeg");       // jpeg, png, tiff, webp
    int depth = 8;                                 // 8 or 16 (png, tiff)
    int quality = 90;
    QString colorSpace = QStringLiteral("srgb");   // srgb, adobergb, prophoto, or an ICC file path
    QSizeF size;                                   // oriented like canvasSize(); empty: the crop's size
    QString tiffCompression = QStringLiteral("deflate");   // none, lzw, deflate, packbits, jpeg, original
    double dpi = 0;                                // resolution written, dots per inch; 0: none
    bool keepMetadata = true;                      // the original's EXIF, IPTC and XMP, upright
    bool keepLocation = false;                     // ... with their GPS positions
    QString metadataPath;                          // where the metadata come from; empty: the image's file
};

using RVRenderCompletion = std::function<void(const RVRenderResult& result)>;
using RVLoadCompletion = std::function<void(bool ok, RVImagePtr initialImage, QString error)>;
using RVProcessorCompletion = std::function<void(RVImageProcessorPtr copy)>;

// What a merge leaves: all layers merged, the visible ones merged, a new stamped layer on top, or
// each given layer rasterized in place (its filters baked into its pixels).
// Why an image layer could not be filled from a file.
enum class RVLayerImageError {
    None = 0,
    Unreadable = 1,   // the file cannot be opened or decoded
    TooSmall = 2,     // under 50 × 50 pixels
    Failed = 3,       // no picture loaded, or the engine failed
};

enum RVMergeLeaveState : int64_t {
    RVMergeLeaveStateAll = 0,
    RVMergeLeaveStateVisible = 1,
    RVMergeLeaveStateStamped = 2,
    RVMergeLeaveStateRasterize = 3,
};

class RVImageProcessorProtocol {
public:
    virtual ~RVImageProcessorProtocol() = default;

    // Loading
    virtual void loadImageFromURLs(const QList<QUrl>& urls, const QList<QUrl>& precachedJpgURLs, bool useFastRaw,
                                   bool loadInitialInMain, RVLoadCompletion completion) = 0;
    virtual void loadImageFromURLs(const QList<QUrl>& urls, bool useFastRaw, RVLoadCompletion completion) = 0;
    virtual bool isLoaded() const = 0;
    virtual QVariantMap loadedImageState() const = 0;   // {"path", "width", "height", "orientation", "isRaw", "bitDepth"}
    virtual QSizeF imageSize() const = 0;               // oriented, full resolution
    virtual QSizeF canvasSize() const = 0;              // the cropped image, or the whole one
    virtual int64_t orientation() const = 0;            // EXIF 1..8 of the file
    virtual int64_t userOrientation() const { return 1; }   // the user's turns and flips, EXIF 1..8
    // Includes "extension" and the camera facts of RVImageUtils::exifWithPath ("ISO", "FNumber", ...).
    virtual QVariantMap exifInfo() const = 0;
    virtual bool isRaw() const = 0;
    virtual QString imagePath() const = 0;

    // Rendering; the tag given to tagRequests() comes back as the result's info.
    virtual void processImageRect(const QRectF& rect, const QSizeF& fitSize, bool obtainOriginalRoi, bool async,
                                  RVRenderCompletion completion) = 0;
    virtual void processImageRect(const QRectF& rect, const QSizeF& fitSize, bool async, RVRenderCompletion completion) = 0;
    virtual void processLowResImageRect(const QRectF& rect, const QSizeF& fitSize, RVRenderCompletion completion) = 0;
    virtual void processLowResWithCompletionHandler(RVRenderCompletion completion) = 0;
    // The low-resolution picture of the whole (cropped) image, clamped to displayable values.
    virtual void processLowResAndClampResultWithCompletionHandler(RVRenderCompletion completion) = 0;
    // The whole image at `newSize` (oriented; empty: full size) in the colour space (empty: sRGB)
    // and depth (8 or 16) asked, through the engine's export path.
    virtual void processFullSizeImage(const QString& colorSpace, const QSizeF& newSize, int depth, bool disableShowMask,
                                      bool disableHotPixels, bool disableColdPixels, bool disableCache, bool async,
                                      RVRenderCompletion completion) = 0;
    // Renders and writes the file on the processor's queue; the result carries no image.
    virtual void exportToFile(const RVExportFileRequest& request, RVRenderCompletion completion) = 0;
    virtual void setRequestTag(const QString& tag) = 0;
    virtual void cancelImageProcessingOperations() = 0;
    virtual void cancelProcessingQueue() = 0;
    virtual bool isInvalid() const = 0;
    virtual void setInvalid(bool invalid) = 0;
    virtual void clearMemory() = 0;
    virtual void setNeedsDisplay() = 0;                 // posts kRVImageProcessorDidUpdate

    // Modes
    virtual bool notify() const = 0;
    virtual void setNotify(bool notify) = 0;            // off: no notifications (export copies)
    virtual void setLowResMode(bool lowRes) = 0;
    virtual void setExportMode(bool exportMode) = 0;
    virtual bool showMask() const = 0;
    virtual void setShowMask(bool show) = 0;
    virtual bool showHotPixels() const = 0;
    virtual void setShowHotPixels(bool show) = 0;
    virtual bool showColdPixels() const = 0;
    virtual void setShowColdPixels(bool show) = 0;

    // Copies share the decoded source; layers and history are copied.
    virtual void obtainSyncronizedCopy(RVProcessorCompletion completion) = 0;
    virtual void obtainSyncronizedCopyForExport(RVProcessorCompletion completion) = 0;
    virtual void obtainCopyAndDisableShowMask(bool disableShowMask, RVProcessorCompletion completion) = 0;
    // A new processor whose image is the flattened current result (null on failure).
    virtual void obtainProcessorWithRasterizedImage(RVProcessorCompletion completion) = 0;

    // Layers
    virtual RVLayerList layers() const = 0;
    virtual RVLayerPtr initialLayer() const = 0;
    virtual RVLayerPtr getLastTextureLayer() const = 0;   // the topmost image layer above the initial one
    virtual RVLayerPtr activeLayer() const = 0;
    virtual void setActiveLayer(const RVLayerPtr& layer) = 0;
    virtual RVLayerPtr editedLayer() const = 0;
    virtual void setEditedLayer(const RVLayerPtr& layer) = 0;
    virtual RVLayerPtr createLayerAtIndex(int64_t index) = 0;
    virtual RVLayerPtr createSharpenLayerWithLevel(double level, int64_t index) = 0;
    virtual void insertLayer(const RVLayerPtr& layer, int64_t index) = 0;
    virtual void removeLayer(const RVLayerPtr& layer) = 0;
    virtual void moveLayer(const RVLayerPtr& layer, int64_t index) = 0;
    virtual bool canEditLayer(const RVLayerPtr& layer) const = 0;
    virtual bool canAddNewLayers() const = 0;
    virtual bool canAddNewFilters() const = 0;
    // Replaces the filters of `onLayer` with `layers` and ties it to the look.
    virtual void applyPresetWithLayers(const RVLayerList& layers, const QString& presetUUID, const RVLayerPtr& onLayer) = 0;
    virtual void rotateFlip(int64_t operation) = 0;   // 0 left, 1 right, 2 horizontal, 3 vertical
    virtual QList<double> hdrEVValues() const = 0;
    // The crop of the whole stack (posts the will/did change notifications; one history step).
    virtual RVTCropDescription cropDescription() const = 0;
    virtual void setCropDescription(const RVTCropDescription& crop) = 0;

    virtual const RVEffectsProviderProtocol& effectsProvider() const = 0;
    virtual RVHistoryManagerPtr historyManager() const = 0;
    virtual void setHistoryManager(const RVHistoryManagerPtr& manager) = 0;

    // The state history keeps: {"Layers": [...], "ActiveLayer", "EditedLayer", "Orientation"}.
    virtual QVariantMap serializeState() const = 0;
    virtual bool restoreState(const QVariantMap& state) = 0;
    // The stack as the pixel engine reads it.
    virtual vesk::Stack engineStack() const = 0;
    // The unedited image inside the crop at a low resolution, at once: what the canvas shows until
    // the first render arrives. Null while nothing is loaded.
    virtual RVImagePtr originalCroppedLowResImage() const { return nullptr; }
    virtual RVImagePtr originalCroppedImageForCompare() const { return originalCroppedLowResImage(); }

    // A picture of a layer's mask at a size, for the mask buttons and overlays.
    virtual void obtainMaskPreview(const RVLayerPtr& layer, const QSizeF& size,
                                   std::function<void(RVImagePtr image)> completion) = 0;
    // The brightness of the image through the enabled layers as a full-resolution mask (white
    // 255); null on failure.
    virtual void obtainLuminosityMask(std::function<void(RVMaskBufferPtr mask)> completion) = 0;
    // Merges the top-level layers at `indexes` as `leaveState` says (see RVMergeLeaveState); the
    // completion runs once, also when nothing could be merged.
    virtual void mergeLayersWithIndexes(const QList<int>& indexes, int64_t leaveState, std::function<void()> completion) = 0;
    // Layer operations of the layers panel. A new image layer holds no pixels until
    // setLayerImageFromURL() fills it; its completion runs once on the main thread.
    virtual RVLayerPtr createImageLayerAtIndex(int64_t index) { return createLayerAtIndex(index); }
    virtual void setLayerImageFromURL(const RVLayerPtr& layer, const QUrl& url,
                                      std::function<void(bool ok, RVLayerImageError error)> completion)
    {
        if (completion)
            completion(false, RVLayerImageError::Failed);
    }
    // A copy of a top-level layer (filters, mask, pixels) directly above it, made active; null when
    // it cannot be copied.
    virtual RVLayerPtr duplicateLayer(const RVLayerPtr& layer) { return nullptr; }
    virtual bool canRemoveLayer(const RVLayerPtr& layer) const { return false; }
    virtual bool canDuplicateLayer(const RVLayerPtr& layer) const { return false; }
    // The picture a top-level layer holds (the initial layer: the unedited image) fitted into
    // `size`; null for a layer without pixels. The completion runs on the main thread.
    virtual void obtainLayerThumbnail(const RVLayerPtr& layer, const QSizeF& size, std::function<void(RVImagePtr image)> completion)
    {
        if (completion)
            completion(nullptr);
    }
    // `name`, or `name` followed by the first number from `startIndex` that no layer is called yet.
    virtual QString incrementedLayerName(const QString& name, int64_t startIndex) const { return name; }
    virtual void obtainCloneAndStampProcessor(std::function<void(std::shared_ptr<RVCloneAndStampProcessorProtocol>)> completion) = 0;
};

#include "RVCore/Protocols/RVCor18ImageProcessorProtocol.h"   // the specialisations, for callers of this header
#include "RVCore/Protocols/RVProject18ImageProcessorProtocol.h"
