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

    struct Settings {
        bool enableLowRes = true;
        double lowResRetinaScale = 0.6;
        double lowResNonRetinaScale = 0.85;
        double minSideLength = 200;
        double maxSideLength = 1700;
    };

    explicit RVPreviewRenderer(RVPreviewRenderTarget* target);
    ~RVPreviewRenderer();

    void setSettings(const Settings& settings) { m_settings = settings; }
    void setBackingScaleFactor(double scale) { m_backingScale = scale; }
    double lowresPreviewWithQualityScale() const;
    // The window's mode (3 clone and stamp renders no cropped background, 4 shows none).
    void setCurrentModeProvider(std::function<uint64_t()> provider) { m_currentMode = std::move(provider); }

    RVImageProcessorPtr workingProcessor() const { return m_working; }
    void setWorkingProcessor(const RVImageProcessorPtr& processor);
    RVImageProcessorPtr lowResPreviewProcessor() const { return m_lowRes; }

    RVUpdatePreviewRequestParameters obtainPreviewRequestParametersForScale(double scale) const;

    // Chooses the passes an engine change needs (user info of the state-change notification).
    void updateImagesWithInfo(const QVariantMap& info);
    void updateLowResPreview(bool quickPreviewMode = false, std::function<void()> completion = {});
    void updatePreview();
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
    void setWaitCroppedBackgroundHandler(std::function<void(RVImagePtr, RVImagePtr)> handler) { m_waitCropped = std::move(handler); }
    void setWaitNotCroppedBackgroundHandler(std::function<void(RVImagePtr)> handler) { m_waitNotCropped = std::move(handler); }
    // Receives the compare picture of every shown render.
    void setComparePreviewHandler(std::function<void(RVImagePtr)> handler) { m_comparePreview = std::move(handler); }

private:
    void runCroppedBackground();
    void runNotCroppedBackground();
    void dropInvalidCopies();
    void dropCopies();
    uint64_t currentMode() const { return m_currentMode ? m_currentMode() : 0; }

    RVPreviewRenderTarget* m_target;
    Settings m_settings;
    double m_backingScale = 1.0;
    std::function<uint64_t()> m_currentMode;

    RVImageProcessorPtr m_working;
    RVImageProcessorPtr m_lowRes;
    RVImageProcessorPtr m_croppedBackground;
    RVImageProcessorPtr m_notCroppedBackground;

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
    bool m_lowResPreview = false;
    bool m_croppedBackgroundValid = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
