#pragma once
// What the crop tool keeps between its bar, the canvas overlay and the commands: the crop being
// edited and a copy of it as it was when the bar appeared, which Cancel returns to.
#include "RVClasses/RVTCropDescription.h"

#include <QString>

#include <optional>

inline const QString kRVCropModeSettingsCropDescriptionDidChange = QStringLiteral("kRVCropModeSettingsCropDescriptionDidChange");

class RVCropModeSettings {
public:
    // The smallest crop a description may have, both sides inclusive.
    static constexpr double kMinCropSide = 50;

    const std::optional<RVTCropDescription>& cropDescription() const { return m_cropDescription; }
    // Stores the description and posts kRVCropModeSettingsCropDescriptionDidChange with this object
    // as sender.
    void setCropDescription(const RVTCropDescription& description);
    // The stored description changed in place, without a notification; null while there is none.
    RVTCropDescription* editableCropDescription() { return m_cropDescription ? &*m_cropDescription : nullptr; }

    const std::optional<RVTCropDescription>& initialCropDescription() const { return m_initialCropDescription; }
    void setInitialCropDescription(const std::optional<RVTCropDescription>& description) { m_initialCropDescription = description; }

    static bool isValidCropDescription(const std::optional<RVTCropDescription>& description);
    bool cropDescriptionHasChanges() const { return m_initialCropDescription != m_cropDescription; }
    // The whole image with the ratio Original; the guides type stays.
    void resetCropDescriptionToOriginalImageSize(const QSizeF& imageSize);

    // `rect` with a typed width or height, within the image and at least kMinCropSide a side; with a
    // proportion (width over height) the other side follows it, and both shrink when it would
    // leave the image. The origin moves only as far as keeps the far edges on the image.
    static QRectF resizedCropRect(const QRectF& rect, std::optional<double> width, std::optional<double> height,
                                  std::optional<double> proportion, const QSizeF& imageSize);

private:
    std::optional<RVTCropDescription> m_cropDescription;
    std::optional<RVTCropDescription> m_initialCropDescription;
};
