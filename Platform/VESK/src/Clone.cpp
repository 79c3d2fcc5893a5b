/*
 * Builds clone layers, fills marked regions from their surroundings and bakes a rendered stack
 * into a new source. Erasing renders the stack to linear light, turns the marking into a per-pixel
 * weight of how well each pixel is known, and lets a push-pull pyramid supply the rest. Both
 * rendering functions report libvips errors and cancellation through the returned Result rather
 * than by throwing VError.
 */
#include "vesk/Clone.h"

#include "MaskImage.h"
#include "StackRenderer.h"
#include "vesk/EffectIDs.h"

#include <algorithm>

namespace vesk {

using vips::VImage;
using vips::VError;

LayerState makeCloneLayer(QPointF clonePoint, QPointF stampPoint, MaskPtr painted)
{
    LayerState layer;
    layer.id = "CloneStampAdjustmentLayer";
    layer.mask = std::move(painted);
    EffectState shift;
    shift.id = ids::cloneOffset;
    // The offset runs from the stamp point to the clone point: cloning from (100, 50) onto (160,
    // 50) stores -60 and 0.
    shift.values["OffsetX"] = clonePoint.x() - stampPoint.x();
    shift.values["OffsetY"] = clonePoint.y() - stampPoint.y();
    layer.effects.push_back(std::move(shift));
    return layer;
}

namespace {

// Push-pull fill: average the known pixels down a pyramid, then bring the coarse averages back
// up into the unknown ones. Smooth, fast, and exact outside the marking.
VImage pushPull(const VImage& colour, const VImage& known)
{
    // Colours are multiplied by their weight so that unknown pixels add nothing to the averages.
    // Dividing by the equally shrunken weight later restores the true mean of the known ones.
    std::vector<VImage> premultiplied{colour * known};
    std::vector<VImage> weights{known};
    while (premultiplied.back().width() > 2 && premultiplied.back().height() > 2 && premultiplied.size() < 16) {
        VImage p = premultiplied.back().shrink(2, 2);
        VImage w = weights.back().shrink(2, 2);
        if (premultiplied.size() >= 2) {
            p = p.copy_memory();   // coarse levels are small; keep them rather than recompute
            w = w.copy_memory();
        }
        premultiplied.push_back(p);
        weights.push_back(w);
    }
    const size_t top = premultiplied.size() - 1;
    // The small constant avoids a division by zero where even the coarsest level holds no known
    // pixel.
    VImage filled = premultiplied[top] / (weights[top] + 1e-6);
    // Counts down from top - 1 to 0 without unsigned wrap-around, and does not run when the
    // picture was too small for a second level.
    for (size_t k = top; k-- > 0;) {
        const VImage& p = premultiplied[k];
        VImage up = filled.resize(double(p.width()) / filled.width(),
                                  VImage::option()->set("vscale", double(p.height()) / filled.height())
                                      ->set("kernel", VIPS_KERNEL_LINEAR));
        // Shrinking rounds odd sizes, so the enlarged level can miss the target by a pixel. It is
        // cropped, or padded with its edge pixels, to fit.
        if (up.width() != p.width() || up.height() != p.height())
            up = up.embed(0, 0, p.width(), p.height(), VImage::option()->set("extend", VIPS_EXTEND_COPY));
        // p already carries its weight, so the coarse colour fills just the missing share. With p
        // = 0.2 at weight 0.25 and a coarse 0.8, the result is 0.2 + 0.6 = 0.8; at weight 1 the
        // pixel stays as it was.
        filled = p + up * (1.0 - weights[k]);
        if (k >= 2)
            filled = filled.copy_memory();
    }
    return filled;
}

} // namespace

Result<std::shared_ptr<const Source>> eraseRegion(const Source& source, const Stack& stack, const MaskBuffer& marking,
                                                  const CancelFlag& cancel)
{
    using R = Result<std::shared_ptr<const Source>>;
    if (marking.width() != source.width() || marking.height() != source.height())
        return R::fail(QStringLiteral("The erase marking does not match the image size."));
    try {
        // The fill's pyramid reads the picture more than once.
        VImage image = renderLinear(source, stack, cancel, {}, false);
        VImage marked = maskImage(marking);
        // A full marking of 255 means unknown, 0 means known, and soft edges fall between: 51
        // gives 0.8.
        VImage known = 1.0 - marked.cast(VIPS_FORMAT_FLOAT) * (1.0 / 255.0);
        VImage filled = pushPull(image, known);
        if (isCancelled(cancel))
            return R::fail(QStringLiteral("cancelled"));
        return sourceFromLinear(filled, source.path());
    } catch (const VError& e) {
        vips_error_clear();
        // A cancelled render can surface as a libvips error, so cancellation is checked before the
        // message is passed on.
        if (isCancelled(cancel))
            return R::fail(QStringLiteral("cancelled"));
        return R::fail(QStringLiteral("Erase failed: %1").arg(QString::fromUtf8(e.what()).trimmed()));
    }
}

Result<std::shared_ptr<const Source>> rasterize(const Source& source, const Stack& stack, const CancelFlag& cancel)
{
    using R = Result<std::shared_ptr<const Source>>;
    try {
        auto result = sourceFromLinear(renderLinear(source, stack, cancel), source.path());
        // Checked after the source is built, so a result finished during a cancellation is
        // discarded.
        if (isCancelled(cancel))
            return R::fail(QStringLiteral("cancelled"));
        return result;
    } catch (const VError& e) {
        vips_error_clear();
        return R::fail(isCancelled(cancel) ? QStringLiteral("cancelled") : QString::fromUtf8(e.what()).trimmed());
    }
}

} // namespace vesk
