#pragma once
// A TIFF names its size and tiling in its first directory; a few kilobytes can claim billions of
// pixels in millions of tiles that share one block of data. Before libvips decodes it, the claim is
// checked against what the file can hold.
#include <QString>

#include <string>

namespace vesk {

// True when the first image of the TIFF at `path` is within bounds (or the file is no TIFF the
// check can read: libvips then judges it); false with `why` set otherwise.
bool tiffWorkIsBounded(const std::string& path, QString* why);

// False when the first image's ExtraSamples tag says its first extra sample is no alpha
// (unspecified data: a TIFF of more bands than its colour); true otherwise.
bool tiffFirstExtraSampleIsAlpha(const std::string& path);

} // namespace vesk
