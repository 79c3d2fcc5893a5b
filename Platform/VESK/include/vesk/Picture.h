#pragma once
// A rendered picture in engine memory: 8-bit RGB, 16-bit RGBX or 8-bit grey, top row first.
// Copies share their pixels. A picture either owns pixels the engine wrote, or looks at pixels that
// `owner` keeps alive (a caller's image handed in); those it never writes.
#include <QByteArray>

#include <cstddef>
#include <memory>

namespace vesk {

// An 8-bit colour (a mask overlay's paint).
struct Color8 {
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
};

class Picture {
public:
    enum class Format { Rgb8, Rgbx16, Gray8 };
    // What the pixels' numbers mean; untagged pictures are the screen's 8-bit sRGB by convention.
    enum class ColorTag { None, Srgb, Icc };

    Picture() = default;
    // New pixels with rows packed tight, uninitialized; a null picture when memory runs out.
    Picture(int width, int height, Format format);
    // Pixels kept alive by `owner`, `stride` bytes from one row to the next.
    static Picture wrap(const unsigned char* data, int width, int height, std::ptrdiff_t stride, Format format,
                        std::shared_ptr<const void> owner);

    bool isNull() const { return m_data == nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Format format() const { return m_format; }
    std::ptrdiff_t stride() const { return m_stride; }
    static int bytesPerPixel(Format format) { return format == Format::Rgbx16 ? 8 : format == Format::Rgb8 ? 3 : 1; }
    int bytesPerPixel() const { return bytesPerPixel(m_format); }
    size_t sizeInBytes() const { return size_t(m_stride) * size_t(m_height); }

    const unsigned char* constBits() const { return m_data; }
    const unsigned char* constRow(int y) const { return m_data + m_stride * y; }
    // Null for a picture over someone else's pixels.
    unsigned char* bits() { return m_writable; }
    unsigned char* row(int y) { return m_writable ? m_writable + m_stride * y : nullptr; }
    // What keeps the pixels alive; hold it as long as constBits() is used.
    const std::shared_ptr<const void>& owner() const { return m_owner; }

    ColorTag colorTag() const { return m_tag; }
    const QByteArray& iccProfile() const { return m_icc; }   // with ColorTag::Icc
    void setSrgb() { m_tag = ColorTag::Srgb; m_icc.clear(); }
    void setIccProfile(QByteArray icc) { m_tag = ColorTag::Icc; m_icc = std::move(icc); }
    void setColorTagOf(const Picture& other) { m_tag = other.m_tag; m_icc = other.m_icc; }

private:
    int m_width = 0;
    int m_height = 0;
    Format m_format = Format::Rgb8;
    std::ptrdiff_t m_stride = 0;
    const unsigned char* m_data = nullptr;
    unsigned char* m_writable = nullptr;
    std::shared_ptr<const void> m_owner;
    ColorTag m_tag = ColorTag::None;
    QByteArray m_icc;
};

// The picture as Rgb8: itself when it is one, else converted (16 bits rounded, grey spread).
Picture toRgb8(const Picture& picture);

} // namespace vesk
