#pragma once
// Opening image files through libvips without letting it read the file name: a name such as
// "a.jpg[shrink=8]" is a file like any other. The loader is chosen by the file's bytes and called
// by name with exactly the options given. Shared by the engine and its decode worker.
#include <vips/vips8>

#include <string>

namespace vesk {

// Starts libvips without its optional modules: loading them costs more than decoding a small
// preview, so the HEIF one loads on the first file that no built-in loader knows (the others,
// JPEG XL, ImageMagick, PDF and OpenSlide, never). Loaders libvips marks untrusted are blocked.
// False when libvips cannot start.
bool startImageLibrary(const char* programName);

// The nickname of the loader for the file's bytes among those of the formats the editor opens
// (JPEG, PNG, TIFF, WebP, HEIF), or empty.
std::string loaderForFile(const std::string& path);

// Opens the file through `loader` (from loaderForFile) with these options and nothing else.
// Throws vips::VError as libvips does, and when the header claims a size the file cannot hold
// (PictureClaims.h).
vips::VImage openWithLoader(const std::string& loader, const std::string& path, vips::VOption* options = nullptr);

// The same, finding the loader first; throws vips::VError when none knows the file.
vips::VImage openImageFile(const std::string& path, vips::VOption* options = nullptr);

// The loader's option that decodes at a reduced scale, and the factor to give it for a longest
// side of at least `side` and a shorter side of at least one pixel (1 when the format has none or
// the image is small).
struct ShrinkOnLoad {
    const char* option = nullptr;   // "shrink" (JPEG), "scale" (WebP, as 1/factor); null: none
    int factor = 1;
};
ShrinkOnLoad shrinkOnLoadFor(const std::string& loader, int width, int height, int side);

} // namespace vesk
