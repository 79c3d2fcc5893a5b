#pragma once
// A matrix/shaper RGB profile's conversions to and from the working space as one matrix and its
// curves: the sums lcms makes for such a profile, without its per-pixel pipeline.
#include "ColorMath.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace vesk {

// A matrix/shaper profile's way into the working space as tables of its curves (every 16-bit level)
// and one matrix: what lcms computes for such a profile, without its per-pixel pipeline.
struct MatrixShaper {
    std::array<float, 9> matrix{};   // device linear RGB to working RGB, row by row
    std::array<std::vector<float>, 3> curves;
};

// Out of the working space into a matrix/shaper profile: one matrix and the curves' inverses, in
// closed form for a power (Adobe RGB, ProPhoto) or a power with a linear toe (sRGB's form), else
// as a table of the inverse at every 16-bit step.
struct InverseShaper {
    std::array<float, 9> matrix{};   // working RGB to device linear RGB, row by row
    struct Curve {
        float inverseGamma = 1, a = 1, b = 0, c = 1, toe = 0;   // device = ((v^(1/g)) - b) / a, or v / c below toe
        std::vector<float> table;                               // else: 65536 steps over [0, 1]
        float operator()(float v) const   // v in [0, 1]
        {
            if (!table.empty()) {
                const float x = v * 65535.0f;
                const int i = std::min(int(x), 65534);
                return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * (x - float(i));
            }
            if (v < toe)
                return v / c;
            return v < 1e-30f ? 0.f : (px::fastExp2(px::fastLog2(v) * inverseGamma) - b) / a;
        }
    };
    std::array<Curve, 3> curves;
};

// Null when the profile is not a matrix/shaper RGB profile or its curves have no such form.
std::shared_ptr<const MatrixShaper> matrixShaperOf(cmsHPROFILE profile, cmsHPROFILE working);
std::shared_ptr<const InverseShaper> inverseShaperOf(cmsHPROFILE profile, cmsHPROFILE working);

} // namespace vesk
