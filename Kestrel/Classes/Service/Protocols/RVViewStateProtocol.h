#pragma once
// How a window's canvas is viewed: compare, full screen, animation, clipped pixels, the preview's
// state and zoom requests, and the plain flags the preview, the menus and the looks panel keep.
// Setters that announce post with the application state as sender. Main thread only, apart from
// the posts that are always made on the main thread (original image, cropped background).
#include <QImage>

#include <cstdint>

class RVViewStateProtocol {
public:
    virtual ~RVViewStateProtocol() = default;

    virtual bool compareEnabled() const = 0;
    virtual void setCompareEnabled(bool enabled) = 0;
    virtual bool quickCompareEnabled() const = 0;
    virtual void setQuickCompareEnabled(bool enabled) = 0;
    virtual bool isImageFullScreen() const = 0;
    virtual void setImageFullScreen(bool fullScreen) = 0;
    virtual bool isAnimating() const = 0;
    virtual void setAnimating(bool animating) = 0;

    // Clipped pixels: shown only while the mode makes them available.
    virtual bool isClippedPixelsModeAvailable() const = 0;
    virtual void setClippedPixelsModeAvailable(bool available) = 0;
    virtual bool isClippedPixelsShown() const = 0;
    virtual void setClippedPixelsShown(bool shown) = 0;
    virtual bool isColdPixelsShown() const = 0;
    virtual void setColdPixelsShown(bool shown) = 0;
    virtual bool isHotPixelsShown() const = 0;
    virtual void setHotPixelsShown(bool shown) = 0;

    // Preview state and zoom requests.
    virtual bool croppedBackgroundValid() const = 0;
    virtual void setCroppedBackgroundValid(bool valid) = 0;
    virtual void setCroppedLowResShouldBeUpdated(bool update) = 0;
    virtual bool highResImageProcessed() const = 0;
    virtual void setHighResImageProcessed(bool processed) = 0;
    virtual void configureWithOriginalImage(const QImage& image) = 0;
    virtual void zoomWithType(std::int64_t type) = 0;
    virtual void zoomWithType(std::int64_t type, bool animated) = 0;
    virtual void zoomWithPercent(double percent) = 0;

    // Plain flags and values: stored, never announced.
    virtual bool isFitToScreen() const = 0;
    virtual void setFitToScreen(bool v) = 0;
    virtual bool isZoomInAvailable() const = 0;
    virtual void setZoomInAvailable(bool v) = 0;
    virtual bool isZoomOutAvailable() const = 0;
    virtual void setZoomOutAvailable(bool v) = 0;
    virtual bool shouldFitReconfiguredImageToScreen() const = 0;
    virtual void setShouldFitReconfiguredImageToScreen(bool v) = 0;
    virtual bool isNeedValidatePresetGroup() const = 0;
    virtual void setNeedValidatePresetGroup(bool v) = 0;
    virtual bool fileMenuValidationFlag() const = 0;
    virtual void setFileMenuValidationFlag(bool v) = 0;
    virtual bool optionKeyPressed() const = 0;
    virtual void setOptionKeyPressed(bool v) = 0;
    virtual std::int64_t selectedBackgroundColorIdx() const = 0;
    virtual void setSelectedBackgroundColorIdx(std::int64_t v) = 0;
    virtual double imageScale() const = 0;
    virtual void setImageScale(double v) = 0;

    virtual const void* notificationSender() const = 0;
};
