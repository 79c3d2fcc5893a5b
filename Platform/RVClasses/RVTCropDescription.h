#pragma once
// The crop of an image: a rectangle in image pixels, a rotation in radians, the aspect-ratio
// constraint, the guides shown while cropping, and the size of the uncropped image.
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>

#include <cstdint>
#include <memory>

// Aspect-ratio constants. Fixed ratios are plain sizes; the special ones use negative sizes that no
// real ratio can have. A zero size means "no ratio chosen".
extern const QSizeF RVAspectRatio1x1;
extern const QSizeF RVAspectRatio2x3;
extern const QSizeF RVAspectRatio3x2;
extern const QSizeF RVAspectRatio3x4;
extern const QSizeF RVAspectRatio4x3;
extern const QSizeF RVAspectRatio4x5;
extern const QSizeF RVAspectRatio5x4;
extern const QSizeF RVAspectRatio5x7;
extern const QSizeF RVAspectRatio7x5;
extern const QSizeF RVAspectRatio8x11;
extern const QSizeF RVAspectRatio11x8;
extern const QSizeF RVAspectRatio9x16;
extern const QSizeF RVAspectRatio16x9;
extern const QSizeF RVAspectRatio10x16;
extern const QSizeF RVAspectRatio16x10;
extern const QSizeF RVAspectRatioFacebookCover;
extern const QSizeF RVAspectRatioFacebookFeed;
extern const QSizeF RVAspectRatioFreeform;     // no constraint
extern const QSizeF RVAspectRatioOriginal;     // the image's own proportion
extern const QSizeF RVAspectRatioTransposed;   // the image's proportion turned by 90 degrees

class RVTCropDescription {
public:
    RVTCropDescription() = default;
    // From cropDescriptionDictionary(); missing or mistyped entries keep their defaults.
    explicit RVTCropDescription(const QVariantMap& dictionary);

    // The whole image, unrotated, with no ratio constraint.
    static RVTCropDescription descriptionForImageSize(const QSizeF& imageSize);
    // The whole image, unrotated, keeping the image's own proportion.
    static RVTCropDescription originalDescriptionForImageSize(const QSizeF& imageSize);

    // Equality of proportions (6:4 equals 3:2). Without respecting orientation a ratio equals its
    // turned form (3:2 equals 2:3). Special and zero ratios equal only themselves.
    static bool cropRatio(const QSizeF& a, const QSizeF& isEqualToRatio, bool respectOrientation = false);

    QVariantMap cropDescriptionDictionary() const;

    QRectF cropRect() const { return m_cropRect; }
    void setCropRect(const QRectF& rect) { m_cropRect = rect; }
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(const QSizeF& size) { m_imageSize = size; }
    QSizeF aspectRatio() const { return m_aspectRatio; }
    void setAspectRatio(const QSizeF& ratio) { m_aspectRatio = ratio; }
    double rotation() const { return m_rotation; }
    void setRotation(double radians) { m_rotation = radians; }
    uint64_t guidesType() const { return m_guidesType; }   // 0 thirds, 1 golden ratio
    void setGuidesType(uint64_t type) { m_guidesType = type; }
    bool isAdjustingRotation() const { return m_isAdjustingRotation; }
    void setIsAdjustingRotation(bool adjusting) { m_isAdjustingRotation = adjusting; }

    // The settings object that holds this description; never kept alive by it.
    std::shared_ptr<void> cropModeSettings() const { return m_cropModeSettings.lock(); }
    void setCropModeSettings(const std::shared_ptr<void>& settings) { m_cropModeSettings = settings; }

    // The whole image, unrotated.
    bool isIdentity() const;
    // The crop rectangle grown about its centre to at least `minSize`.
    QRectF adjustCropRectForMinSize(const QSizeF& minSize) const;

    // Every value except the settings back-reference and the transient dragging flag.
    bool operator==(const RVTCropDescription& other) const;
    bool isEqual(const RVTCropDescription& other) const { return *this == other; }

private:
    QRectF m_cropRect;
    QSizeF m_imageSize;
    QSizeF m_aspectRatio = RVAspectRatioOriginal;
    double m_rotation = 0;
    uint64_t m_guidesType = 0;
    bool m_isAdjustingRotation = false;
    std::weak_ptr<void> m_cropModeSettings;
};
