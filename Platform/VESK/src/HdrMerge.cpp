// The merge of brackets into relative radiance, weighted by how well each pixel is exposed.
#include "vesk/Hdr.h"

#include "ColorMath.h"

#include <algorithm>
#include <cmath>

using vips::VImage;

namespace vesk::hdr {

namespace {

constexpr double kClipLevel = 0.97;        // linear value at which a channel counts as clipped
constexpr double kWeightFloor = 1e-4;      // keeps the sum of weights above zero everywhere
constexpr double kClippedWeight = 1e-3;    // what a clipped pixel of a brighter bracket still counts
constexpr double kEpsilon = 1e-6;

// Stops of disagreement with the reference beyond which a pixel counts as a ghost, per amount.
double ghostThreshold(int amount)
{
    switch (std::clamp(amount, 1, 3)) {
    case 1: return 1.0;
    case 2: return 0.6;
    default: return 0.35;
    }
}

// How much a bracket's pixel is trusted: highest at mid-grey of the encoded value. The darkest
// bracket keeps full trust in its highlights and the brightest in its shadows, since no other
// bracket sees them better.
VImage exposureWeight(const VImage& linear, bool darkest, bool brightest)
{
    const VImage g = px::clamp(px::encode(px::luminance(linear)), 0, 1);
    VImage w = ((g - 0.5) * (g - 0.5) * -12.5).exp();
    if (darkest)
        w = (g > 0.5).ifthenelse(1.0, w);
    if (brightest)
        w = (g < 0.5).ifthenelse(1.0, w);
    if (!darkest) {
        const VImage clipped = (linear >= kClipLevel).bandor();
        w = clipped.ifthenelse(w * kClippedWeight, w);
    }
    return w + kWeightFloor;
}

VImage denoiseColor(const VImage& radiance)
{
    // Chroma is smoothed as ratios to luminance, so luminance detail stays untouched.
    const VImage y = px::clampMin(px::luminance(radiance), kEpsilon);
    const VImage ratio = radiance / y;
    return px::blur(ratio, 2.0) * y;
}

} // namespace

VImage mergeExposures(const std::vector<Bracket>& brackets, const MergeOptions& options)
{
    if (brackets.empty())
        return VImage();
    const int reference = std::clamp(options.referenceIndex, 0, int(brackets.size()) - 1);
    const double referenceEv = brackets[std::size_t(reference)].ev;
    const auto [lowest, highest] = std::minmax_element(brackets.begin(), brackets.end(),
                                                       [](const Bracket& a, const Bracket& b) { return a.ev < b.ev; });
    // Radiance of each bracket at the reference's exposure.
    std::vector<VImage> radiance;
    radiance.reserve(brackets.size());
    for (const Bracket& b : brackets)
        radiance.push_back(b.linear * std::exp2(referenceEv - b.ev));

    VImage sum, weights;
    const VImage referenceLuma = px::clampMin(px::luminance(radiance[std::size_t(reference)]), kEpsilon);
    for (std::size_t i = 0; i < brackets.size(); ++i) {
        const Bracket& b = brackets[i];
        VImage w = exposureWeight(b.linear, &b == &*lowest && brackets.size() > 1, &b == &*highest && brackets.size() > 1);
        if (options.ghostReduction && int(i) != reference) {
            // A pixel that the reference sees well and that disagrees with it moved between shots.
            const VImage luma = px::clampMin(px::luminance(radiance[i]), kEpsilon);
            const VImage stops = (luma / referenceLuma).log() / std::log(2.0);
            const VImage disagrees = (stops.abs() > ghostThreshold(options.ghostAmount));
            const VImage referenceClipped = (brackets[std::size_t(reference)].linear >= kClipLevel).bandor();
            w = (disagrees & (referenceClipped == 0)).ifthenelse(kWeightFloor, w);
        }
        const VImage weighted = radiance[i] * w;
        sum = sum.is_null() ? weighted : sum + weighted;
        weights = weights.is_null() ? w : weights + w;
    }
    VImage merged = sum / weights;
    if (options.colorDenoise)
        merged = denoiseColor(merged);
    return merged.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace vesk::hdr
