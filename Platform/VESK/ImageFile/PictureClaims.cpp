#include "PictureClaims.h"

namespace vesk {

std::uint64_t maxPixelsPerByte(const std::string& kind)
{
    // JPEG: a Huffman-coded block of 64 pixels costs at least a bit per component.
    if (kind == "jpegload")
        return 4096;
    // Deflate expands a byte at most 1032 times, and a 1-bit pixel is an eighth of a byte.
    if (kind == "pngload")
        return 16384;
    // TIFF: any of its codings of 1-bit samples (its strips and tiles are checked on their own).
    if (kind == "tiffload")
        return 32768;
    // Photoshop: PackBits gives 128 bytes for 2.
    if (kind == "psd")
        return 1024;
    // Camera codings hold at least a bit for every eighth photosite.
    if (kind == "raw")
        return 64;
    // Arithmetic-coded formats (WebP, HEIF) code a flat picture in almost nothing.
    return 65536;
}

std::string implausibleClaim(std::uint64_t width, std::uint64_t height, std::uint64_t fileBytes, const std::string& kind)
{
    const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
    if (width == 0 || height == 0)
        return "its header claims a picture of " + size;
    // Each side is below 2^32, so the product does not overflow.
    if (width > 0xffffffffu || height > 0xffffffffu || width * height > kMaxPicturePixels)
        return "its header claims " + size + ", more than the " + std::to_string(kMaxPicturePixels / 1000000)
               + " megapixels the editor opens";
    if (width * height / maxPixelsPerByte(kind) > fileBytes)
        return "its header claims " + size + ", more than its " + std::to_string(fileBytes) + " bytes can hold";
    return {};
}

} // namespace vesk
