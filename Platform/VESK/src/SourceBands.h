#pragma once
// The one layout every decoded picture takes as it enters the engine, whatever its file holds:
// grey (1 band), colour (3, or 4 for CMYK) and alpha only where libvips reads one; extra bands
// (a TIFF's other samples) are left out. Samples become 8 or 16-bit integers (sRGB or grey), or
// float as linear light (scRGB, grey spread to three bands); other colour spaces keep their own.
#include <vips/vips8>

namespace vesk {

// `alphaMarked` false: the file marks its extra samples as no alpha (they are all left out).
vips::VImage inSourceLayout(const vips::VImage& decoded, bool alphaMarked = true);

// The small copy's encoding: 8 or 16-bit display-encoded samples, alpha flattened on white.
vips::VImage displayEncoded(const vips::VImage& small, bool alphaMarked = true);

} // namespace vesk
