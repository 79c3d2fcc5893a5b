/*
 * Sets up pixel storage in two ways and converts it to 8-bit RGB. The constructor allocates
 * tightly packed rows, while wrap() points at outside memory and holds the passed owner along with
 * it. Either one leaves a default Picture when its input is refused, which is why toRgb8() tests
 * isNull() on what it gets and on what it makes.
 */
#include "vesk/Picture.h"

#include <cstdint>
#include <limits>
#include <new>

namespace vesk {

Picture::Picture(int width, int height, Format format)
{
    if (width <= 0 || height <= 0)
        return;
    const size_t stride = size_t(width) * size_t(bytesPerPixel(format));
    // Dividing instead of multiplying tests that stride times height fits ptrdiff_t without
    // overflowing in the test itself.
    if (stride > size_t(std::numeric_limits<std::ptrdiff_t>::max()) / size_t(height))
        return;
    std::shared_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[stride * size_t(height)]);
    if (!pixels)
        return;
    m_width = width;
    m_height = height;
    m_format = format;
    m_stride = std::ptrdiff_t(stride);
    m_writable = pixels.get();
    m_data = m_writable;
    m_owner = std::move(pixels);
}

Picture Picture::wrap(const unsigned char* data, int width, int height, std::ptrdiff_t stride, Format format,
                      std::shared_ptr<const void> owner)
{
    Picture p;
    // Width times bytes per pixel is positive here, so this also refuses zero and negative
    // strides.
    if (!data || width <= 0 || height <= 0 || stride < std::ptrdiff_t(width) * bytesPerPixel(format))
        return p;
    p.m_width = width;
    p.m_height = height;
    p.m_format = format;
    p.m_stride = stride;
    p.m_data = data;
    p.m_owner = std::move(owner);
    return p;
}

Picture toRgb8(const Picture& picture)
{
    if (picture.isNull() || picture.format() == Picture::Format::Rgb8)
        return picture;
    Picture out(picture.width(), picture.height(), Picture::Format::Rgb8);
    if (out.isNull())
        return out;
    for (int y = 0; y < picture.height(); ++y) {
        const unsigned char* in = picture.constRow(y);
        unsigned char* o = out.row(y);
        if (picture.format() == Picture::Format::Gray8) {
            for (int x = 0; x < picture.width(); ++x)
                o[3 * x] = o[3 * x + 1] = o[3 * x + 2] = in[x];
        } else {
            const auto* deep = reinterpret_cast<const std::uint16_t*>(in);
            for (int x = 0; x < picture.width(); ++x)
                for (int c = 0; c < 3; ++c)
                    o[3 * x + c] = static_cast<unsigned char>((deep[4 * x + c] + 128u) / 257u);
        }
    }
    out.setColorTagOf(picture);
    return out;
}

} // namespace vesk
