// A pixel layer's pixels placed in a frame through the layer's affine transform.
#include "MaskImage.h"
#include "StackRenderer.h"

#include "DecodedSource.h"
#include "vesk/LayerAffine.h"

#include <algorithm>
#include <cmath>

namespace vesk {

using vips::VImage;

bool LayerAffine::isInvertible() const
{
    const double det = m11 * m22 - m12 * m21;
    return std::isfinite(det) && std::abs(det) > 1e-9 && std::isfinite(dx) && std::isfinite(dy);
}

VImage transformedSourceFrame(const Source& source, const LayerAffine& affine, const Frame& frame, bool lowResolution)
{
    const int w = frame.size.width();
    const int h = frame.size.height();
    if (!affine.isInvertible() || source.width() <= 0 || source.height() <= 0)
        return VImage::black(w, h, VImage::option()->set("bands", 4)).cast(VIPS_FORMAT_FLOAT);
    // Output pixels per layer pixel, the same in every direction up to the shear.
    const double layerScale = std::sqrt(std::abs(affine.m11 * affine.m22 - affine.m12 * affine.m21));
    const double needed = frame.scale * layerScale;   // input pixels per layer pixel worth having
    VImage input = source.linearPreview(kDefaultPreviewSide);
    if (!lowResolution && double(input.width()) / source.width() < needed * 0.999)
        input = source.linear();
    double inScale = double(input.width()) / source.width();
    // Bilinear sampling alone would alias a strong reduction: shrink first.
    if (needed / inScale < 0.5) {
        input = input.resize(needed / inScale, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR));
        inScale = double(input.width()) / source.width();
    }
    if (input.format() != VIPS_FORMAT_FLOAT)
        input = input.cast(VIPS_FORMAT_FLOAT);
    // The fourth band tells how much of each output pixel the layer covers.
    input = input.bandjoin_const({1.0});
    const double k = frame.scale / inScale;
    const double a = affine.m11 * k, b = affine.m21 * k, c = affine.m12 * k, d = affine.m22 * k;
    // Corner-origin coordinates: pixel i spans [i, i + 1); libvips samples at pixel centres.
    const double odx = frame.scale * (affine.dx - frame.fullRect.x()) + 0.5 * (a + b) - 0.5;
    const double ody = frame.scale * (affine.dy - frame.fullRect.y()) + 0.5 * (c + d) - 0.5;
    // A one-pixel transparent border gives soft edges instead of a hard cut.
    input = input.embed(1, 1, input.width() + 2, input.height() + 2, VImage::option()->set("extend", VIPS_EXTEND_BLACK));
    const double ox = odx - a - b;
    const double oy = ody - c - d;
    VImage out = input.affine({a, b, c, d}, VImage::option()
                                                ->set("interpolate", vips::VInterpolate::new_from_name("bilinear"))
                                                ->set("odx", ox)
                                                ->set("ody", oy)
                                                ->set("oarea", std::vector<int>{0, 0, w, h})
                                                ->set("extend", VIPS_EXTEND_BLACK));
    return out.format() == VIPS_FORMAT_FLOAT ? out : out.cast(VIPS_FORMAT_FLOAT);
}

VImage transformedMaskFrame(const std::shared_ptr<const MaskBuffer>& mask, const LayerAffine& affine, QSize contentSize,
                            const Frame& frame, bool inverted)
{
    const int w = frame.size.width();
    const int h = frame.size.height();
    if (!mask || mask->isEmpty() || contentSize.isEmpty() || !affine.isInvertible())
        return VImage::black(w, h).cast(VIPS_FORMAT_FLOAT);
    VImage weights = maskImage(mask).cast(VIPS_FORMAT_FLOAT) * (1.0 / 255.0);
    if (inverted)
        weights = 1.0 - weights;
    // Mask pixels to layer pixels, then as the layer's own pixels go.
    const double sx = double(contentSize.width()) / mask->width(), sy = double(contentSize.height()) / mask->height();
    const double k = frame.scale;
    const double a = affine.m11 * sx * k, b = affine.m21 * sy * k, c = affine.m12 * sx * k, d = affine.m22 * sy * k;
    const double odx = k * (affine.dx - frame.fullRect.x()) + 0.5 * (a + b) - 0.5;
    const double ody = k * (affine.dy - frame.fullRect.y()) + 0.5 * (c + d) - 0.5;
    weights = weights.embed(1, 1, weights.width() + 2, weights.height() + 2, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    VImage out = weights.affine({a, b, c, d}, VImage::option()
                                                  ->set("interpolate", vips::VInterpolate::new_from_name("bilinear"))
                                                  ->set("odx", odx - a - b)
                                                  ->set("ody", ody - c - d)
                                                  ->set("oarea", std::vector<int>{0, 0, w, h})
                                                  ->set("extend", VIPS_EXTEND_BLACK));
    return out.format() == VIPS_FORMAT_FLOAT ? out : out.cast(VIPS_FORMAT_FLOAT);
}

} // namespace vesk
