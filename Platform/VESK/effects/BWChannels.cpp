// Black and white from channels: the grey of each pixel is its luminance lifted or lowered by how
// bright its hue range is set (reds, yellows, ...), in proportion to how colourful it was.
#include "EffectKit.h"

namespace vesk {
namespace {

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&);

const EffectDef kBWChannels{
    .id = ids::bwChannels,
    .name = "Black & White",
    .version = 1,
    .params = {kit::scalar("Reds", "Reds", -200, 300, 40).visible(-100, 200).gradient({0x000000, 0xff3030}).group("Warm"),
               kit::scalar("Yellows", "Yellows", -200, 300, 60).visible(-100, 200).gradient({0x000000, 0xffe030}).group("Warm"),
               kit::scalar("Magentas", "Magentas", -200, 300, 80).visible(-100, 200).gradient({0x000000, 0xe030e0}).group("Warm"),
               kit::scalar("Greens", "Greens", -200, 300, 40).visible(-100, 200).gradient({0x000000, 0x30c030}).group("Cool"),
               kit::scalar("Cyans", "Cyans", -200, 300, 60).visible(-100, 200).gradient({0x000000, 0x30e0e0}).group("Cool"),
               kit::scalar("Blues", "Blues", -200, 300, 20).visible(-100, 200).gradient({0x000000, 0x3050ff}).group("Cool"),
               kit::scalar("Amount", "Amount", 0, 100, 100)},
    .apply = &apply,
    // Classic glass filters in front of black-and-white film: each brightens its own colour and
    // darkens the opposite one.
    .presets = {{"BWDefault", "Default", {{"Reds", 40}, {"Yellows", 60}, {"Greens", 40}, {"Cyans", 60}, {"Blues", 20}, {"Magentas", 80}}},
                {"BWRedFilter", "Red Filter", {{"Reds", 120}, {"Yellows", 110}, {"Greens", -10}, {"Cyans", -50}, {"Blues", -20}, {"Magentas", 80}}},
                {"BWYellowFilter", "Yellow Filter", {{"Reds", 60}, {"Yellows", 120}, {"Greens", 40}, {"Cyans", -10}, {"Blues", -50}, {"Magentas", 10}}},
                {"BWGreenFilter", "Green Filter", {{"Reds", -40}, {"Yellows", 120}, {"Greens", 120}, {"Cyans", 60}, {"Blues", -50}, {"Magentas", -30}}},
                {"BWBlueFilter", "Blue Filter", {{"Reds", -30}, {"Yellows", -40}, {"Greens", 20}, {"Cyans", 100}, {"Blues", 130}, {"Magentas", 80}}},
                {"BWInfrared", "Infrared", {{"Reds", -40}, {"Yellows", 235}, {"Greens", 144}, {"Cyans", -68}, {"Blues", -3}, {"Magentas", -107}}}},
};

// Hue angles (LCh degrees) where each channel acts most.
constexpr double kCentres[6] = {40, 100, 136, 196, 290, 328};
const char* const kChannels[6] = {"Reds", "Yellows", "Greens", "Cyans", "Blues", "Magentas"};

VImage apply(const VImage& x, const ParamValues& v, const RenderContext&)
{
    double w[6];
    for (int i = 0; i < 6; ++i)
        w[i] = paramNumber(kBWChannels, v, kChannels[i]) / 100.0;
    // Weight for every tenth of a degree, linear between neighbouring channel centres.
    std::vector<float> table(3600);
    for (int i = 0; i < 3600; ++i) {
        const double h = i / 10.0;
        int k = 5;
        while (k >= 0 && kCentres[k] > h)
            --k;
        const int a = k < 0 ? 5 : k, b = (a + 1) % 6;
        double span = kCentres[b] - kCentres[a];
        double t = h - kCentres[a];
        if (span <= 0)
            span += 360;
        if (t < 0)
            t += 360;
        table[size_t(i)] = float(w[a] + (w[b] - w[a]) * (t / span));
    }
    VImage lut = px::fromMemoryCopy(table.data(), table.size() * sizeof(float), 3600, 1, 1, VIPS_FORMAT_FLOAT);
    VImage lch = x.colourspace(VIPS_INTERPRETATION_LCH);
    VImage weight = (lch.extract_band(2) * 10.0).cast(VIPS_FORMAT_USHORT).maplut(lut);
    VImage colourful = px::clamp(lch.extract_band(1) / 60.0, 0, 1);
    VImage lum = px::luminance(x);
    VImage grey = lum * px::clampMin((weight - 0.5) * colourful * 2.0 + 1.0, 0);
    VImage bw = VImage::bandjoin(std::vector<VImage>{grey, grey, grey});
    return px::mix(x, bw, paramNumber(kBWChannels, v, "Amount") / 100);
}

} // namespace
VESK_REGISTER_EFFECT(kBWChannels);
} // namespace vesk
