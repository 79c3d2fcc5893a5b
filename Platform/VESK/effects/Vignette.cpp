// Vignette: darkens (or lightens) towards the corners along an ellipse that follows the frame,
// rounder with roundness, softer with feather; inner light brightens what the ellipse holds. The
// offsets move its centre, from -100 (left, top edge) to 100 (right, bottom edge). The frame is the
// cropped picture (crop mode 0) or the whole uncropped one (crop mode 10). In dark mode the edges
// change exposure, keeping their colours; otherwise they fade to black or white like paint.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c);

const EffectDef kVignette{
    .id = ids::vignette,
    .name = "Vignette",
    .version = 1,
    .params = {kit::toggle("DarkMode", "Dark Mode", 10),
               kit::scalar("Amount", "Amount", -100, 100, -30).gradient(kit::kDarkLightStops),
               kit::scalar("Vignette Size", "Size", 0, 100, 50), kit::scalar("Roundness", "Roundness", -100, 100),
               kit::scalar("Feather", "Feather", 0, 100, 50), kit::scalar("Inner Light", "Inner Light", 0, 100),
               kit::scalar("CropMode", "Crop Mode", 0, 10).discrete({0, 10}),
               kit::scalar("Offset X", "Offset X", -100, 100), kit::scalar("Offset Y", "Offset Y", -100, 100)},
    .apply = &apply,
};

// The frame the vignette follows, in full-resolution pixels.
struct Box {
    double left, top, width, height;
};

Box frameOf(const ParamValues& v, const RenderContext& c)
{
    const bool uncropped = std::trunc(paramNumber(kVignette, v, "CropMode")) != 0;
    if (uncropped || c.cropWidth <= 0 || c.cropHeight <= 0)
        return {0, 0, double(std::max(1, c.fullWidth)), double(std::max(1, c.fullHeight))};
    return {c.cropLeft, c.cropTop, c.cropWidth, c.cropHeight};
}

VImage apply(const VImage& x, const ParamValues& v, const RenderContext& c)
{
    const double amount = paramNumber(kVignette, v, "Amount") / 100;
    const double innerLight = paramNumber(kVignette, v, "Inner Light") / 100;
    if (amount == 0 && innerLight == 0)
        return x;
    const Box box = frameOf(v, c);
    // Coordinates 0..1 across the frame: u = (x + ox) / fw, v = (y + oy) / fh of the region's pixels.
    const double s = std::max(1e-9, c.scale);
    const float ox = float(c.regionLeft + 0.5 - box.left * s), fw = float(box.width * s);
    const float oy = float(c.regionTop + 0.5 - box.top * s), fh = float(box.height * s);
    const double aspect = box.width / box.height;
    // Distances reach 1 at the frame's edges for roundness -100 (an ellipse of the frame's shape);
    // towards +100 the longer side stretches until the shape is a circle.
    const double round = (paramNumber(kVignette, v, "Roundness") / 100 + 1) / 2;
    const float sx = float(aspect >= 1 ? 1 + (aspect - 1) * round : 1.0);
    const float sy = float(aspect < 1 ? 1 + (1 / aspect - 1) * round : 1.0);
    const float cx = float(0.5 + paramNumber(kVignette, v, "Offset X") / 200), cy = float(0.5 + paramNumber(kVignette, v, "Offset Y") / 200);
    const double inner = 0.3 + 0.9 * paramNumber(kVignette, v, "Vignette Size") / 100;
    const double feather = 0.05 + 0.9 * paramNumber(kVignette, v, "Feather") / 100;
    const float e0 = float(inner - feather / 2), span = float(std::max(feather, 1e-9));
    // Inner light adds up to half a stop inside; dark mode up to two stops at the edges.
    const float innerGain = float(0.5 * innerLight * M_LN2), edgeGain = float(2.0 * amount * M_LN2);
    const bool dark = kit::on(paramNumber(kVignette, v, "DarkMode"));
    const float target = amount < 0 ? 0.f : 1.f, strength = float(std::abs(amount));
    // One pass over the pixels and their places (bands 3 and 4: x and y in the region).
    const VImage placed = x.bandjoin(VImage::xyz(x.width(), x.height()).cast(VIPS_FORMAT_FLOAT));
    const float innerGain2 = innerGain * float(M_LOG2E), edgeGain2 = edgeGain * float(M_LOG2E);
    return px::mapBands(placed, 3, [=](const float* in, const float*, float* out, int n) {
        // In blocks: loops of fixed length over local arrays, which the compiler vectorises.
        constexpr int kBlock = 64;
        float light[kBlock], edge[kBlock], weight[kBlock], xs[kBlock], ys[kBlock];
        for (int start = 0; start < n; start += kBlock) {
            const int count = std::min(kBlock, n - start);
            const float* p = in + 5 * start;
            for (int i = 0; i < count; ++i) {
                xs[i] = p[5 * i + 3];
                ys[i] = p[5 * i + 4];
            }
            std::fill(xs + count, xs + kBlock, 0.f);
            std::fill(ys + count, ys + kBlock, 0.f);
            for (int i = 0; i < kBlock; ++i) {
                const float dx = ((xs[i] + ox) / fw - cx) * (2 * sx), dy = ((ys[i] + oy) / fh - cy) * (2 * sy);
                const float r = std::sqrt(dx * dx + dy * dy);
                const float t = std::min(std::max((r - e0) / span, 0.f), 1.f);
                const float w = t * t * (3.f - t * 2.f);
                weight[i] = w;
                light[i] = px::fastExp2((1.f - w) * innerGain2);
                edge[i] = px::fastExp2(w * edgeGain2);
            }
            float* q = out + 3 * start;
            for (int i = 0; i < count; ++i)
                for (int band = 0; band < 3; ++band) {
                    const float lit = p[5 * i + band] * light[i];
                    q[3 * i + band] = dark ? lit * edge[i] : lit + (target - lit) * (weight[i] * strength);
                }
        }
    });
}

} // namespace
VESK_REGISTER_EFFECT(kVignette);
} // namespace vesk
