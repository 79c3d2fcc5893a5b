#pragma once
// Resampling of linear light. A sharp kernel's negative lobes overshoot an edge by a share of its
// step: in linear light the dark side's share reaches below black beside a bright edge, a black
// rim once encoded. Each output pixel is held near the range of the picture around it (a kernel
// without negative lobes, over the pixel and its neighbours), within about one shown level:
// edges keep the kernel's sharp rise without the rim.
#include <vips/vips8>

namespace vesk {

// `linear` resampled by `hscale` × `vscale` with `kernel`; a reduction of a float picture in either
// direction is held to the local range; an enlargement in both and integer pictures are libvips' own.
vips::VImage resampleLinear(const vips::VImage& linear, double hscale, double vscale,
                            VipsKernel kernel = VIPS_KERNEL_LANCZOS3);

} // namespace vesk
