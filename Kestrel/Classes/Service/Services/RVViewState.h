/*
 * Keeps the view flags of one window and turns changes and requests into notifications that carry
 * the window's sender. The setters written out in this header only store their value, so whoever
 * depends on one of those has to read it again; the ones defined out of line also post. Zoom
 * requests and the original image are passed on in a notification and leave no trace in the
 * members. The clipped pixel flags depend on each other: cold and hot can be on only while their
 * mode is available, and their last state is saved when it goes away.
 */
#pragma once
// How one window's canvas is viewed: compare, full screen, animation, clipped pixels, the
// preview's state, zoom requests and plain flags. Changes post with the owner's sender.
#include "../Protocols/RVViewStateProtocol.h"

#include <QString>
#include <QVariantMap>

class RVViewState : public RVViewStateProtocol {
public:
    // The sender is kept as a bare pointer that this class neither owns nor dereferences. It only
    // identifies the source of the notifications.
    explicit RVViewState(const void* sender) : m_sender(sender) {}

    // Quick compare hides compare without clearing it. With both flags on this returns false, and
    // once quick compare goes off it returns true again, although only the quick compare
    // notification is posted.
    bool compareEnabled() const override { return m_compareEnabled && !m_quickCompareEnabled; }
    void setCompareEnabled(bool enabled) override;
    bool quickCompareEnabled() const override { return m_quickCompareEnabled; }
    void setQuickCompareEnabled(bool enabled) override;
    bool isImageFullScreen() const override { return m_imageFullScreen; }
    void setImageFullScreen(bool fullScreen) override;
    bool isAnimating() const override { return m_animating; }
    void setAnimating(bool animating) override;

    bool isClippedPixelsModeAvailable() const override { return m_clippedPixelsModeAvailable; }
    void setClippedPixelsModeAvailable(bool available) override;
    // True when at least one kind is shown; use the two separate getters to tell which.
    bool isClippedPixelsShown() const override { return m_coldPixelsShown || m_hotPixelsShown; }
    void setClippedPixelsShown(bool shown) override;
    bool isColdPixelsShown() const override { return m_coldPixelsShown; }
    void setColdPixelsShown(bool shown) override;
    bool isHotPixelsShown() const override { return m_hotPixelsShown; }
    void setHotPixelsShown(bool shown) override;

    bool croppedBackgroundValid() const override { return m_croppedBackgroundValid; }
    void setCroppedBackgroundValid(bool valid) override;
    void setCroppedLowResShouldBeUpdated(bool update) override;
    bool highResImageProcessed() const override { return m_highResImageProcessed; }
    void setHighResImageProcessed(bool processed) override;
    void configureWithOriginalImage(const QImage& image) override;
    void zoomWithType(std::int64_t type) override;
    void zoomWithType(std::int64_t type, bool animated) override;
    void zoomWithPercent(double percent) override;

    bool isFitToScreen() const override { return m_fitToScreen; }
    // This setter and those below it down to setImageScale() post nothing, even when the value
    // changes.
    void setFitToScreen(bool v) override { m_fitToScreen = v; }
    bool isZoomInAvailable() const override { return m_zoomInAvailable; }
    void setZoomInAvailable(bool v) override { m_zoomInAvailable = v; }
    bool isZoomOutAvailable() const override { return m_zoomOutAvailable; }
    void setZoomOutAvailable(bool v) override { m_zoomOutAvailable = v; }
    bool shouldFitReconfiguredImageToScreen() const override { return m_shouldFitReconfiguredImageToScreen; }
    void setShouldFitReconfiguredImageToScreen(bool v) override { m_shouldFitReconfiguredImageToScreen = v; }
    bool isNeedValidatePresetGroup() const override { return m_needValidatePresetGroup; }
    void setNeedValidatePresetGroup(bool v) override { m_needValidatePresetGroup = v; }
    bool fileMenuValidationFlag() const override { return m_fileMenuValidationFlag; }
    void setFileMenuValidationFlag(bool v) override { m_fileMenuValidationFlag = v; }
    bool optionKeyPressed() const override { return m_optionKeyPressed; }
    void setOptionKeyPressed(bool v) override { m_optionKeyPressed = v; }
    std::int64_t selectedBackgroundColorIdx() const override { return m_selectedBackgroundColorIdx; }
    void setSelectedBackgroundColorIdx(std::int64_t v) override { m_selectedBackgroundColorIdx = v; }
    double imageScale() const override { return m_imageScale; }
    void setImageScale(double v) override { m_imageScale = v; }

    // Listeners can compare a notification's sender with this pointer to pick out the changes of
    // one window.
    const void* notificationSender() const override { return m_sender; }

private:
    void post(const QString& notification, const QVariantMap& userInfo = {});

    const void* m_sender;
    bool m_compareEnabled = false;
    bool m_quickCompareEnabled = false;
    bool m_imageFullScreen = false;
    bool m_animating = false;
    bool m_clippedPixelsModeAvailable = false;
    bool m_coldPixelsShown = false;
    bool m_hotPixelsShown = false;
    // The saved pair is written only when the clipped pixels mode becomes unavailable, and brings
    // the flags back when it returns. Both start false, so the first time the mode becomes
    // available nothing is switched on.
    bool m_savedColdPixelsShown = false;
    bool m_savedHotPixelsShown = false;
    bool m_croppedBackgroundValid = false;
    bool m_highResImageProcessed = false;
    bool m_fitToScreen = false;
    bool m_zoomInAvailable = false;
    bool m_zoomOutAvailable = false;
    bool m_shouldFitReconfiguredImageToScreen = false;
    bool m_needValidatePresetGroup = false;
    bool m_fileMenuValidationFlag = false;
    bool m_optionKeyPressed = false;
    // The start value is the largest a std::int64_t can hold, so adding one to it would overflow.
    // Code that uses it as an index has to check the range first.
    std::int64_t m_selectedBackgroundColorIdx = 9223372036854775807LL;
    // Zero until setImageScale() is first called, so a caller that divides by the scale must check
    // for it.
    double m_imageScale = 0;
};
