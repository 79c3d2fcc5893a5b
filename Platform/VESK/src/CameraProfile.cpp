/*
 * Turns the contents of a camera profile into matrices and tables and runs them over linear sRGB
 * pixels. Loading goes through a small mutex-guarded cache, and a miss reads the file and builds
 * an immutable profile. Applying first blends the two illuminants' matrices for the given
 * temperature, then takes each pixel into linear ProPhoto, through the hue/saturation map, look
 * table, exposure and tone curve, and back to sRGB. The order of those steps matters, since each
 * one works on the output of the one before.
 */
#include "CameraProfile.h"

#include "ColorMath.h"

#include "exifscan/ERDCPProfile.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <list>
#include <mutex>

namespace vesk {

using vips::VImage;

namespace {

// Linear sRGB (D65) → XYZ, and XYZ (D50) → linear ProPhoto; Bradford between D65 and D50.
constexpr Matrix3 kSrgbToXyz{0.4124564, 0.3575761, 0.1804375, 0.2126729, 0.7151522, 0.0721750,
                             0.0193339, 0.1191920, 0.9503041};
constexpr Matrix3 kXyzD50ToProPhoto{1.3459433, -0.2556075, -0.0511118, -0.5445989, 1.5081673, 0.0205351,
                                    0.0000000, 0.0000000, 1.2118128};
constexpr Matrix3 kD65ToD50{1.0478112, 0.0228866, -0.0501270, 0.0295424, 0.9904844, -0.0170491,
                            -0.0092345, 0.0150436, 0.7521316};
constexpr std::array<double, 3> kD65White{0.95047, 1.0, 1.08883};

// Row-major product. Applied to a column vector, b acts first and a second, so chains of calls
// read from right to left.
Matrix3 multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i * 3 + j] += a[i * 3 + k] * b[k * 3 + j];
    return r;
}

std::array<double, 3> apply(const Matrix3& m, const std::array<double, 3>& v)
{
    return {m[0] * v[0] + m[1] * v[1] + m[2] * v[2], m[3] * v[0] + m[4] * v[1] + m[5] * v[2],
            m[6] * v[0] + m[7] * v[1] + m[8] * v[2]};
}

// Returns false and leaves out untouched when the determinant is not finite or is too close to
// zero to divide by.
bool invert(const Matrix3& m, Matrix3& out)
{
    const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6])
        + m[2] * (m[3] * m[7] - m[4] * m[6]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12)
        return false;
    const double k = 1 / det;
    out = {(m[4] * m[8] - m[5] * m[7]) * k, (m[2] * m[7] - m[1] * m[8]) * k, (m[1] * m[5] - m[2] * m[4]) * k,
           (m[5] * m[6] - m[3] * m[8]) * k, (m[0] * m[8] - m[2] * m[6]) * k, (m[2] * m[3] - m[0] * m[5]) * k,
           (m[3] * m[7] - m[4] * m[6]) * k, (m[1] * m[6] - m[0] * m[7]) * k, (m[0] * m[4] - m[1] * m[3]) * k};
    return true;
}

// Needs at least nine values; the copy does not check the length.
Matrix3 toMatrix(const std::vector<double>& v)
{
    Matrix3 m{};
    std::copy_n(v.begin(), 9, m.begin());
    return m;
}

Matrix3 diagonal(const std::array<double, 3>& d) { return {d[0], 0, 0, 0, d[1], 0, 0, 0, d[2]}; }

// Colour temperature of the EXIF light sources a profile is calibrated for; 0 when unknown.
double illuminantTemperature(uint16_t code)
{
    switch (code) {
    case 17: case 3: return 2856;             // standard light A, tungsten
    case 18: return 4874;                     // B
    case 19: return 6774;                     // C
    case 20: return 5503;                     // D55
    case 21: case 1: case 4: case 9: return 6504;   // D65, daylight, flash, fine weather
    case 22: return 7504;                     // D75
    case 23: return 5003;                     // D50
    case 24: return 3200;                     // ISO studio tungsten
    case 10: return 6000;                     // cloudy
    case 11: return 7500;                     // shade
    case 12: return 6430;                     // daylight fluorescent
    case 13: return 5000;                     // day white fluorescent
    case 14: return 4150;                     // cool white fluorescent
    case 15: return 3450;                     // white fluorescent
    case 16: return 2940;                     // warm white fluorescent
    default: return 0;
    }
}

// White-balanced linear sRGB → linear ProPhoto through the camera's colours, or nothing when the
// matrices cannot be used.
bool profileMatrix(const std::vector<double>& colorMatrix, const std::vector<double>& forwardMatrix, Matrix3& out)
{
    const Matrix3 toD50ProPhoto = multiply(kXyzD50ToProPhoto, kD65ToD50);
    if (forwardMatrix.empty() || colorMatrix.empty()) {
        // A colour matrix alone maps the camera's colours back where they came from.
        out = multiply(toD50ProPhoto, kSrgbToXyz);
        return true;
    }
    const Matrix3 cm = toMatrix(colorMatrix);
    // The camera's raw response to D65 white. Dividing by it makes white equal to 1 in each
    // channel, which is the balanced input a forward matrix expects.
    const std::array<double, 3> neutral = apply(cm, kD65White);
    for (double n : neutral)
        if (!(n > 1e-6) || !std::isfinite(n))
            return false;
    const Matrix3 balance = diagonal({1 / neutral[0], 1 / neutral[1], 1 / neutral[2]});
    // Read from right to left: sRGB to XYZ, to camera colours, to balanced camera colours, to XYZ
    // D50 through the forward matrix, and on to ProPhoto. The forward matrix already lands in D50,
    // so no Bradford step is needed here, unlike in the fallback above.
    out = multiply(kXyzD50ToProPhoto, multiply(toMatrix(forwardMatrix), multiply(balance, multiply(cm, kSrgbToXyz))));
    for (double x : out)
        if (!std::isfinite(x))
            return false;
    return true;
}

ProfileTable table(const exifscan::ERHueSatMap& map, bool srgbEncoded)
{
    ProfileTable t;
    if (map.empty())
        return t;
    t.hue = int(map.hueDivisions);
    t.sat = int(map.satDivisions);
    t.val = int(map.valDivisions);
    t.srgbEncoded = srgbEncoded;
    t.data = map.data;
    return t;
}

// Resamples the curve's x, y pairs into evenly spaced values, so that tone can index them directly
// instead of searching per pixel. For the points (0, 0), (0.5, 0.7), (1, 1), sample 1024 has x =
// 0.25, lies halfway along the first segment and gets 0.35. Fewer than two points give an empty
// table, which means no curve.
std::vector<float> toneTable(const std::vector<float>& points)
{
    if (points.size() < 4)
        return {};
    constexpr int kSamples = 4096;
    std::vector<float> out(kSamples + 1);
    size_t seg = 0;
    for (int i = 0; i <= kSamples; ++i) {
        const float x = float(i) / kSamples;
        while (seg + 3 < points.size() && points[seg + 2] < x)
            seg += 2;
        const float x0 = points[seg], y0 = points[seg + 1], x1 = points[seg + 2], y1 = points[seg + 3];
        // Two points at the same x would divide by zero, so such a segment yields its first y.
        const float t = x1 > x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f;
        out[size_t(i)] = y0 + (y1 - y0) * t;
    }
    return out;
}

std::shared_ptr<const CameraProfile> makeProfile(const exifscan::ERDCPProfile& read)
{
    auto p = std::make_shared<CameraProfile>();
    p->name = read.name;
    if (!profileMatrix(read.colorMatrix1, read.forwardMatrix1, p->toProPhoto1))
        return nullptr;
    p->toProPhoto2 = p->toProPhoto1;
    const double t1 = illuminantTemperature(read.calibrationIlluminant1);
    const double t2 = illuminantTemperature(read.calibrationIlluminant2);
    // A second illuminant counts when both temperatures are known and differ, which firstWeight
    // relies on for its division. A missing second matrix borrows the first one's. Otherwise the
    // temperatures stay 0 and firstWeight returns 1.
    if (t1 > 0 && t2 > 0 && t1 != t2 && profileMatrix(read.colorMatrix2.empty() ? read.colorMatrix1 : read.colorMatrix2,
                                                     read.forwardMatrix2.empty() ? read.forwardMatrix1 : read.forwardMatrix2,
                                                     p->toProPhoto2)) {
        p->temperature1 = t1;
        p->temperature2 = t2;
    }
    p->hueSat1 = table(read.hueSatMap1, read.hueSatMapEncoding == 1);
    // hueSatLookup gives the first table one minus the second's weight, so leaving the second
    // empty would drain the scales towards zero. Sharing the first table keeps the weights summing
    // to 1.
    p->hueSat2 = read.hueSatMap2.empty() ? p->hueSat1 : table(read.hueSatMap2, read.hueSatMapEncoding == 1);
    p->look = table(read.lookTable, read.lookTableEncoding == 1);
    // The offset is in stops, so +1 doubles the light.
    p->exposureScale = std::exp2(read.baselineExposureOffset);
    p->toneTable = toneTable(read.toneCurve);
    return p;
}

// Weight of the first illuminant's data at `kelvin`, interpolated in inverse temperature.
double firstWeight(const CameraProfile& p, double kelvin)
{
    if (p.temperature1 <= 0 || p.temperature2 <= 0 || !(kelvin > 0))
        return 1;
    const double lo = std::min(p.temperature1, p.temperature2), hi = std::max(p.temperature1, p.temperature2);
    const double k = std::clamp(kelvin, lo, hi);
    const double wLow = (1 / k - 1 / hi) / (1 / lo - 1 / hi);
    return p.temperature1 == lo ? wLow : 1 - wLow;
}

float srgbEncode(float v) { return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f; }
float srgbDecode(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

// The DNG hue/saturation/value table lookup, trilinear, hue wrapping round.
void hueSatLookup(const ProfileTable& t, const ProfileTable* other, float otherWeight, float& r, float& g, float& b)
{
    const float maxc = std::max({r, g, b}), minc = std::min({r, g, b});
    // Black has no hue or saturation, and dividing by maxc below would fail.
    if (maxc <= 0)
        return;
    const float delta = maxc - minc;
    // Hue is counted in sixths of the circle, 0 to 6, with red at 0. Greys keep 0.
    float h = 0;
    if (delta > 0) {
        if (maxc == r)
            h = (g - b) / delta;
        else if (maxc == g)
            h = 2 + (b - r) / delta;
        else
            h = 4 + (r - g) / delta;
        if (h < 0)
            h += 6;
    }
    float s = delta / maxc;
    float v = maxc;

    float vIndex = 0;
    if (t.val > 1) {
        // The value axis ends at 1, so brighter pixels use the last plane while v itself keeps its
        // full size.
        const float vv = std::clamp(t.srgbEncoded ? srgbEncode(std::min(v, 1.0f)) : std::min(v, 1.0f), 0.0f, 1.0f);
        vIndex = vv * float(t.val - 1);
    }
    const float hIndex = h * float(t.hue) / 6;
    const float sIndex = std::clamp(s, 0.0f, 1.0f) * float(t.sat - 1);
    // The modulo closes the circle: with 90 divisions, an index of 89.5 mixes cells 89 and 0.
    const int h0 = int(std::floor(hIndex)) % t.hue;
    const int h1 = (h0 + 1) % t.hue;
    const float hf = hIndex - std::floor(hIndex);
    // Stops one short of the last division so that s0 + 1 stays inside the table. With 8
    // divisions, full saturation gives index 7, so s0 = 6 and sf = 1, which reads the last cell
    // exactly.
    const int s0 = std::min(int(sIndex), t.sat - 2);
    const float sf = sIndex - float(s0);
    const int v0 = t.val > 1 ? std::min(int(vIndex), t.val - 2) : 0;
    const float vf = t.val > 1 ? vIndex - float(v0) : 0;
    const int v1 = t.val > 1 ? v0 + 1 : 0;

    float shift[3] = {0, 0, 0};
    auto cellInto = [&](const ProfileTable& tab, float weight) {
        auto cell = [&](int vi, int hi, int si, int c) {
            // Value is the outermost index, then hue, then saturation, with three floats per cell.
            return tab.data[size_t((size_t(vi) * size_t(tab.hue) + size_t(hi)) * size_t(tab.sat) + size_t(si)) * 3 + size_t(c)];
        };
        for (int c = 0; c < 3; ++c) {
            auto plane = [&](int vi) {
                const float a = cell(vi, h0, s0, c) + (cell(vi, h0, s0 + 1, c) - cell(vi, h0, s0, c)) * sf;
                const float bb = cell(vi, h1, s0, c) + (cell(vi, h1, s0 + 1, c) - cell(vi, h1, s0, c)) * sf;
                return a + (bb - a) * hf;
            };
            const float p0 = plane(v0);
            shift[c] += weight * (t.val > 1 ? p0 + (plane(v1) - p0) * vf : p0);
        }
    };
    cellInto(t, 1 - otherWeight);
    if (other && otherWeight > 0)
        cellInto(*other, otherWeight);

    // Table shifts are in degrees, and 60 degrees make one unit of h.
    h += shift[0] * 6.0f / 360.0f;
    s = std::clamp(s * shift[1], 0.0f, 1.0f);
    // An encoded table scales the sRGB-encoded value and tops out at 1. Light above 1 is outside
    // that encoding's range, so it is scaled linearly and keeps its headroom.
    if (t.srgbEncoded && v <= 1) {
        v = srgbDecode(std::clamp(srgbEncode(v) * shift[2], 0.0f, 1.0f));
    } else {
        v *= shift[2];
    }
    // fmod keeps the sign of its input, so a negative hue still needs a full turn added.
    h = std::fmod(h, 6.0f);
    if (h < 0)
        h += 6;
    // Back from HSV.
    const int sector = std::min(int(h), 5);
    const float f = h - float(sector);
    const float p = v * (1 - s), q = v * (1 - s * f), tt = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: r = v; g = tt; b = p; break;
    case 1: r = q; g = v; b = p; break;
    case 2: r = p; g = v; b = tt; break;
    case 3: r = p; g = q; b = v; break;
    case 4: r = tt; g = p; b = v; break;
    default: r = v; g = p; b = q; break;
    }
}

// Linear lookup that needs at least two entries. Holding i at the second-to-last one lets x = 1
// land on the final sample with f = 1.
float tone(const std::vector<float>& table, float x)
{
    const float at = std::clamp(x, 0.0f, 1.0f) * float(table.size() - 1);
    const size_t i = std::min(size_t(at), table.size() - 2);
    const float f = at - float(i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// The tone curve on the brightest and darkest channel, the middle one kept in proportion, so hues
// hold (the DNG reference's RGB tone).
void applyTone(const std::vector<float>& table, float& r, float& g, float& b)
{
    float* c[3] = {&r, &g, &b};
    // Pointers are sorted rather than values, so the results below go back to the channels they
    // came from.
    std::sort(c, c + 3, [](const float* x, const float* y) { return *x > *y; });
    const float hi = std::clamp(*c[0], 0.0f, 1.0f), mid = std::clamp(*c[1], 0.0f, 1.0f), lo = std::clamp(*c[2], 0.0f, 1.0f);
    const float hiT = tone(table, hi), loT = tone(table, lo);
    // If the inputs are 0.8, 0.5 and 0.2 and the curve maps the outer two to 0.9 and 0.1, the
    // middle one stays halfway and becomes 0.5. For a grey pixel hi equals lo, and the guard
    // avoids dividing by zero.
    const float midT = hi > lo ? loT + (hiT - loT) * (mid - lo) / (hi - lo) : hiT;
    *c[0] = hiT;
    *c[1] = midT;
    *c[2] = loT;
}

struct PixelMaths {
    Matrix3 toProPhoto{};
    Matrix3 fromProPhoto{};
    float secondWeight = 0;
};

// Does the per-picture work once, so that the pixel loop is left with two matrix products and the
// table lookups. The way back undoes ProPhoto, the Bradford step and sRGB in reverse order; the
// inverted matrices are fixed and invertible, so the results of invert are not checked.
PixelMaths pixelMaths(const CameraProfile& profile, double kelvin)
{
    PixelMaths m;
    const double w = firstWeight(profile, kelvin);
    for (size_t i = 0; i < 9; ++i)
        m.toProPhoto[i] = w * profile.toProPhoto1[i] + (1 - w) * profile.toProPhoto2[i];
    m.secondWeight = float(1 - w);
    Matrix3 proPhotoToXyz, xyzD50ToD65, xyzToSrgb;
    invert(kXyzD50ToProPhoto, proPhotoToXyz);
    invert(kD65ToD50, xyzD50ToD65);
    invert(kSrgbToXyz, xyzToSrgb);
    m.fromProPhoto = multiply(xyzToSrgb, multiply(xyzD50ToD65, proPhotoToXyz));
    return m;
}

void profilePixel(const CameraProfile& p, const PixelMaths& m, const float* in, float* out)
{
    const std::array<double, 3> pro = apply(m.toProPhoto, {in[0], in[1], in[2]});
    // Negative channels are cut to 0 because the hue and saturation arithmetic expects
    // non-negative light.
    float r = float(std::max(0.0, pro[0])), g = float(std::max(0.0, pro[1])), b = float(std::max(0.0, pro[2]));
    if (!p.hueSat1.empty())
        hueSatLookup(p.hueSat1, p.hueSat2.empty() ? nullptr : &p.hueSat2, m.secondWeight, r, g, b);
    if (!p.look.empty())
        hueSatLookup(p.look, nullptr, 0, r, g, b);
    r *= float(p.exposureScale);
    g *= float(p.exposureScale);
    b *= float(p.exposureScale);
    if (!p.toneTable.empty()) {
        // Light above white keeps its headroom over the curve's end.
        const float over[3] = {std::max(0.0f, r - 1), std::max(0.0f, g - 1), std::max(0.0f, b - 1)};
        applyTone(p.toneTable, r, g, b);
        r += over[0];
        g += over[1];
        b += over[2];
    }
    const std::array<double, 3> back = apply(m.fromProPhoto, {r, g, b});
    for (int c = 0; c < 3; ++c)
        out[c] = std::isfinite(back[size_t(c)]) ? float(back[size_t(c)]) : 0.0f;
}

struct CacheEntry {
    std::string path;
    qint64 size = -1;
    qint64 modified = 0;
    std::shared_ptr<const CameraProfile> profile;
};

// Guards g_cache, which callers on several threads may share.
std::mutex g_cacheLock;
std::list<CacheEntry> g_cache;   // most recent first
constexpr size_t kCacheSize = 8;

} // namespace

std::shared_ptr<const CameraProfile> loadCameraProfile(const std::string& path)
{
    if (path.empty())
        return nullptr;
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile())
        return nullptr;
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    {
        std::lock_guard guard(g_cacheLock);
        for (auto it = g_cache.begin(); it != g_cache.end(); ++it)
            if (it->path == path && it->size == size && it->modified == modified) {
                // Moves the hit to the front without copying it, so the entry dropped from the
                // back is the least recently used one.
                g_cache.splice(g_cache.begin(), g_cache, it);
                return g_cache.front().profile;
            }
    }
    // The file is read without holding the lock, so a slow read does not block other lookups. Two
    // threads may then read the same file; the remove_if below leaves one entry per path and also
    // drops a stale version.
    exifscan::ERDCPProfile read;
    std::shared_ptr<const CameraProfile> profile;
    if (exifscan::readDCPProfile(path, read) == exifscan::ERDCPReadResult::Read)
        profile = makeProfile(read);
    std::lock_guard guard(g_cacheLock);
    g_cache.remove_if([&](const CacheEntry& e) { return e.path == path; });
    // A null profile is stored too, so a file without a usable profile is not parsed again until
    // its size or modification time changes. Evicted profiles live on for as long as a caller
    // holds the shared pointer.
    g_cache.push_front({path, size, modified, profile});
    if (g_cache.size() > kCacheSize)
        g_cache.pop_back();
    return profile;
}

std::array<float, 3> cameraProfilePixel(const CameraProfile& profile, double kelvin, std::array<float, 3> rgb)
{
    const PixelMaths m = pixelMaths(profile, kelvin);
    std::array<float, 3> out{};
    profilePixel(profile, m, rgb.data(), out.data());
    return out;
}

vips::VImage applyCameraProfile(const VImage& linearSrgb, std::shared_ptr<const CameraProfile> profile, double kelvin)
{
    if (!profile)
        return linearSrgb;
    const PixelMaths m = pixelMaths(*profile, kelvin);
    // The pixels are computed after this function returns, so the kernel owns a share of the
    // profile. m is computed in its own statement above because the move empties the pointer.
    return px::mapPixels(linearSrgb, [held = std::move(profile), m](const float* rgb, const float*, float* out, int count) {
        for (int i = 0; i < count; ++i)
            profilePixel(*held, m, rgb + 3 * i, out + 3 * i);
    });
}

} // namespace vesk
