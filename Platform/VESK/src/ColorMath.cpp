/*
 * Supplies the shared pixel arithmetic of the effects: a bridge that runs a C++ kernel as a
 * libvips operation, plus small helpers for mixing, clamping, encoding, coordinates and colour.
 * The bridge hands its kernel and references to its inputs to the output image, which frees them
 * when it closes. libvips then asks for regions, possibly from several threads at once, and each
 * row of a region becomes one kernel call. Kernels therefore must not change shared state without
 * their own locking.
 */
#include "ColorMath.h"

#include <algorithm>
#include <cmath>

namespace vesk::px {

// The bytes are copied, so the caller may free or reuse data straight after the call.
VImage fromMemoryCopy(const void* data, size_t size, int width, int height, int bands, VipsBandFormat format)
{
    VipsImage* image = vips_image_new_from_memory_copy(data, size, width, height, bands, format);
    if (!image)
        throw vips::VError();
    return VImage(image);
}

namespace {

struct KernelRun {
    PixelKernel kernel;
    bool hasExtra = false;
};

// Opens one region per input for a worker sequence. The inputs array has to end with a null
// pointer, as vips_start_many walks it up to there.
void* startRegions(VipsImage* out, void* a, void*)
{
    auto** inputs = static_cast<VipsImage**>(a);
    return vips_start_many(out, inputs, nullptr);
}

int generatePixels(VipsRegion* out, void* seq, void*, void* b, gboolean*)
{
    auto** regions = static_cast<VipsRegion**>(seq);
    const auto* run = static_cast<const KernelRun*>(b);
    const VipsRect* r = &out->valid;
    if (vips_reorder_prepare_many(out->im, regions, const_cast<VipsRect*>(r)))
        return -1;
    // Goes row by row because neighbouring rows of a region need not be adjacent in memory; pixels
    // within a row are.
    for (int y = 0; y < r->height; ++y) {
        const auto* rgb = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[0], r->left, r->top + y));
        const auto* extra = run->hasExtra ? reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[1], r->left, r->top + y)) : nullptr;
        auto* dst = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, r->left, r->top + y));
        run->kernel(rgb, extra, dst, r->width);
    }
    return 0;
}

struct Owned {
    KernelRun run;
    // Room for two inputs and the terminating null.
    VipsImage* inputs[3] = {nullptr, nullptr, nullptr};
};

void releaseOwned(VipsImage*, gpointer data)
{
    auto* owned = static_cast<Owned*>(data);
    for (VipsImage* in : owned->inputs)
        if (in)
            g_object_unref(in);
    delete owned;
}

} // namespace

VImage mapBands(const VImage& inImage, int outBands, PixelKernel kernel, const VImage& extraIn)
{
    VImage in = inImage.format() == VIPS_FORMAT_FLOAT ? inImage : inImage.cast(VIPS_FORMAT_FLOAT);
    auto* owned = new Owned;
    owned->run.kernel = std::move(kernel);
    // The local VImage drops its reference when this function returns, so the operation takes one
    // of its own.
    owned->inputs[0] = in.get_image();
    g_object_ref(owned->inputs[0]);
    if (!extraIn.is_null()) {
        VImage extra = extraIn.format() == VIPS_FORMAT_FLOAT ? extraIn : extraIn.cast(VIPS_FORMAT_FLOAT);
        if (extra.width() != in.width() || extra.height() != in.height()) {
            releaseOwned(nullptr, owned);
            throw vips::VError("mapBands: the extra input must be of the same size");
        }
        owned->inputs[1] = extra.get_image();
        g_object_ref(owned->inputs[1]);
        owned->run.hasExtra = true;
    }
    VipsImage* out = vips_image_new();
    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, owned->inputs)) {
        g_object_unref(out);
        releaseOwned(nullptr, owned);
        throw vips::VError();
    }
    // Set after vips_image_pipeline_array, which copies the header of the first input and would
    // overwrite these fields.
    out->BandFmt = VIPS_FORMAT_FLOAT;
    out->Bands = outBands;
    out->Type = outBands == 3 ? VIPS_INTERPRETATION_scRGB : outBands == 1 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_MULTIBAND;
    // From here on the output owns the kernel and the inputs. The error path below therefore just
    // drops out, whose closing runs releaseOwned; calling it directly as well would free
    // everything twice.
    g_signal_connect(out, "postclose", G_CALLBACK(releaseOwned), owned);
    if (vips_image_generate(out, startRegions, generatePixels, vips_stop_many, owned->inputs, &owned->run)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}

VImage mapPixels(const VImage& rgb, PixelKernel kernel, const VImage& extra)
{
    if (!extra.is_null() && extra.bands() != 1)
        throw vips::VError("mapPixels: the extra input must be one band");
    return mapBands(rgb, 3, std::move(kernel), extra);
}

VImage luminance(const VImage& rgb)
{
    if (rgb.bands() == 1)
        return rgb;
    return rgb.recomb(VImage::new_matrixv(3, 1, 0.2126, 0.7152, 0.0722));
}

VImage clamp(const VImage& x, double lo, double hi)
{
    VImage low = (x < lo).ifthenelse(lo, x);
    return (low > hi).ifthenelse(hi, low);
}

VImage clampMin(const VImage& x, double lo)
{
    return (x < lo).ifthenelse(lo, x);
}

VImage mix(const VImage& a, const VImage& b, const VImage& t)
{
    return a + (b - a) * t;
}

// The ends return an input itself and add no work to the pipeline. A t outside 0..1 is held at the
// nearer end, unlike in the version taking an image.
VImage mix(const VImage& a, const VImage& b, double t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return a + (b - a) * t;
}

VImage smoothstep(double e0, double e1, const VImage& x)
{
    // Keeps the division finite when the edges coincide or are swapped; the ramp then becomes
    // practically a hard step at e0. With edges 0.2 and 0.6, x = 0.3 gives t = 0.25 and a result
    // of about 0.156.
    const double span = std::max(e1 - e0, 1e-9);
    VImage t = clamp((x - e0) / span, 0, 1);
    return t * t * (3.0 - t * 2.0);
}

VImage gains(const VImage& rgb, const std::array<double, 3>& g)
{
    return rgb.linear({g[0], g[1], g[2]}, {0.0, 0.0, 0.0});
}

// Maps pixel centres to 0..1 over the whole scaled picture rather than over the region, so
// separately rendered regions line up. At a full width of 4000 and scale 0.25, pixel 50 of a
// region starting at 200 gets 250.5 / 1000 = 0.2505.
VImage normalizedCoords(const VImage& like, const RenderContext& context)
{
    const double w = std::max(1.0, context.fullWidth * context.scale);
    const double h = std::max(1.0, context.fullHeight * context.scale);
    VImage xy = VImage::xyz(like.width(), like.height());
    return xy.linear({1.0 / w, 1.0 / h}, {(context.regionLeft + 0.5) / w, (context.regionTop + 0.5) / h});
}

// A plain 2.2 power, undone by decode. Negative light is cut to 0 first, because a fractional
// power of it has no real value.
VImage encode(const VImage& linear)
{
    return clampMin(linear, 0).pow(1.0 / 2.2);
}

VImage decode(const VImage& encoded)
{
    return clampMin(encoded, 0).pow(2.2);
}

std::array<double, 3> hueColor(double hueDegrees, double saturation)
{
    // The second fmod handles negative angles: -30 becomes 330, so h = 5.5 and the pure colour is
    // (1, 0, 0.5).
    const double h = std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0) / 60.0;
    const double x = 1 - std::fabs(std::fmod(h, 2.0) - 1);
    std::array<double, 3> c{};
    switch (static_cast<int>(h)) {
    case 0: c = {1, x, 0}; break;
    case 1: c = {x, 1, 0}; break;
    case 2: c = {0, 1, x}; break;
    case 3: c = {0, x, 1}; break;
    case 4: c = {x, 0, 1}; break;
    default: c = {1, 0, x}; break;
    }
    const double s = std::clamp(saturation, 0.0, 1.0);
    for (double& v : c)
        v = std::pow(1 - s + s * v, 2.2);
    return c;
}

VImage blur(const VImage& x, double sigma)
{
    if (sigma < 0.33)
        return x;
    // The default precision rounds the blur kernel to integers, which is too coarse for linear
    // float data.
    return x.gaussblur(sigma, VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
}

std::array<double, 3> kelvinWhite(double kelvin)
{
    // Tanner Helland's fit of the Planckian locus, in sRGB, brought to linear light.
    const double t = std::clamp(kelvin, 1000.0, 40000.0) / 100.0;
    double r, g, b;
    if (t <= 66) {
        r = 255;
        g = 99.4708025861 * std::log(t) - 161.1195681661;
    } else {
        r = 329.698727446 * std::pow(t - 60, -0.1332047592);
        g = 288.1221695283 * std::pow(t - 60, -0.0755148492);
    }
    if (t >= 66)
        b = 255;
    else if (t <= 19)
        b = 0;
    else
        b = 138.5177312231 * std::log(t - 10) - 305.0447927307;
    std::array<double, 3> c{r, g, b};
    for (double& v : c)
        v = std::pow(std::clamp(v, 1.0, 255.0) / 255.0, 2.2);
    const double lum = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    for (double& v : c)
        v /= lum;
    return c;
}

} // namespace vesk::px
