// The view state of a window: compare, full screen, animation, clipped pixels, preview state and
// zoom requests.
#include "RVViewState.h"

#include "../Protocols/RVAppStateNotifications.h"
#include "RVFoundation/RVNotificationCenter.h"

void RVViewState::post(const QString& notification, const QVariantMap& userInfo)
{
    RVNotificationCenter::defaultCenter().post(notification, m_sender, userInfo);
}

// The raw flag is stored and posted here, while compareEnabled() also looks at quick compare: a
// listener told true can still read false from the getter while quick compare is on.
void RVViewState::setCompareEnabled(bool enabled)
{
    if (m_compareEnabled == enabled)
        return;
    m_compareEnabled = enabled;
    post(kRVTopbarCompareNotification, {{kRVFlagKey, enabled}});
}

void RVViewState::setQuickCompareEnabled(bool enabled)
{
    if (m_quickCompareEnabled == enabled)
        return;
    m_quickCompareEnabled = enabled;
    post(kRVTopbarQuickCompareNotification, {{kRVFlagKey, enabled}});
}

void RVViewState::setImageFullScreen(bool fullScreen)
{
    if (m_imageFullScreen == fullScreen)
        return;
    m_imageFullScreen = fullScreen;
    post(kRVImageFullScreenDidChangeNotification);
}

void RVViewState::setAnimating(bool animating)
{
    if (m_animating == animating)
        return;
    m_animating = animating;
    post(kRVAnimatingStatusDidChange);
}

void RVViewState::setCroppedBackgroundValid(bool valid)
{
    // Only the step from false to true is announced. The old value has to be read before the store
    // on the next line; a repeated true, or a change to false, is stored silently.
    const bool becameValid = valid && !m_croppedBackgroundValid;
    m_croppedBackgroundValid = valid;
    if (becameValid)
        RVNotificationCenter::defaultCenter().postOnMainThread(RVCroppedBackgroundDidBecomeValidNotification, m_sender);
}

// The argument is ignored and nothing is stored: each call posts a request, whichever value is
// passed.
void RVViewState::setCroppedLowResShouldBeUpdated(bool)
{
    RVNotificationCenter::defaultCenter().postOnMainThread(RVCroppedLowResShouldBeUpdatedNotification, m_sender);
}

// There is no check for an unchanged value, so setting the same state again posts again.
void RVViewState::setHighResImageProcessed(bool processed)
{
    m_highResImageProcessed = processed;
    post(kRVHighResImageProcessedStateDidChange);
}

void RVViewState::configureWithOriginalImage(const QImage& image)
{
    RVNotificationCenter::defaultCenter().postOnMainThread(kRVPreviewConfigureOriginalImageNotification, m_sender,
                                                           {{kRVOriginalImageKey, image}});
}

void RVViewState::zoomWithType(std::int64_t type)
{
    post(kRVPreviewDidSelectedZoomNotification, {{kRVZoomTypeKey, qint64(type)}});
}

void RVViewState::zoomWithType(std::int64_t type, bool animated)
{
    post(kRVPreviewDidSelectedZoomNotification, {{kRVZoomTypeKey, qint64(type)}, {kRVZoomAnimatedKey, animated}});
}

void RVViewState::zoomWithPercent(double percent)
{
    // A percent request always carries type 5 with the percent beside it. The scale stored in
    // m_imageScale is left alone.
    post(kRVPreviewDidSelectedZoomNotification, {{kRVZoomTypeKey, qint64(5)}, {kRVZoomPercentKey, percent}});
}

void RVViewState::setClippedPixelsModeAvailable(bool available)
{
    if (m_clippedPixelsModeAvailable == available)
        return;
    // Past the early return, a mode that is still available is about to go away. The flags are
    // saved now because the setters below clear them.
    if (m_clippedPixelsModeAvailable) {
        m_savedColdPixelsShown = m_coldPixelsShown;
        m_savedHotPixelsShown = m_hotPixelsShown;
    }
    // This must come before the two setters, which mask their argument with it. With cold on and
    // hot off, losing the mode saves true and false and clears cold; regaining it turns cold back
    // on and leaves hot off.
    m_clippedPixelsModeAvailable = available;
    setColdPixelsShown(available && m_savedColdPixelsShown);
    setHotPixelsShown(available && m_savedHotPixelsShown);
}

// A request made while the mode is unavailable counts as false and is not remembered for later.
void RVViewState::setColdPixelsShown(bool shown)
{
    const bool cold = shown && m_clippedPixelsModeAvailable;
    if (m_coldPixelsShown == cold)
        return;
    m_coldPixelsShown = cold;
    post(kRVClippedPixelsModeDidChangeNotification, {{kRVColdPixelsShownKey, m_coldPixelsShown}});
}

void RVViewState::setHotPixelsShown(bool shown)
{
    const bool hot = shown && m_clippedPixelsModeAvailable;
    if (m_hotPixelsShown == hot)
        return;
    m_hotPixelsShown = hot;
    post(kRVClippedPixelsModeDidChangeNotification, {{kRVHotPixelsShownKey, m_hotPixelsShown}});
}

void RVViewState::setClippedPixelsShown(bool shown)
{
    const bool both = shown && m_clippedPixelsModeAvailable;
    // Either flag counts as shown, so asking for true with only cold on changes nothing and hot
    // stays off. The second test stops a request for true while the mode is unavailable.
    if (isClippedPixelsShown() == shown || (m_coldPixelsShown == both && m_hotPixelsShown == both))
        return;
    m_coldPixelsShown = both;
    m_hotPixelsShown = both;
    // Both flags are set before this single post, so a listener does not see one changed without
    // the other.
    post(kRVClippedPixelsModeDidChangeNotification,
         {{kRVColdPixelsShownKey, m_coldPixelsShown}, {kRVHotPixelsShownKey, m_hotPixelsShown}});
}
