#include "LinearResample.h"

namespace vesk {

using vips::VImage;

namespace {
constexpr double kBelow = 0.95, kAbove = 1.02;
}

VImage resampleLinear(const VImage& linear, double hscale, double vscale, VipsKernel kernel)
{
    const auto resized = [&](VipsKernel k) {
        return linear.resize(hscale, VImage::option()->set("vscale", vscale)->set("kernel", k));
    };
    VImage sharp = resized(kernel);
    // Integer pictures are display-encoded (or masks): their overshoot stays short of black.
    const bool linearLight = linear.format() == VIPS_FORMAT_FLOAT || linear.format() == VIPS_FORMAT_DOUBLE;
    if (!linearLight || (hscale >= 1 && vscale >= 1) || kernel == VIPS_KERNEL_NEAREST || kernel == VIPS_KERNEL_LINEAR)
        return sharp;
    // The range: a triangle kernel (all weights positive) over the 5×5 pixels around each pixel,
    // wide enough that the sharp kernel's rise across an edge stays inside it.
    const VImage smooth = resized(VIPS_KERNEL_LINEAR);
    if (smooth.width() != sharp.width() || smooth.height() != sharp.height())
        return sharp;
    // Padded first: libvips' window must fit inside the image.
    const VImage padded = smooth.embed(2, 2, smooth.width() + 4, smooth.height() + 4,
                                       VImage::option()->set("extend", VIPS_EXTEND_COPY));
    const auto ranked = [&](int index) { return padded.rank(5, 5, index).extract_area(2, 2, smooth.width(), smooth.height()); };
    // A little beyond it, as a share of the level (a step of one in the shown levels or so): an
    // edge keeps the slight lift that makes it look crisp, the dark side never nears black.
    const VImage lowest = ranked(0) * kBelow, highest = ranked(24) * kAbove;
    return (sharp < lowest).ifthenelse(lowest, (sharp > highest).ifthenelse(highest, sharp));
}

} // namespace vesk
