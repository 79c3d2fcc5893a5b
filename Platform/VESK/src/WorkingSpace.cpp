#include "WorkingSpace.h"

#include "ColorMath.h"

#include <lcms2.h>

#include <algorithm>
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

// Float transforms (no 16-bit tables, so no rounding inside), shared by every render; without
// lcms' one-pixel cache they may run on many threads at once.
TransformHandle transformFor(const QByteArray& icc, Direction direction, bool* grey)
{
    static std::mutex lock;
    static std::map<std::pair<QByteArray, Direction>, std::pair<TransformHandle, bool>> made;
    std::lock_guard guard(lock);
    const auto key = std::make_pair(icc, direction);
    if (auto it = made.find(key); it != made.end()) {
        *grey = it->second.second;
        return it->second.first;
    }
    ProfileHandle profile(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!profile)
        return {};
    const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
    const bool isGrey = space == cmsSigGrayData;
    if (space != cmsSigRgbData && !(isGrey && direction == Direction::In))
        return {};
    cmsHTRANSFORM t = direction == Direction::In
                          ? cmsCreateTransform(profile.get(), isGrey ? TYPE_GRAY_FLT : TYPE_RGB_FLT, workingProfile(),
                                               TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE)
                          : cmsCreateTransform(workingProfile(), TYPE_RGB_FLT, profile.get(), TYPE_RGB_FLT,
                                               INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    if (!t)
        return {};
    TransformHandle handle(t, TransformDeleter());
    // A few profiles per session: the transforms are kept for the life of the process.
    if (made.size() >= 32)
        made.clear();
    made.emplace(key, std::make_pair(handle, isGrey));
    *grey = isGrey;
    return handle;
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
    bool grey = false;
    TransformHandle t = transformFor(icc, Direction::In, &grey);
    if (!t || encoded.bands() != (grey ? 1 : 3))
        return {};
    const float scale = float(1.0 / integerWhite(encoded));
    if (grey) {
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
    bool grey = false;
    TransformHandle t = transformFor(icc, Direction::Out, &grey);
    if (!t || linearRgb.bands() != 3)
        return {};
    const bool deep = depth == 16;
    const float white = deep ? 65535.0f : 255.0f;
    VImage device = px::mapPixels(linearRgb, [t, white](const float* in, const float*, float* out, int count) {
        cmsDoTransform(t.get(), in, out, cmsUInt32Number(count));
        for (int i = 0; i < 3 * count; ++i)
            out[i] = std::clamp(out[i], 0.0f, 1.0f) * white + 0.5f;
    });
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
