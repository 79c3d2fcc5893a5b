/*
 * Reduces a matrix/shaper RGB profile to one 3×3 matrix and three curves, in either direction
 * between device and working space. Both builders read the colorants as matrix columns, invert the
 * destination's matrix and multiply it by the source's, so XYZ drops out as the middle step.
 * matrixShaperOf() then samples each tone curve, while inverseShaperOf() looks for a closed-form
 * inverse before it falls back to a table. A null result means the profile could not be reduced
 * this way.
 */
#include "ProfileShapers.h"

#include <cmath>

namespace vesk {

namespace {

// A missing tag gives all zeros instead of a partly filled matrix. Callers detect that by
// comparing with an empty array or through inverted(), whose determinant is then 0.
std::array<double, 9> colorantsOf(cmsHPROFILE profile)
{
    const cmsTagSignature tags[3] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    std::array<double, 9> columns{};
    for (int c = 0; c < 3; ++c) {
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, tags[c]));
        if (!xyz)
            return {};
        columns[0 * 3 + c] = xyz->X;
        columns[1 * 3 + c] = xyz->Y;
        columns[2 * 3 + c] = xyz->Z;
    }
    return columns;
}

// Divides the adjugate by the determinant. When the determinant is close to zero, *inverse is left
// untouched.
bool inverted(const std::array<double, 9>& m, std::array<double, 9>* inverse)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (std::abs(det) < 1e-12)
        return false;
    *inverse = {(m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
                (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
                (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
    return true;
}

// The inverse of a rising curve at every 16-bit step, by one walk along the curve sampled as
// finely (lcms' own inverse searches its table for each step, which costs a second here).
bool inverseTable(const cmsToneCurve* curve, std::vector<float>* table)
{
    constexpr int kSteps = 65536;
    std::vector<float> forward(kSteps);
    for (int i = 0; i < kSteps; ++i)
        forward[size_t(i)] = cmsEvalToneCurveFloat(curve, float(i / double(kSteps - 1)));
    // Flat stretches pass, but a falling step would break the single forward walk below.
    for (int i = 1; i < kSteps; ++i)
        if (forward[size_t(i)] < forward[size_t(i) - 1])
            return false;
    table->resize(kSteps);
    int i = 0;
    for (int j = 0; j < kSteps; ++j) {
        const float y = float(j / double(kSteps - 1));
        // y only grows with j, so i never has to move back. The stop at kSteps - 2 keeps i + 1
        // inside the table.
        while (i < kSteps - 2 && forward[size_t(i) + 1] < y)
            ++i;
        const float y0 = forward[size_t(i)], y1 = forward[size_t(i) + 1];
        // A flat interval would divide by zero, so it takes its left end. The clamp covers targets
        // outside the curve's range: if the curve is still rising when it ends at 0.9, y = 0.95
        // stops at i = 65534 with t = 1 and gives 1.0.
        const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        (*table)[size_t(j)] = (float(i) + t) / float(kSteps - 1);
    }
    return true;
}

// a × b of two row-major 3×3 matrices, as the float matrix the shapers apply.
std::array<float, 9> product(const std::array<double, 9>& a, const std::array<double, 9>& b)
{
    std::array<float, 9> out{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a[r * 3 + k] * b[k * 3 + c];
            out[r * 3 + c] = float(sum);
        }
    return out;
}

} // namespace

std::shared_ptr<const MatrixShaper> matrixShaperOf(cmsHPROFILE profile, cmsHPROFILE working)
{
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile))
        return {};
    const std::array<double, 9> device = colorantsOf(profile);
    std::array<double, 9> inverse{};
    if (device == std::array<double, 9>{} || !inverted(colorantsOf(working), &inverse))
        return {};
    auto shaper = std::make_shared<MatrixShaper>();
    // Applied right to left: device RGB to XYZ first, then XYZ to working RGB.
    shaper->matrix = product(inverse, device);
    const cmsTagSignature tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tags[c]));
        if (!curve)
            return {};
        shaper->curves[c].resize(65536);
        for (int i = 0; i < 65536; ++i)
            shaper->curves[c][i] = cmsEvalToneCurveFloat(curve, float(i / 65535.0));
    }
    return shaper;
}

std::shared_ptr<const InverseShaper> inverseShaperOf(cmsHPROFILE profile, cmsHPROFILE working)
{
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile))
        return {};
    const std::array<double, 9> device = colorantsOf(profile);
    std::array<double, 9> inverse{};
    if (device == std::array<double, 9>{} || !inverted(device, &inverse))
        return {};
    const std::array<double, 9> workingColorants = colorantsOf(working);
    auto shaper = std::make_shared<InverseShaper>();
    shaper->matrix = product(inverse, workingColorants);
    const cmsTagSignature tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tags[c]));
        if (!curve)
            return {};
        const int type = cmsGetToneCurveParametricType(curve);
        const cmsFloat64Number* p = cmsGetToneCurveParams(curve);
        InverseShaper::Curve& inv = shaper->curves[size_t(c)];
        // The other fields keep their defaults, a = 1, b = 0 and toe = 0, which turn the general
        // formula into a plain power.
        if (type == 1 && p && p[0] > 0) {   // Y = X^g
            inv.inverseGamma = float(1 / p[0]);
        } else if (type == 4 && p && p[0] > 0 && p[1] > 0 && p[3] > 0) {   // Y = (aX + b)^g from X = d, else cX
            inv.inverseGamma = float(1 / p[0]);
            inv.a = float(p[1]);
            inv.b = float(p[2]);
            inv.c = float(p[3]);
            // The break d lies on the device side, so c times d moves it to the linear side, where
            // the lookup compares. With sRGB's c = 1 / 12.92 and d = 0.04045 the toe is about
            // 0.00313.
            inv.toe = float(p[3] * p[4]);
        } else if (!inverseTable(curve, &inv.table)) {
            return {};
        }
    }
    return shaper;
}

} // namespace vesk
