/*
 * Builds layer blend modes as libvips expressions and applies them to 8-bit pictures through a
 * weight mask. The separable modes work band by band, while the luminosity, colour and hue modes
 * go through small helpers that replace the luminance or saturation of a three-band colour. The
 * picture entry point wraps the pixels, decodes them to linear light, blends, mixes the result in
 * by the mask and encodes it again. Pixels may be computed as late as the final write, so the
 * wrapped buffers have to stay alive until then.
 */
#include "vesk/Blend.h"

#include "ColorMath.h"
#include "SrgbEncoding.h"

#include <cstring>
#include <vector>

namespace vesk {

using vips::VImage;

namespace {

VImage band(const VImage& x, int i) { return x.extract_band(i); }

VImage minOf(const VImage& a, const VImage& b) { return (a < b).ifthenelse(a, b); }
VImage maxOf(const VImage& a, const VImage& b) { return (a > b).ifthenelse(a, b); }

// Luminance weights of the non-separable modes.
VImage lum(const VImage& c) { return c.recomb(VImage::new_matrixv(3, 1, 0.3, 0.59, 0.11)); }

// Brings a colour back into 0..1 by pulling its channels towards its own luminance, which keeps
// luminance and hue. For (-0.2, 0.5, 0.5) the luminance is 0.29, and the low branch scales the
// distances by 0.29 / 0.49, giving about (0, 0.41, 0.41).
VImage clipColor(const VImage& c)
{
    VImage l = lum(c);
    VImage n = minOf(minOf(band(c, 0), band(c, 1)), band(c, 2));
    VImage x = maxOf(maxOf(band(c, 0), band(c, 1)), band(c, 2));
    // maxOf needs two images, so the small constant is spread over an image shaped like l. It
    // keeps the divisions finite where a pixel is grey.
    VImage eps = l * 0.0 + 1e-9;
    VImage low = l + (c - l) * l / maxOf(l - n, eps);
    VImage high = l + (c - l) * (1.0 - l) / maxOf(x - l, eps);
    VImage out = (n < 0.0).ifthenelse(low, c);
    return (x > 1.0).ifthenelse(high, out);
}

VImage setLum(const VImage& c, const VImage& l)
{
    return clipColor(c + (l - lum(c)));
}

VImage sat(const VImage& c)
{
    return maxOf(maxOf(band(c, 0), band(c, 1)), band(c, 2)) - minOf(minOf(band(c, 0), band(c, 1)), band(c, 2));
}

// Stretches the channels so that the smallest becomes 0 and the largest becomes s, with the middle
// one in proportion. With s = 0.3, (0.2, 0.5, 0.8) has a range of 0.6 and becomes (0, 0.15, 0.3).
// Greys have no hue to stretch and become black; setLum then restores their brightness.
VImage setSat(const VImage& c, const VImage& s)
{
    VImage n = minOf(minOf(band(c, 0), band(c, 1)), band(c, 2));
    VImage range = sat(c);
    VImage scaled = (c - n) * s / maxOf(range, range * 0.0 + 1e-9);
    return (range > 1e-9).ifthenelse(scaled, c * 0.0);
}

} // namespace

VImage blend(const VImage& base, const VImage& top, BlendMode mode)
{
    const VImage& a = base;
    const VImage& b = top;
    switch (mode) {
    case BlendMode::Normal:
        return b;
    case BlendMode::Multiply:
        return a * b;
    case BlendMode::Screen:
        return a + b - a * b;
    case BlendMode::Darken:
        return minOf(a, b);
    case BlendMode::Lighten:
        return maxOf(a, b);
    case BlendMode::Difference:
        return (a - b).abs();
    case BlendMode::Subtract:
        return px::clampMin(a - b, 0);
    case BlendMode::ColorBurn: {
        VImage ac = px::clamp(a, 0, 1), bc = px::clamp(b, 0, 1);
        VImage burnt = 1.0 - minOf(bc * 0.0 + 1.0, (1.0 - ac) / maxOf(bc, bc * 0.0 + 1e-9));
        VImage out = (bc <= 0.0).ifthenelse(0.0, burnt);
        // Tested last so that it wins over the black-layer case: a white base stays white even
        // under a black layer.
        return (ac >= 1.0).ifthenelse(1.0, out);
    }
    case BlendMode::Overlay:
    case BlendMode::HardLight: {
        VImage ac = px::clamp(a, 0, 1), bc = px::clamp(b, 0, 1);
        // Overlay keys on the base, hard light on the layer; otherwise the same formula.
        const VImage& key = mode == BlendMode::Overlay ? ac : bc;
        // With base 0.25 and layer 0.6, overlay keys on 0.25 and takes the dark branch, 0.3; hard
        // light keys on 0.6 and takes the light branch, 0.4.
        VImage dark = ac * bc * 2.0;
        VImage light = 1.0 - (1.0 - ac) * (1.0 - bc) * 2.0;
        return (key < 0.5).ifthenelse(dark, light);
    }
    case BlendMode::SoftLight: {
        VImage ac = px::clamp(a, 0, 1), bc = px::clamp(b, 0, 1);
        // The polynomial replaces the square root near black, where the root is too steep. Both
        // give 0.5 at 0.25, so the curve has no jump there.
        VImage d = (ac <= 0.25).ifthenelse(((ac * 16.0 - 12.0) * ac + 4.0) * ac, ac.pow(0.5));
        VImage soft = ac - (1.0 - bc * 2.0) * ac * (1.0 - ac);
        VImage hard = ac + (bc * 2.0 - 1.0) * (d - ac);
        return (bc <= 0.5).ifthenelse(soft, hard);
    }
    case BlendMode::Luminosity:
        return setLum(a, lum(b));
    case BlendMode::Color:
        return setLum(b, lum(a));
    case BlendMode::Hue:
        return setLum(setSat(b, sat(a)), lum(a));
    }
    return b;
}


namespace {

// The picture's pixels as an image, rows copied tight when the picture's rows are padded; the
// buffer (when one is needed) lives in `keep`.
VImage viewOf(const Picture& picture, int bands, std::vector<unsigned char>& keep)
{
    const size_t row = size_t(picture.width()) * size_t(bands);
    const unsigned char* data = picture.constBits();
    if (picture.stride() != std::ptrdiff_t(row)) {
        keep.resize(row * size_t(picture.height()));
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(keep.data() + row * size_t(y), picture.constRow(y), row);
        data = keep.data();
    }
    return VImage::new_from_memory(const_cast<unsigned char*>(data), row * size_t(picture.height()), picture.width(),
                                   picture.height(), bands, VIPS_FORMAT_UCHAR);
}

} // namespace

Picture blendPictures(const Picture& below, const Picture& top, const Picture& weight, BlendMode mode)
{
    const int w = below.width(), h = below.height();
    if (below.isNull() || top.isNull() || weight.isNull() || top.width() != w || top.height() != h || weight.width() != w
        || weight.height() != h || below.format() != Picture::Format::Rgb8 || top.format() != Picture::Format::Rgb8
        || weight.format() != Picture::Format::Gray8)
        return {};
    try {
        // Declared before the images so that they are destroyed after them; the images may point
        // into these buffers without owning them.
        std::vector<unsigned char> b, t, m;
        const VImage base = srgbToLinear(viewOf(below, 3, b));
        const VImage layer = srgbToLinear(viewOf(top, 3, t));
        const VImage amount = viewOf(weight, 1, m).cast(VIPS_FORMAT_FLOAT) / 255.0;
        const VImage blended = blend(base, layer, mode);
        // A weight of 0 keeps the base and 255 takes the full blend. The cast keeps the mix in
        // float, whatever format the blend expression ended up in.
        const VImage mixed = px::mix(base, blended.format() == VIPS_FORMAT_FLOAT ? blended : blended.cast(VIPS_FORMAT_FLOAT), amount);
        Picture out(w, h, Picture::Format::Rgb8);
        if (out.isNull())
            return {};
        // Wraps the output picture's own memory, so the write below fills it directly.
        VImage target = VImage::new_from_memory(out.bits(), out.sizeInBytes(), w, h, 3, VIPS_FORMAT_UCHAR);
        linearToSrgb8(mixed).write(target);
        out.setSrgb();
        return out;
    } catch (const vips::VError&) {
        vips_error_clear();
        return {};
    }
}

} // namespace vesk
