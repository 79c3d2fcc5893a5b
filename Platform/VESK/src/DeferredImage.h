#pragma once
// An image whose pixels are made only when they are first asked for: a camera file shown from its
// own preview decodes its picture on the first render that needs it.
#include <vips/vips8>

#include <functional>
#include <string>

namespace vesk {

// `make` runs once, on the first pixel asked for, and answers an image of this size, bands, format
// and interpretation (another size is resampled to it), or a null image with `error` set: then
// every read of the pixels fails with that error.
using MakeImage = std::function<vips::VImage(std::string* error)>;
vips::VImage deferredImage(int width, int height, int bands, VipsBandFormat format, VipsInterpretation interpretation,
                           MakeImage make);

} // namespace vesk
