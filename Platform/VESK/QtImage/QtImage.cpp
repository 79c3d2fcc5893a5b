/*
 * Moves pictures between Picture and QImage without copying pixels where the layouts match, and
 * blends one QImage over another. In both directions the wrapper holds a shared reference to
 * whatever owns the pixels, so the source object may go first. Blending splits the top image into
 * colour and weight planes, passes them through these conversions and returns a separate image.
 */
#include "vesk/QtImage.h"

#include "vesk/BlendPictures.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vesk {

namespace {

QImage::Format qtFormat(Picture::Format format)
{
    switch (format) {
    case Picture::Format::Rgbx16:
        return QImage::Format_RGBX64;
    case Picture::Format::Gray8:
        return QImage::Format_Grayscale8;
    case Picture::Format::Rgb8:
        break;
    }
    return QImage::Format_RGB888;
}

// Qt runs this when the last QImage sharing the buffer goes; it drops one reference, not
// necessarily the pixels.
void releaseOwner(void* owner)
{
    delete static_cast<std::shared_ptr<const void>*>(owner);
}

} // namespace

QImage toQImage(const Picture& picture)
{
    if (picture.isNull())
        return {};
    auto* owner = new std::shared_ptr<const void>(picture.owner());
    QImage image(picture.constBits(), picture.width(), picture.height(), qsizetype(picture.stride()), qtFormat(picture.format()),
                 &releaseOwner, owner);
    // A null QImage never took over the cleanup, so the reference is freed here or it would leak.
    if (image.isNull()) {
        releaseOwner(owner);
        return {};
    }
    if (picture.colorTag() == Picture::ColorTag::Srgb)
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    else if (picture.colorTag() == Picture::ColorTag::Icc)
        image.setColorSpace(QColorSpace::fromIccProfile(picture.iccProfile()));
    return image;
}

Picture fromQImage(const QImage& image)
{
    if (image.isNull())
        return {};
    Picture::Format format = Picture::Format::Rgb8;
    // Shares the caller's pixels; a later write through the caller's image detaches it and leaves
    // the Picture unchanged. The colour space is not carried over.
    QImage held = image;
    if (image.format() == QImage::Format_RGBX64)
        format = Picture::Format::Rgbx16;
    else if (image.format() == QImage::Format_Grayscale8)
        format = Picture::Format::Gray8;
    else if (image.format() != QImage::Format_RGB888)
        held = image.convertToFormat(QImage::Format_RGB888);
    auto owner = std::make_shared<const QImage>(std::move(held));
    return Picture::wrap(owner->constBits(), owner->width(), owner->height(), std::ptrdiff_t(owner->bytesPerLine()), format, owner);
}

QImage blendOver(const QImage& below, const QImage& top, BlendMode mode, double opacity)
{
    if (below.isNull() || top.isNull() || below.size() != top.size())
        return {};
    // The layer's own colour and its weight apart: a render blends colours, then mixes by weight.
    const QImage layer = top.convertToFormat(QImage::Format_ARGB32);
    QImage colour(layer.size(), QImage::Format_RGB888);
    QImage weight(layer.size(), QImage::Format_Grayscale8);
    // Opacity scales alpha, rounded to nearest: alpha 255 at 0.5 gives 127.5, stored as 128.
    const double a = std::clamp(opacity, 0.0, 1.0);
    for (int y = 0; y < layer.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        uchar* rgb = colour.scanLine(y);
        uchar* w = weight.scanLine(y);
        for (int x = 0; x < layer.width(); ++x) {
            rgb[3 * x] = uchar(qRed(in[x]));
            rgb[3 * x + 1] = uchar(qGreen(in[x]));
            rgb[3 * x + 2] = uchar(qBlue(in[x]));
            w[x] = uchar(std::lround(qAlpha(in[x]) * a));
        }
    }
    const Picture blended = blendPictures(fromQImage(below.convertToFormat(QImage::Format_RGB888)), fromQImage(colour),
                                          fromQImage(weight), mode);
    return blended.isNull() ? QImage() : toQImage(blended).copy();
}

} // namespace vesk
