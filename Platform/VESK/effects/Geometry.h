#pragma once
// Resampling through a coordinate map: every output pixel reads the input where the map points.
#include "EffectKit.h"

namespace vesk::kit {

// Output pixel positions of the frame relative to the image centre, in output pixels (2 bands).
inline VImage centredCoords(const VImage& like, const RenderContext& c)
{
    const double cx = c.fullWidth * c.scale / 2.0, cy = c.fullHeight * c.scale / 2.0;
    return VImage::xyz(like.width(), like.height()).linear({1.0, 1.0}, {c.regionLeft + 0.5 - cx, c.regionTop + 0.5 - cy});
}

// Reads `x` at centred positions `source` (2 bands, like centredCoords); outside the frame is black.
inline VImage sampleAt(const VImage& x, const VImage& source, const RenderContext& c)
{
    const double cx = c.fullWidth * c.scale / 2.0, cy = c.fullHeight * c.scale / 2.0;
    VImage index = source.linear({1.0, 1.0}, {cx - c.regionLeft - 0.5, cy - c.regionTop - 0.5});
    return x.mapim(index, VImage::option()->set("interpolate", vips::VInterpolate::new_from_name("bilinear")));
}

} // namespace vesk::kit
