/*
 * Cuts a decoded picture to its leading bands and makes sample format and interpretation tag
 * agree, so later code can read white and the channel count from them. inSourceLayout does this
 * work, and displayEncoded runs it first, then flattens alpha and converts what is not yet
 * display-encoded. Both only chain lazy libvips operations and share no state; failures surface as
 * vips::VError.
 */
#include "SourceBands.h"

#include <vector>

namespace vesk {

using vips::VImage;

namespace {

bool isGreyLike(VipsInterpretation interpretation)
{
    return interpretation == VIPS_INTERPRETATION_B_W || interpretation == VIPS_INTERPRETATION_GREY16;
}

// Spaces whose own conversions libvips knows: their bands and samples stay as they are.
bool isOtherSpace(VipsInterpretation interpretation)
{
    switch (interpretation) {
    case VIPS_INTERPRETATION_CMYK:
    case VIPS_INTERPRETATION_LAB:
    case VIPS_INTERPRETATION_LABQ:
    case VIPS_INTERPRETATION_LABS:
    case VIPS_INTERPRETATION_LCH:
    case VIPS_INTERPRETATION_CMC:
    case VIPS_INTERPRETATION_XYZ:
    case VIPS_INTERPRETATION_YXY:
    case VIPS_INTERPRETATION_HSV:
        return true;
    default:
        return false;
    }
}

VImage atLeastZero(const VImage& x)
{
    // Tested band by band: a negative sample becomes 0 without touching the other bands of its
    // pixel.
    return (x < 0.0).ifthenelse(std::vector<double>{0}, x);
}

// Integer samples wider than 16 bits (or signed) as 16-bit, scaled by their format's range.
VImage asSixteenBit(const VImage& x)
{
    // The signed formats give their positive half the whole 16-bit range: a signed byte of -5
    // becomes 0, and 64 becomes about 33025.
    switch (x.format()) {
    case VIPS_FORMAT_UINT:
        return (x * (65535.0 / 4294967295.0)).cast(VIPS_FORMAT_USHORT);
    case VIPS_FORMAT_INT:
        return (atLeastZero(x) * (65535.0 / 2147483647.0)).cast(VIPS_FORMAT_USHORT);
    case VIPS_FORMAT_SHORT:
        return (atLeastZero(x) * (65535.0 / 32767.0)).cast(VIPS_FORMAT_USHORT);
    case VIPS_FORMAT_CHAR:
        return (atLeastZero(x) * (65535.0 / 127.0)).cast(VIPS_FORMAT_USHORT);
    default:
        return x;
    }
}

} // namespace

VImage inSourceLayout(const VImage& decoded, bool alphaMarked)
{
    const VipsInterpretation interpretation = decoded.interpretation();
    const bool alpha = alphaMarked && decoded.has_alpha();
    if (isOtherSpace(interpretation)) {
        const int colour = interpretation == VIPS_INTERPRETATION_CMYK ? 4 : 3;
        if (decoded.bands() < colour)
            throw vips::VError("the picture has fewer bands than its colour space");
        // Alpha must sit directly after the colour bands, since one run from band 0 is kept: a
        // five-band CMYK picture keeps five bands, or four when alphaMarked is false.
        const int kept = colour + (alpha && decoded.bands() > colour ? 1 : 0);
        return decoded.bands() == kept ? decoded : decoded.extract_band(0, VImage::option()->set("n", kept));
    }
    // The band count overrules the tag: two bands tagged sRGB are still grey, with the second kept
    // only as alpha.
    const bool grey = decoded.bands() < 3 || isGreyLike(interpretation);
    const int colour = grey ? 1 : 3;
    const int kept = colour + (alpha && decoded.bands() > colour ? 1 : 0);
    VImage x = decoded.bands() == kept ? decoded : decoded.extract_band(0, VImage::option()->set("n", kept));

    VipsBandFormat format = x.format();
    if (format == VIPS_FORMAT_DOUBLE || format == VIPS_FORMAT_COMPLEX || format == VIPS_FORMAT_DPCOMPLEX) {
        x = x.cast(VIPS_FORMAT_FLOAT);
        format = VIPS_FORMAT_FLOAT;
    } else if (format != VIPS_FORMAT_UCHAR && format != VIPS_FORMAT_USHORT && format != VIPS_FORMAT_FLOAT) {
        x = asSixteenBit(x);
        format = VIPS_FORMAT_USHORT;
    }
    if (format == VIPS_FORMAT_FLOAT) {
        // Float samples are linear light, white at 1.
        if (grey) {
            const VImage y = x.extract_band(0);
            x = alpha ? VImage::bandjoin(std::vector<VImage>{y, y, y, x.extract_band(1)})
                      : VImage::bandjoin(std::vector<VImage>{y, y, y});
        }
        // Only the tag changes here, no sample is converted.
        return x.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    }
    const bool deep = format == VIPS_FORMAT_USHORT;
    // The tag must follow the sample width: toLinearRgb takes white as 65535 only under RGB16 or
    // GREY16, so 16-bit samples left tagged sRGB would be flattened against 255.
    const VipsInterpretation tag = grey ? (deep ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W)
                                        : (deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
    // A picture already in this layout comes back as the same image, which loadRaster relies on,
    // through displayEncoded, to skip a second copy in memory.
    return x.interpretation() == tag ? x : x.copy(VImage::option()->set("interpretation", tag));
}

VImage displayEncoded(const VImage& small, bool alphaMarked)
{
    VImage x = inSourceLayout(small, alphaMarked);
    if (x.has_alpha()) {
        const double white = x.format() == VIPS_FORMAT_UCHAR ? 255.0 : x.format() == VIPS_FORMAT_USHORT ? 65535.0 : 1.0;
        const VipsInterpretation interpretation = x.interpretation();
        // The earlier tag is put back after flattening because the test below and colourspace both
        // go by it.
        x = x.flatten(VImage::option()->set("background", std::vector<double>{white})->set("max_alpha", white))
                .copy(VImage::option()->set("interpretation", interpretation));
    }
    const VipsInterpretation interpretation = x.interpretation();
    const bool encoded = (x.format() == VIPS_FORMAT_UCHAR
                          && (interpretation == VIPS_INTERPRETATION_sRGB || interpretation == VIPS_INTERPRETATION_B_W))
                         || (x.format() == VIPS_FORMAT_USHORT
                             && (interpretation == VIPS_INTERPRETATION_RGB16 || interpretation == VIPS_INTERPRETATION_GREY16));
    // Float linear light and the other colour spaces end here as 16-bit RGB, so a float grey
    // picture leaves with three bands while an integer one keeps its single band.
    return encoded ? x : x.colourspace(VIPS_INTERPRETATION_RGB16);
}

} // namespace vesk
