/*
 * Stores the crop being edited, announces each new one and works out crop rectangles that fit an
 * image. A reset goes through the same setter as an edit, so listeners hear of both alike. The
 * size calculation is a static function that neither reads nor changes the stored crop.
 */
#include "RVCropModeSettings.h"

#include "RVFoundation/RVNotificationCenter.h"

#include <algorithm>

void RVCropModeSettings::setCropDescription(const RVTCropDescription& description)
{
    m_cropDescription = description;
    RVNotificationCenter::defaultCenter().post(kRVCropModeSettingsCropDescriptionDidChange, this);
}

bool RVCropModeSettings::isValidCropDescription(const std::optional<RVTCropDescription>& description)
{
    // The first test keeps an empty optional from being dereferenced and makes it invalid.
    return description && description->cropRect().width() >= kMinCropSide && description->cropRect().height() >= kMinCropSide;
}

void RVCropModeSettings::resetCropDescriptionToOriginalImageSize(const QSizeF& imageSize)
{
    // Built in a local copy and stored once at the end, so a reset posts one notification.
    RVTCropDescription reset;
    reset.setImageSize(imageSize);
    reset.setCropRect(QRectF(reset.cropRect().topLeft(), imageSize));
    if (m_cropDescription)
        reset.setGuidesType(m_cropDescription->guidesType());
    reset.setAspectRatio(RVAspectRatioOriginal);
    setCropDescription(reset);
}

QRectF RVCropModeSettings::resizedCropRect(const QRectF& rect, std::optional<double> width, std::optional<double> height,
                                           std::optional<double> proportion, const QSizeF& imageSize)
{
    const double W = imageSize.width(), H = imageSize.height();
    // An image smaller than the least crop lowers the limit: 30 by 200 gives 30.
    const double least = std::min({kMinCropSide, W, H});
    double w = std::clamp(width.value_or(rect.width()), least, std::max(least, W));
    double h = std::clamp(height.value_or(rect.height()), least, std::max(least, H));
    if (proportion && *proportion > 0) {
        const double p = *proportion;
        // A typed width wins over a typed height. With neither typed, the sides are not made to
        // follow the proportion here.
        if (width)
            h = w / p;
        else if (height)
            w = h * p;
        // Too large for the image: the constrained side comes down and the other follows.
        if (w > W) {
            w = W;
            h = w / p;
        }
        // On a 1000 by 600 image, width 960 at proportion 1.5 gives height 640, so the result is
        // 900 by 600.
        if (h > H) {
            h = H;
            w = h * p;
        }
        // Too small: the short side goes up to the least size, as far as the image allows.
        if (w < least || h < least) {
            // Width 60 at proportion 3 gives height 20; k is 2.5 and the result 150 by 50. The
            // image's bounds win over the proportion.
            const double k = std::max(least / w, least / h);
            w = std::min(W, w * k);
            h = std::min(H, h * k);
        }
    }
    const double x = std::clamp(rect.x(), 0.0, std::max(0.0, W - w));
    const double y = std::clamp(rect.y(), 0.0, std::max(0.0, H - h));
    return QRectF(x, y, w, h);
}
