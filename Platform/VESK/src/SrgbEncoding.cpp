#include "SrgbEncoding.h"

#include <array>
#include <cmath>
#include <vector>

namespace vesk {

using vips::VImage;

namespace {

// Linear values in [0, 1] in steps of 1/65535: fine enough that the steep start of the curve
// still rounds as the exact formula does.
constexpr int kEncodeSteps = 65535;

double encodeOne(double v)
{
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

double decodeOne(double e)
{
    return e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
}

const std::vector<unsigned char>& encodeTable()
{
    static const std::vector<unsigned char> table = [] {
        std::vector<unsigned char> t(kEncodeSteps + 1);
        for (int i = 0; i <= kEncodeSteps; ++i)
            t[size_t(i)] = static_cast<unsigned char>(std::lround(255 * encodeOne(double(i) / kEncodeSteps)));
        return t;
    }();
    return table;
}

int generateEncoded(VipsRegion* out, void* seq, void*, void*, gboolean*)
{
    auto* in = static_cast<VipsRegion*>(seq);
    const VipsRect* r = &out->valid;
    if (vips_region_prepare(in, r))
        return -1;
    const unsigned char* table = encodeTable().data();
    for (int y = 0; y < r->height; ++y) {
        const auto* src = reinterpret_cast<const float*>(VIPS_REGION_ADDR(in, r->left, r->top + y));
        auto* dst = VIPS_REGION_ADDR(out, r->left, r->top + y);
        for (int i = 0; i < r->width * 3; ++i) {
            const float v = src[i] * float(kEncodeSteps) + 0.5f;
            // Written so that NaN lands on 0, as a compare with it is false.
            const int index = v > 0 ? (v < float(kEncodeSteps) ? int(v) : kEncodeSteps) : 0;
            dst[i] = table[index];
        }
    }
    return 0;
}

} // namespace

VImage linearToSrgb8(const VImage& linearRgb)
{
    VImage x = linearRgb.format() == VIPS_FORMAT_FLOAT ? linearRgb : linearRgb.cast(VIPS_FORMAT_FLOAT);
    if (x.bands() != 3)
        return x.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
    encodeTable();   // made once, before the threads that read it start
    VipsImage* in = x.get_image();
    VipsImage* out = vips_image_new();
    VipsImage* inputs[] = {in, nullptr};
    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, inputs)) {
        g_object_unref(out);
        throw vips::VError();
    }
    out->BandFmt = VIPS_FORMAT_UCHAR;
    out->Type = VIPS_INTERPRETATION_sRGB;
    // The output holds its input for as long as it lives.
    g_object_ref(in);
    g_signal_connect(out, "postclose", G_CALLBACK(+[](VipsImage*, gpointer data) { g_object_unref(data); }), in);
    if (vips_image_generate(out, vips_start_one, generateEncoded, vips_stop_one, in, nullptr)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}

VImage srgbToLinear(const VImage& encoded)
{
    if (encoded.format() != VIPS_FORMAT_UCHAR || encoded.bands() != 3)
        return encoded.colourspace(VIPS_INTERPRETATION_scRGB);
    // Kept to the end of the process: no libvips call after it shuts down.
    static const VImage* table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = float(decodeOne(i / 255.0));
        VipsImage* lut = vips_image_new_from_memory_copy(t.data(), sizeof t, 256, 1, 1, VIPS_FORMAT_FLOAT);
        if (!lut)
            throw vips::VError();
        return new VImage(lut);
    }();
    return encoded.maplut(*table).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace vesk
