/*
 * Builds a libvips image that promises its size, bands and format at once but runs its maker only
 * when a region is first started on it. Threads enter through startRegion, which waits in ensure()
 * until the picture exists or has failed; generateRegion then passes on that picture's pixels. The
 * state the callbacks share lives as long as the returned image.
 */
#include "DeferredImage.h"

#include <mutex>

namespace vesk {

using vips::VImage;

namespace {

struct Deferred {
    Deferred(MakeImage f, int w, int h, int b, VipsBandFormat fmt) : make(std::move(f)), width(w), height(h), bands(b), format(fmt) {}
    MakeImage make;
    int width, height, bands;
    VipsBandFormat format;
    std::mutex lock;
    bool tried = false;
    VImage made;
    std::string error;

    // Under the lock: every thread of a pipeline waits for the one that makes the image.
    bool ensure()
    {
        std::lock_guard guard(lock);
        if (tried)
            return !made.is_null();
        // Set before the maker runs, so a failed make is not repeated: later calls find `made`
        // null and report the stored error.
        tried = true;
        try {
            VImage x = make(&error);
            if (!x.is_null()) {
                if (x.bands() != bands || x.format() != format)
                    throw vips::VError("the deferred image has another layout");
                // Each axis has its own factor: 1000 x 750 promised as 2000 x 1501 is scaled by 2
                // across and 1501 / 750 down.
                if (x.width() != width || x.height() != height)
                    x = x.resize(double(width) / x.width(), VImage::option()->set("vscale", double(height) / x.height()));
                // Resampling may round a pixel short: pad to the size promised.
                x = x.embed(0, 0, width, height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
                made = x;
            } else if (error.empty()) {
                error = "no picture";
            }
        } catch (const vips::VError& e) {
            error = e.what();
            vips_error_clear();
            made = VImage();
        }
        return !made.is_null();
    }
};

void* startRegion(VipsImage*, void* a, void*)
{
    auto* d = static_cast<Deferred*>(a);
    if (!d->ensure()) {
        vips_error("vesk", "%s", d->error.c_str());
        return nullptr;
    }
    return vips_region_new(d->made.get_image());
}

int generateRegion(VipsRegion* out, void* seq, void*, void*, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(seq);
    // Coordinates match one to one, because ensure() gave `made` exactly the promised size.
    return vips_region_prepare_to(in, out, &out->valid, out->valid.left, out->valid.top);
}

int stopRegion(void* seq, void*, void*)
{
    g_object_unref(seq);
    return 0;
}

} // namespace

VImage deferredImage(int width, int height, int bands, VipsBandFormat format, VipsInterpretation interpretation,
                     MakeImage make)
{
    auto* d = new Deferred(std::move(make), width, height, bands, format);
    VipsImage* out = vips_image_new();
    // Connected before the calls that can fail, so the unref on failure frees `d` too.
    g_signal_connect(out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { delete static_cast<Deferred*>(data); }), d);
    vips_image_init_fields(out, width, height, bands, format, VIPS_CODING_NONE, interpretation, 1.0, 1.0);
    if (vips_image_pipelinev(out, VIPS_DEMAND_STYLE_SMALLTILE, nullptr)
        || vips_image_generate(out, startRegion, generateRegion, stopRegion, d, nullptr)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}

} // namespace vesk
