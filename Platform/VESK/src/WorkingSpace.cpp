/*
 * Converts pixels between an ICC profile's encoding and the linear RGB working space, and fetches
 * libvips' built-in profiles. Both image functions ask conversionFor for a cached Conversion, then
 * use its shaper where there is one and the lcms transform otherwise. The per-pixel lambdas hold
 * shared pointers to what they use, so they stay valid after the cache drops an entry. A profile
 * or image that can't be handled gives an empty VImage, which callers must check for.
 */
#include "WorkingSpace.h"

#include "ColorMath.h"
#include "ProfileShapers.h"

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

// A shared_ptr calls its deleter even on a null pointer it was given, so a transform is checked
// before it is wrapped.
struct TransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
using TransformHandle = std::shared_ptr<void>;

// Linear light with sRGB primaries and D65 white; lcms adapts it to its D50 connection space as it
// does its own sRGB. Its gamma-1 curves pass values below 0 and above 1 through.
cmsHPROFILE workingProfile()
{
    // Made once and kept to the end of the process. Callers borrow the handle and must not close
    // it.
    static const ProfileHandle profile = [] {
        const cmsCIExyY white{0.3127, 0.3290, 1.0};
        const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
        cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
        cmsToneCurve* curves[3] = {linear, linear, linear};
        cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
        // The profile keeps its own copy of the curve, so the one shared by all three channels is
        // freed once, here.
        cmsFreeToneCurve(linear);
        return ProfileHandle(p);
    }();
    return profile.get();
}

enum class Direction { In, Out };

// A null `lcms` marks a conversion that can't be done. Only the shaper for the requested direction
// is ever filled, and it may be null, which sends the pixels through lcms.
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
    // Held while a transform is built too, so two renders that need the same profile don't both
    // make it.
    std::lock_guard guard(lock);
    const auto key = std::make_pair(icc, direction);
    // Returned by value: the caller's copy shares ownership and outlives a clearing of the map.
    if (auto it = made.find(key); it != made.end())
        return it->second;
    ProfileHandle profile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!profile)
        return {};
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
    Conversion conversion;
    conversion.grey = space == cmsSigGrayData;
    // Grey profiles are accepted as a source only. Failures return before the map is filled, so a
    // bad profile is tried again on each call.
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
    // The shapers are taken while the profile is open; its handle closes on return, which the
    // finished transform doesn't mind.
    if (direction == Direction::In)
        conversion.shaper = matrixShaperOf(profile.get(), workingProfile());
    else
        conversion.inverseShaper = inverseShaperOf(profile.get(), workingProfile());
    // A few profiles per session: the transforms are kept for the life of the process.
    if (made.size() >= 32)
        made.clear();
    // Clearing empties the whole map, so the 33rd conversion starts it anew. Images still being
    // computed keep their transforms through their own pointers.
    made.emplace(key, conversion);
    return conversion;
}

// Only meaningful for the two integer formats that linearFromProfile lets through.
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
    // The band count must match exactly, so an alpha band has to be split off before the call.
    if (!conversion.lcms || encoded.bands() != (conversion.grey ? 1 : 3))
        return {};
    const bool deep = encoded.format() == VIPS_FORMAT_USHORT;
    if (const std::shared_ptr<const MatrixShaper> shaper = conversion.shaper) {
        // An 8-bit level v is the 16-bit level 257 v.
        const int step = deep ? 1 : 257;
        // The curves are indexed by 16-bit level, so 8-bit 255 reads entry 255 × 257 = 65535 and
        // 128 reads 32896. The format check above keeps every index within 0 to 65535.
        return px::mapPixels(encoded, [shaper, step](const float* in, const float*, float* out, int count) {
            const std::array<float, 9>& m = shaper->matrix;
            const float* r = shaper->curves[0].data();
            const float* g = shaper->curves[1].data();
            const float* b = shaper->curves[2].data();
            for (int i = 0; i < count; ++i, in += 3, out += 3) {
                const float lr = r[int(in[0]) * step], lg = g[int(in[1]) * step], lb = b[int(in[2]) * step];
                // The curve comes first, then the matrix, row by row. Nothing is clamped, so
                // colours outside the working primaries may leave [0, 1].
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
            // Grey can't be converted in place: the three floats written for the first pixel would
            // overwrite the levels of the next two before they are read.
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

// A depth of 16 gives 16-bit output, any other value 8-bit. The result carries `icc` as its
// embedded profile.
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
                // The reverse of the way in: the matrix acts on linear light first, then the
                // curves encode.
                const float rgb[3] = {m[0] * in[0] + m[1] * in[1] + m[2] * in[2], m[3] * in[0] + m[4] * in[1] + m[5] * in[2],
                                      m[6] * in[0] + m[7] * in[1] + m[8] * in[2]};
                for (int c = 0; c < 3; ++c) {
                    // Written so that a NaN becomes 0 rather than an index.
                    const float v = rgb[c] > 0.0f ? std::min(rgb[c], 1.0f) : 0.0f;
                    // The cast below drops the fraction, so the added half makes it round: 0.5 in
                    // 8 bits is 127.5 + 0.5 = 128, and full white 255.5 still becomes 255.
                    out[c] = std::clamp(shaper->curves[size_t(c)](v), 0.0f, 1.0f) * white + 0.5f;
                }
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
    // copy changes only the interpretation in the header, and leaves the pixel values alone.
    VImage x = device.cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR)
                   .copy(VImage::option()->set("interpretation", deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB));
    // The profile's bytes are copied into the image, so `icc` needn't outlive it.
    vips_image_set_blob_copy(x.get_image(), VIPS_META_ICC_NAME, icc.constData(), size_t(icc.size()));
    return x;
}

QByteArray libvipsProfile(const char* name)
{
    VipsBlob* blob = nullptr;
    if (vips_profile_load(name, &blob, nullptr) != 0 || !blob) {
        // The failure is reported by the empty result alone; left in libvips' error buffer, its
        // text would turn up in a later, unrelated error.
        vips_error_clear();
        return {};
    }
    size_t length = 0;
    const void* data = vips_blob_get(blob, &length);
    // QByteArray copies the bytes here, which must come before the blob is released.
    QByteArray bytes(static_cast<const char*>(data), qsizetype(length));
    vips_area_unref(reinterpret_cast<VipsArea*>(blob));
    return bytes;
}

const QByteArray& srgbProfile()
{
    // Loaded on first use. An empty result from a failed load is kept as well, so later calls
    // don't try again.
    static const QByteArray profile = libvipsProfile("srgb");
    return profile;
}

} // namespace vesk
