// Sliding-window DCT shrinkage with a local noise estimate, as one libvips operation: each strip
// reads its pixels plus `kReach` around them (the edge's pixels repeated beyond the picture: a
// mirror would read a file's first rows backwards, which a pass in file order cannot), estimates
// the noise of every 32-pixel block from the median of its finest diagonal wavelet coefficients
// (robust against edges), thresholds the 8×8 DCT of every patch on a 2-pixel grid against that
// estimate and averages the patches back. Patches and blocks lie on a grid of the whole picture,
// so a region renders as the full image does.
#include "DenoiseKernel.h"

#include "../src/ColorMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vesk::denoise {
namespace {

using vips::VImage;

constexpr int kPatch = 8;
constexpr int kStride = 2;
// Colour differences carry less detail: patches on a coarser grid cost a quarter as much.
constexpr int kColourStride = 4;
constexpr int kBlock = 32;

struct Dct {
    float c[kPatch][kPatch];    // c[k][n]: frequency k at sample n, orthonormal
    float ct[kPatch][kPatch];   // its transpose, so that every product runs along rows
    Dct()
    {
        for (int k = 0; k < kPatch; ++k)
            for (int n = 0; n < kPatch; ++n) {
                c[k][n] = float((k == 0 ? std::sqrt(1.0 / kPatch) : std::sqrt(2.0 / kPatch))
                                * std::cos(M_PI * (2 * n + 1) * k / (2.0 * kPatch)));
                ct[n][k] = c[k][n];
            }
    }
};
const Dct kDct;

using Block = std::array<float, kPatch * kPatch>;

// out = m · x (m applied to the columns), row-major 8×8.
inline void leftMultiply(const float (&m)[kPatch][kPatch], const float* x, float* out)
{
    for (int k = 0; k < kPatch; ++k) {
        float row[kPatch] = {};
        for (int n = 0; n < kPatch; ++n)
            for (int j = 0; j < kPatch; ++j)
                row[j] += m[k][n] * x[n * kPatch + j];
        std::copy(row, row + kPatch, out + k * kPatch);
    }
}

// out = mᵀ · x.
inline void leftMultiplyTransposed(const float (&m)[kPatch][kPatch], const float* x, float* out)
{
    for (int k = 0; k < kPatch; ++k) {
        float row[kPatch] = {};
        for (int n = 0; n < kPatch; ++n)
            for (int j = 0; j < kPatch; ++j)
                row[j] += m[n][k] * x[n * kPatch + j];
        std::copy(row, row + kPatch, out + k * kPatch);
    }
}

// out = x · m.
inline void rightMultiply(const float (&m)[kPatch][kPatch], const float* x, float* out)
{
    for (int k = 0; k < kPatch; ++k) {
        float row[kPatch] = {};
        for (int n = 0; n < kPatch; ++n)
            for (int j = 0; j < kPatch; ++j)
                row[j] += x[k * kPatch + n] * m[n][j];
        std::copy(row, row + kPatch, out + k * kPatch);
    }
}

// sRGB's transfer, odd-symmetric so that values below 0 (outside the gamut) come back as they were.
inline float encodeSrgb(float v)
{
    const float a = std::fabs(v);
    const float e = a <= 0.0031308f ? a * 12.92f : 1.055f * px::fastExp2(px::fastLog2(a) * (1 / 2.4f)) - 0.055f;
    return std::copysign(e, v);
}

inline float decodeSrgb(float e)
{
    const float a = std::fabs(e);
    const float v = a <= 0.04045f ? a / 12.92f : px::fastExp2(2.4f * px::fastLog2((a + 0.055f) / 1.055f));
    return std::copysign(v, e);
}

// Brightness and two colour differences, orthonormal: independent noise of one deviation per
// channel keeps that deviation in each plane.
constexpr float kS3 = 0.57735027f, kS2 = 0.70710678f, kS6 = 0.40824829f;

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int alignUp(int a, int step) { return floorDiv(a + step - 1, step) * step; }
int alignDown(int a, int step) { return floorDiv(a, step) * step; }

struct Params {
    Strength strength;
    int originX = 0, originY = 0;
    int width = 0, height = 0;
    VipsImage* inputs[2] = {nullptr, nullptr};
};

struct Scratch {
    VipsRegion* in = nullptr;
    std::vector<float> planes[3], sum[3], weight[3], sigma[3], cells;
};

void* startScratch(VipsImage* out, void* a, void*)
{
    auto* s = new Scratch;
    s->in = vips_region_new(static_cast<VipsImage*>(a));
    (void)out;
    return s;
}

int stopScratch(void* seq, void*, void*)
{
    auto* s = static_cast<Scratch*>(seq);
    if (s->in)
        g_object_unref(s->in);
    delete s;
    return 0;
}

struct Span {
    int first, last;   // last exclusive
};

// The pixels a noise block reads along one axis: its own, moved inside the picture where it lies
// partly or wholly outside (the margin holds copies of the edge, no noise of their own), and
// never beyond what the tile fetched.
Span windowOf(int block, int origin, int size, int fetchedFirst, int fetchedLast)
{
    const int length = std::min(kBlock, size);
    const int first = std::clamp(block * kBlock, origin, origin + size - length);
    return {std::max(first, fetchedFirst), std::min(first + length, fetchedLast)};
}

float median(std::vector<float>& v)
{
    if (v.empty())
        return 0;
    auto middle = v.begin() + v.size() / 2;
    std::nth_element(v.begin(), middle, v.end());
    return *middle;
}

int generate(VipsRegion* out, void* seq, void* a, void* b, gboolean*)
{
    auto* s = static_cast<Scratch*>(seq);
    const auto* p = static_cast<const Params*>(b);
    (void)a;
    const VipsRect* r = &out->valid;
    // Global coordinates of the tile at this scale.
    const int gx0 = p->originX + r->left, gy0 = p->originY + r->top;
    const int gx1 = gx0 + r->width, gy1 = gy0 + r->height;
    // Patches whose pixels reach into the tile, on the stride grid.
    const int px0 = alignUp(gx0 - (kPatch - 1), kStride), px1 = alignDown(gx1 - 1, kStride);
    const int py0 = alignUp(gy0 - (kPatch - 1), kStride), py1 = alignDown(gy1 - 1, kStride);
    // Noise blocks around the patch centres, for interpolation between block centres.
    const int bx0 = floorDiv(px0 + kPatch / 2 - kBlock / 2, kBlock), bx1 = floorDiv(px1 + kPatch / 2 - kBlock / 2, kBlock) + 1;
    const int by0 = floorDiv(py0 + kPatch / 2 - kBlock / 2, kBlock), by1 = floorDiv(py1 + kPatch / 2 - kBlock / 2, kBlock) + 1;
    const int ax0 = std::min(px0, bx0 * kBlock), ax1 = std::max(px1 + kPatch, (bx1 + 1) * kBlock);
    const int ay0 = std::min(py0, by0 * kBlock), ay1 = std::max(py1 + kPatch, (by1 + 1) * kBlock);
    const int aw = ax1 - ax0, ah = ay1 - ay0;
    // The input is the picture widened by kReach on every side.
    VipsRect need{ax0 - p->originX + kReach, ay0 - p->originY + kReach, aw, ah};
    if (need.left < 0 || need.top < 0 || need.left + aw > s->in->im->Xsize || need.top + ah > s->in->im->Ysize) {
        vips_error("denoise", "%s", "the noise reduction reads beyond its margin");
        return -1;
    }
    if (vips_region_prepare(s->in, &need))
        return -1;

    for (auto& plane : s->planes)
        plane.resize(std::size_t(aw) * ah);
    for (int y = 0; y < ah; ++y) {
        const auto* rgb = reinterpret_cast<const float*>(VIPS_REGION_ADDR(s->in, need.left, need.top + y));
        float* py = s->planes[0].data() + std::size_t(y) * aw;
        float* pu = s->planes[1].data() + std::size_t(y) * aw;
        float* pv = s->planes[2].data() + std::size_t(y) * aw;
        for (int x = 0; x < aw; ++x) {
            const float R = encodeSrgb(rgb[3 * x]), G = encodeSrgb(rgb[3 * x + 1]), B = encodeSrgb(rgb[3 * x + 2]);
            py[x] = (R + G + B) * kS3;
            pu[x] = (R - B) * kS2;
            pv[x] = (R - 2 * G + B) * kS6;
        }
    }

    const double k[3] = {p->strength.brightness, p->strength.colour, p->strength.colour};
    const int nbx = bx1 - bx0 + 1, nby = by1 - by0 + 1;
    const int pw = px1 + kPatch - px0, ph = py1 + kPatch - py0;
    const std::size_t blocks = std::size_t(nbx) * nby;
    // Noise deviation of each block and plane: the median of |HH| over its 2×2 cells, / 0.6745.
    for (int c = 0; c < 3; ++c) {
        const float* plane = s->planes[c].data();
        auto at = [&](int gx, int gy) { return plane[std::size_t(gy - ay0) * aw + (gx - ax0)]; };
        s->sigma[c].assign(blocks, 0.f);
        for (int by = 0; by < nby; ++by)
            for (int bx = 0; bx < nbx; ++bx) {
                s->cells.clear();
                const Span across = windowOf(bx0 + bx, p->originX, p->width, ax0, ax1);
                const Span down = windowOf(by0 + by, p->originY, p->height, ay0, ay1);
                for (int y = down.first; y + 1 < down.last; y += 2)
                    for (int x = across.first; x + 1 < across.last; x += 2)
                        s->cells.push_back(0.5f * std::fabs(at(x, y) - at(x + 1, y) - at(x, y + 1) + at(x + 1, y + 1)));
                s->sigma[c][std::size_t(by) * nbx + bx] = median(s->cells) / 0.6745f;
            }
    }
    // Fine texture (fur, foliage, fabric) lives mostly in the brightness and reads there as noise,
    // while sensor noise reaches the colour differences as well: the brightness's estimate is held
    // to the colour's, down to half its own (a camera may have smoothed its colour noise away).
    for (std::size_t i = 0; i < blocks; ++i)
        s->sigma[0][i] = std::min(s->sigma[0][i], std::max({s->sigma[1][i], s->sigma[2][i], 0.5f * s->sigma[0][i]}));

    for (int c = 0; c < 3; ++c) {
        if (k[c] <= 0)
            continue;
        const float* plane = s->planes[c].data();
        auto at = [&](int gx, int gy) { return plane[std::size_t(gy - ay0) * aw + (gx - ax0)]; };
        auto sigmaAt = [&](int cx, int cy) {
            const double fx = double(cx - kBlock / 2) / kBlock - bx0, fy = double(cy - kBlock / 2) / kBlock - by0;
            const int ix = std::clamp(int(std::floor(fx)), 0, nbx - 2), iy = std::clamp(int(std::floor(fy)), 0, nby - 2);
            const float tx = float(std::clamp(fx - ix, 0.0, 1.0)), ty = float(std::clamp(fy - iy, 0.0, 1.0));
            const float* row0 = s->sigma[c].data() + std::size_t(iy) * nbx;
            const float* row1 = row0 + nbx;
            const float top = row0[ix] + (row0[ix + 1] - row0[ix]) * tx;
            const float bottom = row1[ix] + (row1[ix + 1] - row1[ix]) * tx;
            return top + (bottom - top) * ty;
        };

        s->sum[c].assign(std::size_t(pw) * ph, 0.f);
        s->weight[c].assign(std::size_t(pw) * ph, 0.f);
        float* sum = s->sum[c].data();
        float* weight = s->weight[c].data();
        Block x{}, t{}, f{};
        const int stride = c == 0 ? kStride : kColourStride;
        for (int py = alignUp(py0, stride); py <= py1; py += stride)
            for (int px = alignUp(px0, stride); px <= px1; px += stride) {
                for (int j = 0; j < kPatch; ++j)
                    for (int i = 0; i < kPatch; ++i)
                        x[j * kPatch + i] = at(px + i, py + j);
                leftMultiply(kDct.c, x.data(), t.data());
                rightMultiply(kDct.ct, t.data(), f.data());
                const float threshold = float(k[c]) * sigmaAt(px + kPatch / 2, py + kPatch / 2);
                int kept = 1;
                for (int i = 1; i < kPatch * kPatch; ++i) {
                    const bool keep = std::fabs(f[i]) >= threshold;
                    kept += keep;
                    f[i] = keep ? f[i] : 0.f;
                }
                leftMultiplyTransposed(kDct.c, f.data(), t.data());
                rightMultiply(kDct.c, t.data(), x.data());
                const float w = 1.f / float(kept);
                for (int j = 0; j < kPatch; ++j) {
                    float* srow = sum + std::size_t(py - py0 + j) * pw + (px - px0);
                    float* wrow = weight + std::size_t(py - py0 + j) * pw + (px - px0);
                    for (int i = 0; i < kPatch; ++i) {
                        srow[i] += w * x[j * kPatch + i];
                        wrow[i] += w;
                    }
                }
            }
    }

    for (int y = 0; y < r->height; ++y) {
        const int gy = gy0 + y;
        auto* dst = reinterpret_cast<float*>(VIPS_REGION_ADDR(out, r->left, r->top + y));
        for (int x = 0; x < r->width; ++x) {
            const int gx = gx0 + x;
            float v[3];
            for (int c = 0; c < 3; ++c) {
                if (k[c] > 0) {
                    const std::size_t i = std::size_t(gy - py0) * pw + (gx - px0);
                    v[c] = s->sum[c][i] / s->weight[c][i];
                } else {
                    v[c] = s->planes[c][std::size_t(gy - ay0) * aw + (gx - ax0)];
                }
            }
            const float Y = v[0] * kS3, U = v[1] * kS2, V = v[2] * kS6;
            dst[3 * x] = decodeSrgb(Y + U + V);
            dst[3 * x + 1] = decodeSrgb(Y - 2 * V);
            dst[3 * x + 2] = decodeSrgb(Y - U + V);
        }
    }
    return 0;
}

void releaseParams(VipsImage*, gpointer data)
{
    auto* p = static_cast<Params*>(data);
    if (p->inputs[0])
        g_object_unref(p->inputs[0]);
    delete p;
}

} // namespace

VImage reduceNoise(const VImage& linearRgb, const Strength& strength, int originX, int originY)
{
    if (strength.brightness <= 0 && strength.colour <= 0)
        return linearRgb;
    const int w = linearRgb.width(), h = linearRgb.height();
    VImage wide = linearRgb.cast(VIPS_FORMAT_FLOAT)
                      .embed(kReach, kReach, w + 2 * kReach, h + 2 * kReach, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    auto* p = new Params;
    p->strength = strength;
    p->originX = originX;
    p->originY = originY;
    p->width = w;
    p->height = h;
    p->inputs[0] = wide.get_image();
    g_object_ref(p->inputs[0]);
    VipsImage* out = vips_image_new();
    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_SMALLTILE, p->inputs)) {
        g_object_unref(out);
        releaseParams(nullptr, p);
        throw vips::VError();
    }
    out->Xsize = w;
    out->Ysize = h;
    out->BandFmt = VIPS_FORMAT_FLOAT;
    out->Bands = 3;
    out->Type = VIPS_INTERPRETATION_scRGB;
    g_signal_connect(out, "postclose", G_CALLBACK(releaseParams), p);
    if (vips_image_generate(out, startScratch, generate, stopScratch, p->inputs[0], p)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}

} // namespace vesk::denoise
