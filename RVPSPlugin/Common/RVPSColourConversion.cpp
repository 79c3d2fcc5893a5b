/*
 * Converts an image's RGB samples from one ICC profile to another in memory. convertToProfile
 * opens both profiles, joins them in one Little CMS transform, runs it over a copy of the samples
 * and stores the new samples and profile together at the end. Each failure returns before that
 * point, so the caller's image stays unchanged.
 */
#include "RVPSColourConversion.h"

#include <lcms2.h>

#include <cmath>
#include <memory>

namespace {

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

Profile open(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return Profile(cmsCreate_sRGBProfile());
    return Profile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
}

bool fail(std::string* error, const char* why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

namespace RVPSColourConversion {

bool convertToProfile(RVPSExchangeImage& image, const std::vector<uint8_t>& target, std::string* error)
{
    // Raw bytes are compared, so an empty profile and an embedded sRGB one still go through a
    // transform.
    if (image.iccProfile == target)
        return true;
    const Profile from = open(image.iccProfile);
    const Profile to = open(target);
    if (!from || !to)
        return fail(error, "a colour profile cannot be read");
    if (cmsGetColorSpace(from.get()) != cmsSigRgbData || cmsGetColorSpace(to.get()) != cmsSigRgbData)
        return fail(error, "only RGB colour profiles are converted");
    const cmsUInt32Number format = image.planes == 4 ? TYPE_RGBA_16 : TYPE_RGB_16;
    cmsHTRANSFORM transform = cmsCreateTransform(from.get(), format, to.get(), format, INTENT_PERCEPTUAL,
                                                 cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return fail(error, "the colour profiles cannot be joined");
    // Little CMS works on the full 16-bit scale; 8-bit samples are widened and rounded back.
    const bool eight = image.bitsPerSample == 8;
    // An 8-bit 255 widens to 255 * 257 = 65535; a converted 33000 goes back as 33000 / 257 =
    // 128.4, rounded to 128.
    std::vector<uint16_t> samples = image.samples;
    if (eight)
        for (uint16_t& v : samples)
            v = uint16_t(v * 257);
    const size_t pixels = size_t(image.width) * size_t(image.height);
    // The count is in pixels, not samples.
    cmsDoTransform(transform, samples.data(), samples.data(), cmsUInt32Number(pixels));
    cmsDeleteTransform(transform);
    if (eight)
        for (uint16_t& v : samples)
            v = uint16_t(std::lround(v / 257.0));
    image.samples = std::move(samples);
    image.iccProfile = target;
    return true;
}

} // namespace RVPSColourConversion
