#include "vesk/QtImage.h"

#include <QColorSpace>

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

} // namespace vesk
