#pragma once
// The preview controller's re-rendering: asks the engine for a fast low-resolution render of the
// visible region and then a full one, and for background renders of the whole image, and drops
// every answer that is stale (another processor, region, size or pass) by request identifiers.
#include "RVPreviewRenderTarget.h"
#include "RVUpdatePreviewRequestParameters.h"

#include "RVFoundation/RVScheduler.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class RVPreviewRenderer {
public:
    static constexpr double kFullPassDelay = 0.2;
    static constexpr double kCroppedBackgroundDelay = 0.5;
    static constexpr double kNotCroppedBackgroundDelay = 1.0;
    // Between the starts of two renders of the region under a dragging hand.
    static constexpr double kDraggedRenderInterval = 0.1;

    struct Settings {
        bool enableLowRes = true;
        double lowResRetinaScale = 0.6;
        double lowResNonRetinaScale = 0.85;
        double minSideLength = 200;
        double maxSideLength = 1700;
    };

    explicit RVPreviewRenderer(RVPreviewRenderTarget* target);
    ~RVPreviewRenderer();
    // The canvas went (with its window) before this renderer: renders under way draw nowhere.
    void dropTarget();

    void setSettings(const Settings& settings) { m_settings = settings; }
    void setBackingScaleFactor(double scale) { m_backingScale = scale; }
    double lowresPreviewWithQualityScale() const;
    // The window's mode (3 clone and stamp renders no cropped background, 4 shows none).
    void setCurrentModeProvider(std::function<uint64_t()> provider) { m_currentMode = std::move(provider); }
    // What the canvas is set up for: the mode of its last transition and whether a stroke is drawn.
    struct CanvasState {
        uint64_t segmentMode = 0;
        uint64_t currentMode = 0;
        bool strokeInProgress = false;
    };
    void setCanvasStateProvider(std::function<CanvasState()> provider) { m_canvasState = std::move(provider); }
    // Asked to renew the mask overlay after a mask change.
    void setMaskPreviewHandler(std::function<void()> handler) { m_maskPreview = std::move(handler); }

    RVImageProcessorPtr workingProcessor() const { return m_working; }
    // Cancels the old processor's queue and drops every copy.
    void setWorkingProcessor(const RVImageProcessorPtr& processor);
    // The copies, one per kind of render and one for the lens. Setting one that is already set does
    // nothing; a replaced one has its queue cancelled.
    RVImageProcessorPtr lowResPreviewProcessor() const { return m_lowRes; }
    void setLowResPreviewProcessor(const RVImageProcessorPtr& processor) { replaceCopy(m_lowRes, processor); }
    RVImageProcessorPtr croppedBackgroundProcessor() const { return m_croppedBackground; }
    void setCroppedBackgroundProcessor(const RVImageProcessorPtr& processor) { replaceCopy(m_croppedBackground, processor); }
    RVImageProcessorPtr notCroppedBackgroundProcessor() const { return m_notCroppedBackground; }
    void setNotCroppedBackgroundProcessor(const RVImageProcessorPtr& processor) { replaceCopy(m_notCroppedBackground, processor); }
    RVImageProcessorPtr lensPreviewProcessor() const { return m_lens; }
    void setLensPreviewProcessor(const RVImageProcessorPtr& processor);
    // Drops the four copies (they are made again on demand).
    void dropCopies();

    // The main model the requests are made for: an answer that comes after it changed is dropped.
    void setMainModelIdentity(const void* identity) { m_mainModel = identity; }

    RVUpdatePreviewRequestParameters obtainPreviewRequestParametersForScale(double scale) const;

    // Chooses the passes an engine change needs (user info of the state-change notification).
    void updateImagesWithInfo(const QVariantMap& info);
    void updateLowResPreview(bool quickPreviewMode = false, std::function<void()> completion = {});
    void updatePreview();
    // While the hand drags the image: a full render of the region under it, one at a time and at
    // most one each kDraggedRenderInterval, each shown as it comes; a move meanwhile asks for the
    // next one.
    void updateDraggedPreview();
    void updatePreviewWithQualityScale(double scale, bool updateCompareImage, const RVImageProcessorPtr& processor,
                                       std::function<void()> completion = {});
    void cancelUpdatingPreview();
    void updateCroppedBackground();
    void cancelUpdatingCroppedBackground();
    void updateNotCroppedBackground();
    void cancelUpdatingNotCroppedBackground();

    bool lowResPreview() const { return m_lowResPreview; }
    bool croppedBackgroundValid() const { return m_croppedBackgroundValid; }
    std::optional<QString> updateLowResRequestID() const { return m_lowResID; }
    // A low-resolution answer that arrives after this is dropped (each brush step calls it).
    void clearLowResRequestID() { m_lowResID.reset(); }
    void setWaitCroppedBackgroundHandler(std::function<void(RVImagePtr, RVImagePtr)> handler) { m_waitCropped = std::move(handler); }
    void setWaitNotCroppedBackgroundHandler(std::function<void(RVImagePtr)> handler) { m_waitNotCropped = std::move(handler); }
    // Receives the compare picture of every shown render.
    void setComparePreviewHandler(std::function<void(RVImagePtr)> handler) { m_comparePreview = std::move(handler); }
    // A full render of the whole image (origin 0, 0 and the processor's image size).
    void setHiResPreviewHandler(std::function<void(RVImagePtr)> handler) { m_hiResPreview = std::move(handler); }
    // Every current cropped-background answer (picture and compare picture, either may be null).
    void setCroppedBackgroundHandler(std::function<void(RVImagePtr, RVImagePtr)> handler) { m_croppedBackgroundShown = std::move(handler); }
    // Every current not-cropped answer.
    void setNotCroppedBackgroundHandler(std::function<void(RVImagePtr)> handler) { m_notCroppedShown = std::move(handler); }
    // Told each time the cropped background becomes outdated or current.
    void setCroppedBackgroundValidityHandler(std::function<void(bool)> handler) { m_croppedValidity = std::move(handler); }

private:
    void runCroppedBackground();
    void runNotCroppedBackground();
    void dropInvalidCopies();
    void replaceCopy(RVImageProcessorPtr& slot, const RVImageProcessorPtr& processor);
    void setCroppedBackgroundValid(bool valid);
    uint64_t currentMode() const { return m_currentMode ? m_currentMode() : 0; }
    CanvasState canvasState() const
    {
        CanvasState state = m_canvasState ? m_canvasState() : CanvasState{};
        state.currentMode = currentMode();
        return state;
    }

    RVPreviewRenderTarget* m_target;
    Settings m_settings;
    double m_backingScale = 1.0;
    std::function<uint64_t()> m_currentMode;
    std::function<CanvasState()> m_canvasState;
    std::function<void()> m_maskPreview;
    RVOneShotTimer m_clearMemoryTimer;

    RVImageProcessorPtr m_working;
    RVImageProcessorPtr m_lowRes;
    RVImageProcessorPtr m_croppedBackground;
    RVImageProcessorPtr m_notCroppedBackground;
    RVImageProcessorPtr m_lens;
    const void* m_mainModel = nullptr;

    std::optional<QString> m_lowResID;
    QString m_highResID;
    QString m_croppedBackgroundID;
    QString m_notCroppedBackgroundID;
    RVOneShotTimer m_fullPassTimer;
    RVOneShotTimer m_croppedTimer;
    RVOneShotTimer m_notCroppedTimer;

    std::function<void(RVImagePtr)> m_waitPreview;
    std::function<void(RVImagePtr, RVImagePtr)> m_waitCropped;
    std::function<void(RVImagePtr)> m_waitNotCropped;
    std::function<void(RVImagePtr)> m_comparePreview;
    std::function<void(RVImagePtr)> m_hiResPreview;
    std::function<void(RVImagePtr, RVImagePtr)> m_croppedBackgroundShown;
    std::function<void(RVImagePtr)> m_notCroppedShown;
    std::function<void(bool)> m_croppedValidity;
    bool m_draggedRenderInFlight = false;
    double m_draggedRenderStartedAt = -1e9;
    RVOneShotTimer m_draggedRenderTimer;
    bool m_draggedRenderWanted = false;
    bool m_lowResPreview = false;
    bool m_croppedBackgroundValid = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
