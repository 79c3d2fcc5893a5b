#include "WorkingSpace.h"

#include "ColorMath.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace vesk {

using vips::VImage;

namespace {

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using TransformHandle = std::shared_ptr<void>;

// Linear light with sRGB primaries and D65 white; lcms adapts it to its D50 connection space as it
// does its own sRGB. Its gamma-1 curves pass values below 0 and above 1 through.
cmsHPROFILE workingProfile()
{
    static const ProfileHandle profile = [] {
        const cmsCIExyY white{0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
        cmsToneCurve* curves[3] = {linear, linear, linear};
        cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
        cmsFreeToneCurve(linear);
        return ProfileHandle(p);
    }();
    return profile.get();
}

enum class Direction { In, Out };

// A matrix/shaper profile's way into the working space as tables of its curves (every 16-bit level)
// and one matrix: what lcms computes for such a profile, without its per-pixel pipeline.
struct MatrixShaper {
    std::array<float, 9> matrix{};   // device linear RGB to working RGB, row by row
    std::array<std::vector<float>, 3> curves;
};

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

std::shared_ptr<const MatrixShaper> matrixShaperOf(cmsHPROFILE profile)
{
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile))
        return {};
    const std::array<double, 9> device = colorantsOf(profile);
    std::array<double, 9> inverse{};
    if (device == std::array<double, 9>{} || !inverted(colorantsOf(workingProfile()), &inverse))
        return {};
    auto shaper = std::make_shared<MatrixShaper>();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += inverse[r * 3 + k] * device[k * 3 + c];
            shaper->matrix[r * 3 + c] = float(sum);
        }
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

// Out of the working space into a matrix/shaper profile: one matrix and the curves' inverses, in
// closed form for a power (Adobe RGB, ProPhoto) or a power with a linear toe (sRGB's form), else
// as a table of lcms' own inverse at every 16-bit step: what lcms evaluates in float, without its
// per-pixel pipeline.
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

// The inverse of a rising curve at every 16-bit step, by one walk along the curve sampled as
// finely (lcms' own inverse searches its table for each step, which costs a second here).
bool inverseTable(const cmsToneCurve* curve, std::vector<float>* table)
{
    constexpr int kSteps = 65536;
    std::vector<float> forward(kSteps);
    for (int i = 0; i < kSteps; ++i)
        forward[size_t(i)] = cmsEvalToneCurveFloat(curve, float(i / double(kSteps - 1)));
    for (int i = 1; i < kSteps; ++i)
        if (forward[size_t(i)] < forward[size_t(i) - 1])
            return false;
    table->resize(kSteps);
    int i = 0;
    for (int j = 0; j < kSteps; ++j) {
        const float y = float(j / double(kSteps - 1));
        while (i < kSteps - 2 && forward[size_t(i) + 1] < y)
            ++i;
        const float y0 = forward[size_t(i)], y1 = forward[size_t(i) + 1];
        const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        (*table)[size_t(j)] = (float(i) + t) / float(kSteps - 1);
    }
    return true;
}

std::shared_ptr<const InverseShaper> inverseShaperOf(cmsHPROFILE profile)
{
    if (cmsGetColorSpace(profile) != cmsSigRgbData || !cmsIsMatrixShaper(profile))
        return {};
    const std::array<double, 9> device = colorantsOf(profile);
    std::array<double, 9> inverse{};
    if (device == std::array<double, 9>{} || !inverted(device, &inverse))
        return {};
    const std::array<double, 9> working = colorantsOf(workingProfile());
    auto shaper = std::make_shared<InverseShaper>();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += inverse[r * 3 + k] * working[k * 3 + c];
            shaper->matrix[r * 3 + c] = float(sum);
        }
    const cmsTagSignature tags[3] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int c = 0; c < 3; ++c) {
        const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile, tags[c]));
        if (!curve)
            return {};
        const int type = cmsGetToneCurveParametricType(curve);
        const cmsFloat64Number* p = cmsGetToneCurveParams(curve);
        InverseShaper::Curve& inv = shaper->curves[size_t(c)];
        if (type == 1 && p && p[0] > 0) {   // Y = X^g
            inv.inverseGamma = float(1 / p[0]);
        } else if (type == 4 && p && p[0] > 0 && p[1] > 0 && p[3] > 0) {   // Y = (aX + b)^g from X = d, else cX
            inv.inverseGamma = float(1 / p[0]);
            inv.a = float(p[1]);
            inv.b = float(p[2]);
            inv.c = float(p[3]);
            inv.toe = float(p[3] * p[4]);
        } else if (!inverseTable(curve, &inv.table)) {
            return {};
        }
    }
    return shaper;
}

struct Conversion {
    TransformHandle lcms;
    bool grey = false;
    std::shared_ptr<const MatrixShaper> shaper;          // into the working space, for matrix/shaper profiles
    std::shared_ptr<const InverseShaper> inverseShaper;  // out of it, for the common curves
};

// Float transforms (no 16-bit tables, so no rounding inside), shared by every render; without
// lcms' one-pixel cache they may run on many threads at once.
Conversion conversionFor(const QByteArray& icc, Direction direction)
{
    static std::mutex lock;
    static std::map<std::pair<QByteArray, Direction>, Conversion> made;
    std::lock_guard guard(lock);
    const auto key = std::make_pair(icc, direction);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    ProfileHandle profile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!profile)
        return {};
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
    Conversion conversion;
    conversion.grey = space == cmsSigGrayData;
    if (space != cmsSigRgbData && !(conversion.grey && direction == Direction::In))
        return {};
    cmsHTRANSFORM t = direction == Direction::In
                          ? cmsCreateTransform(profile.get(), conversion.grey ? TYPE_GRAY_FLT : TYPE_RGB_FLT, workingProfile(),
                                               TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
                          : cmsCreateTransform(workingProfile(), TYPE_RGB_FLT, profile.get(), TYPE_RGB_FLT,
                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!t)
        return {};
    conversion.lcms = TransformHandle(t, TransformDeleter());
    if (direction == Direction::In)
        conversion.shaper = matrixShaperOf(profile.get());
    else
        conversion.inverseShaper = inverseShaperOf(profile.get());
    // A few profiles per session: the transforms are kept for the life of the process.
    if (made.size() >= 32)
        made.clear();
    made.emplace(key, conversion);
    return conversion;
}

double integerWhite(const VImage& x)
{
    return x.format() == VIPS_FORMAT_USHORT ? 65535.0 : 255.0;
}

} // namespace

VImage linearFromProfile(const VImage& encoded, const QByteArray& icc)
{
    if (icc.isEmpty() || (encoded.format() != VIPS_FORMAT_UCHAR && encoded.format() != VIPS_FORMAT_USHORT))
        return {};
    const Conversion conversion = conversionFor(icc, Direction::In);
    if (!conversion.lcms || encoded.bands() != (conversion.grey ? 1 : 3))
        return {};
    const bool deep = encoded.format() == VIPS_FORMAT_USHORT;
    if (const std::shared_ptr<const MatrixShaper> shaper = conversion.shaper) {
        // An 8-bit level v is the 16-bit level 257 v.
        const int step = deep ? 1 : 257;
        return px::mapPixels(encoded, [shaper, step](const float* in, const float*, float* out, int count) {
            const std::array<float, 9>& m = shaper->matrix;
            const float* r = shaper->curves[0].data();
            const float* g = shaper->curves[1].data();
            const float* b = shaper->curves[2].data();
            for (int i = 0; i < count; ++i, in += 3, out += 3) {
                const float lr = r[int(in[0]) * step], lg = g[int(in[1]) * step], lb = b[int(in[2]) * step];
                out[0] = m[0] * lr + m[1] * lg + m[2] * lb;
                out[1] = m[3] * lr + m[4] * lg + m[5] * lb;
                out[2] = m[6] * lr + m[7] * lg + m[8] * lb;
            }
        });
    }
    const float scale = float(1.0 / integerWhite(encoded));
    TransformHandle t = conversion.lcms;
    if (conversion.grey) {
        return px::mapBands(encoded, 3, [t, scale](const float* in, const float*, float* out, int count) {
            std::vector<float> level(in, in + count);
            for (float& v : level)
                v *= scale;
            cmsDoTransform(t.get(), level.data(), out, cmsUInt32Number(count));
        });
    }
    return px::mapPixels(encoded, [t, scale](const float* in, const float*, float* out, int count) {
        // Same pixel size in and out: lcms reads each pixel before writing it, so in place is safe.
        for (int i = 0; i < 3 * count; ++i)
            out[i] = in[i] * scale;
        cmsDoTransform(t.get(), out, out, cmsUInt32Number(count));
    });
}

VImage encodedInProfile(const VImage& linearRgb, const QByteArray& icc, int depth)
{
    const Conversion conversion = conversionFor(icc, Direction::Out);
    if (!conversion.lcms || linearRgb.bands() != 3)
        return {};
    const bool deep = depth == 16;
    const float white = deep ? 65535.0f : 255.0f;
    VImage device;
    if (const std::shared_ptr<const InverseShaper> shaper = conversion.inverseShaper) {
        device = px::mapPixels(linearRgb, [shaper, white](const float* in, const float*, float* out, int count) {
            const std::array<float, 9>& m = shaper->matrix;
            for (int i = 0; i < count; ++i, in += 3, out += 3) {
                const float rgb[3] = {m[0] * in[0] + m[1] * in[1] + m[2] * in[2], m[3] * in[0] + m[4] * in[1] + m[5] * in[2],
                                      m[6] * in[0] + m[7] * in[1] + m[8] * in[2]};
                for (int c = 0; c < 3; ++c)
                    out[c] = std::clamp(shaper->curves[size_t(c)](std::clamp(rgb[c], 0.0f, 1.0f)), 0.0f, 1.0f) * white + 0.5f;
            }
        });
    } else {
        const TransformHandle t = conversion.lcms;
        device = px::mapPixels(linearRgb, [t, white](const float* in, const float*, float* out, int count) {
            cmsDoTransform(t.get(), in, out, cmsUInt32Number(count));
            for (int i = 0; i < 3 * count; ++i)
                out[i] = std::clamp(out[i], 0.0f, 1.0f) * white + 0.5f;
        });
    }
    VImage x = device.cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR)
                   .copy(VImage::option()->set("interpretation", deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
    vips_image_set_blob_copy(x.get_image(), VIPS_META_ICC_NAME, icc.constData(), size_t(icc.size()));
    return x;
}

QByteArray libvipsProfile(const char* name)
{
    VipsBlob* blob = nullptr;
    if (vips_profile_load(name, &blob, nullptr) != 0 || !blob) {
        vips_error_clear();
        return {};
    }
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
    vips_area_unref(reinterpret_cast<VipsArea*>(blob));
    return bytes;
}

const QByteArray& srgbProfile()
{
    static const QByteArray profile = libvipsProfile("srgb");
    return profile;
}

} // namespace vesk
