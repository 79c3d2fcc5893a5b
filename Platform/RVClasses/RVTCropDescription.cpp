/*
 * Holds the crop settings of an image, converts them to and from a dictionary, and compares them.
 * The dictionary constructor checks each entry separately, so one bad entry does not discard the
 * others. Ratio and identity checks go through a small numeric tolerance, which absorbs rounding
 * from earlier arithmetic.
 */
#include "RVClasses/RVTCropDescription.h"
#include "RVFoundation/RVVariant.h"

#include <QtMath>

#include <cmath>

const QSizeF RVAspectRatio1x1(1, 1);
const QSizeF RVAspectRatio2x3(2, 3);
const QSizeF RVAspectRatio3x2(3, 2);
const QSizeF RVAspectRatio3x4(3, 4);
const QSizeF RVAspectRatio4x3(4, 3);
const QSizeF RVAspectRatio4x5(4, 5);
const QSizeF RVAspectRatio5x4(5, 4);
const QSizeF RVAspectRatio5x7(5, 7);
const QSizeF RVAspectRatio7x5(7, 5);
const QSizeF RVAspectRatio8x11(8.5, 11);
const QSizeF RVAspectRatio11x8(11, 8.5);
const QSizeF RVAspectRatio9x16(9, 16);
const QSizeF RVAspectRatio16x9(16, 9);
const QSizeF RVAspectRatio10x16(10, 16);
const QSizeF RVAspectRatio16x10(16, 10);
const QSizeF RVAspectRatioFacebookCover(820, 312);
const QSizeF RVAspectRatioFacebookFeed(1200, 628);
// The three special values lie a whole unit or more apart, so the tolerance in sameSize() cannot
// confuse them, and their negative sides keep them out of the proportion arithmetic in
// cropRatio().
const QSizeF RVAspectRatioFreeform(-1, -1);
const QSizeF RVAspectRatioOriginal(-2, -2);
const QSizeF RVAspectRatioTransposed(-3, -3);

namespace {

// The constructor and cropDescriptionDictionary() share these keys; changing one makes
// dictionaries written earlier lose that entry on reading.
const QString kRect = QStringLiteral("cropRect");
const QString kImageSize = QStringLiteral("imageSize");
const QString kAspectRatio = QStringLiteral("aspectRatio");
const QString kRotation = QStringLiteral("rotation");
const QString kGuidesType = QStringLiteral("guidesType");

// Reads a list of `count` finite numbers; false when the entry is missing or mistyped.
bool readNumbers(const QVariantMap& map, const QString& key, int count, double* out)
{
    const QVariant v = map.value(key);
    if (v.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = v.toList();
    if (list.size() != count)
        return false;
    // On a bad element `out` may already be partly filled, so callers use it only after a true
    // result.
    for (int i = 0; i < count; ++i) {
        if (!RVVariantIsNumber(list[i], false) || !std::isfinite(list[i].toDouble()))
            return false;
        out[i] = list[i].toDouble();
    }
    return true;
}

bool nearlyEqual(double a, double b)
{
    // The tolerance is absolute up to magnitude 1 and relative above it: near 4000 it is 0.000004,
    // so 4000 and 4000.000001 count as equal.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return nearlyEqual(a.width(), b.width()) && nearlyEqual(a.height(), b.height());
}

} // namespace

RVTCropDescription::RVTCropDescription(const QVariantMap& d)
{
    // One buffer serves all three lists, sized for the longest; the two-number entries overwrite
    // only its first half.
    double r[4];
    if (readNumbers(d, kRect, 4, r))
        m_cropRect = QRectF(r[0], r[1], r[2], r[3]);
    if (readNumbers(d, kImageSize, 2, r))
        m_imageSize = QSizeF(r[0], r[1]);
    if (readNumbers(d, kAspectRatio, 2, r))
        m_aspectRatio = QSizeF(r[0], r[1]);
    const QVariant rotation = d.value(kRotation);
    if (RVVariantIsNumber(rotation, false) && std::isfinite(rotation.toDouble()))
        m_rotation = rotation.toDouble();
    const QVariant guides = d.value(kGuidesType);
    // A negative number is refused because the conversion to unsigned would turn it into a huge
    // value.
    if (RVVariantIsNumber(guides, false) && guides.toLongLong() >= 0)
        m_guidesType = uint64_t(guides.toLongLong());
}

RVTCropDescription RVTCropDescription::descriptionForImageSize(const QSizeF& imageSize)
{
    RVTCropDescription d;
    d.m_imageSize = imageSize;
    d.m_cropRect = QRectF(QPointF(0, 0), imageSize);
    d.m_aspectRatio = RVAspectRatioFreeform;
    return d;
}

RVTCropDescription RVTCropDescription::originalDescriptionForImageSize(const QSizeF& imageSize)
{
    RVTCropDescription d = descriptionForImageSize(imageSize);
    d.m_aspectRatio = RVAspectRatioOriginal;
    return d;
}

bool RVTCropDescription::cropRatio(const QSizeF& a, const QSizeF& b, bool respectOrientation)
{
    const bool aReal = a.width() > 0 && a.height() > 0;
    const bool bReal = b.width() > 0 && b.height() > 0;
    // Special and zero sizes have no proportion, so they are compared side by side: freeform (-1,
    // -1) against original (-2, -2) is false, although their quotients agree.
    if (!aReal || !bReal)
        return sameSize(a, b);
    // Cross-multiplying avoids a division: 6:4 against 3:2 gives 6×2 = 12 and 4×3 = 12.
    if (nearlyEqual(a.width() * b.height(), a.height() * b.width()))
        return true;
    // The turned form pairs like sides: 3:2 against 2:3 gives 3×2 = 6 and 2×3 = 6.
    return !respectOrientation && nearlyEqual(a.width() * b.width(), a.height() * b.height());
}

QVariantMap RVTCropDescription::cropDescriptionDictionary() const
{
    return {
        {kRect, QVariantList{m_cropRect.x(), m_cropRect.y(), m_cropRect.width(), m_cropRect.height()}},
        {kImageSize, QVariantList{m_imageSize.width(), m_imageSize.height()}},
        {kAspectRatio, QVariantList{m_aspectRatio.width(), m_aspectRatio.height()}},
        {kRotation, m_rotation},
        {kGuidesType, qint64(m_guidesType)},
    };
}

bool RVTCropDescription::isIdentity() const
{
    // The aspect ratio and guides are ignored, since neither alters the resulting pixels.
    return nearlyEqual(m_rotation, 0) && nearlyEqual(m_cropRect.x(), 0) && nearlyEqual(m_cropRect.y(), 0)
           && sameSize(m_cropRect.size(), m_imageSize);
}

QRectF RVTCropDescription::adjustCropRectForMinSize(const QSizeF& minSize) const
{
    QRectF r = m_cropRect;
    // The centre is taken first because setWidth() and setHeight() keep the top-left corner. A
    // 20×20 rectangle at (10, 10) with a minimum of 40×10 becomes 40×20 at (0, 10). The result is
    // not clipped to the image.
    const QPointF centre = r.center();
    r.setWidth(std::max(r.width(), minSize.width()));
    r.setHeight(std::max(r.height(), minSize.height()));
    r.moveCenter(centre);
    return r;
}

bool RVTCropDescription::operator==(const RVTCropDescription& o) const
{
    // Qt compares the rectangle and sizes with its own fuzzy rule, while the rotation must match
    // exactly.
    return m_cropRect == o.m_cropRect && m_imageSize == o.m_imageSize && m_aspectRatio == o.m_aspectRatio
           && m_rotation == o.m_rotation && m_guidesType == o.m_guidesType;
}
