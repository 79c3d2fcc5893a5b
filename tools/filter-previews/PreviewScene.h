#pragma once
// The picture every filter preview starts from: a synthetic sunset over a lake, with sky, sun,
// hills, water, sand and a fine grain, so that colour, tone, detail and noise filters all show.
#include <vips/vips8>

namespace filterpreviews {

// Linear float RGB (scRGB), `width` by `height`; the same pixels on every run.
vips::VImage previewScene(int width, int height);
// A warm light-leak texture of that size, 8-bit sRGB, for the texture overlay's preview.
vips::VImage lightLeakTexture(int width, int height);

} // namespace filterpreviews
