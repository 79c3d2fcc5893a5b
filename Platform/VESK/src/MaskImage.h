#pragma once
// Tiled masks and libvips images, both ways.
// libvips first: its glib headers use a word Qt defines.
#include <vips/vips8>

#include "vesk/MaskBuffer.h"

#include <memory>

namespace vesk {

// The mask as a one-band image computed from its tiles as libvips asks for regions: no copy of
// the whole mask is made, and the image keeps the buffer alive.
vips::VImage maskImage(const std::shared_ptr<const MaskBuffer>& mask);
// The same for a buffer the caller holds while the image is used.
vips::VImage maskImage(const MaskBuffer& mask);
// A one-band image (clamped to 0..255) as a mask; tiles of one value keep no pixels.
std::shared_ptr<MaskBuffer> maskFromImage(const vips::VImage& image);

} // namespace vesk
