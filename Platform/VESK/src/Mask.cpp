#include "vesk/Mask.h"
#include "vesk/MaskTowards.h"

#include "ColorMath.h"
#include "StackRenderer.h"
#include "TurnedRegion.h"

#include <array>

#include <algorithm>
#include <cmath>

namespace vesk {

using vips::VImage;
using vips::VError;

namespace {

std::shared_ptr<MaskBuffer> copyOf(const MaskBuffer& mask)
{
    return std::make_shared<MaskBuffer>(mask);
}

VImage wrap(const MaskBuffer& mask)
{
    return VImage::new_from_memory(const_cast<unsigned char*>(mask.pixels.data()), mask.pixels.size(), mask.width,
                                   mask.height, 1, VIPS_FORMAT_UCHAR);
}

MaskPtr fromImage(const VImage& image)
{
    VImage bytes = image.format() == VIPS_FORMAT_UCHAR ? image : px::clamp(image, 0, 255).cast(VIPS_FORMAT_UCHAR);
    auto out = std::make_shared<MaskBuffer>();
    out->width = bytes.width();
    out->height = bytes.height();
    size_t size = 0;
    void* data = bytes.write_to_memory(&size);
    const auto* p = static_cast<const unsigned char*>(data);
    out->pixels.assign(p, p + size);
    g_free(data);
    return out;
}

double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

MaskPtr makeMask(int width, int height, unsigned char value)
{
    auto m = std::make_shared<MaskBuffer>();
    m->width = std::max(0, width);
    m->height = std::max(0, height);
    m->pixels.assign(size_t(m->width) * size_t(m->height), value);
    return m;
}

namespace {
MaskPtr paintTowards(const MaskBuffer& mask, const BrushStroke& stroke, double to)
{
    auto out = copyOf(mask);
    const int w = mask.width, h = mask.height;
    if (w <= 0 || h <= 0 || stroke.points.empty())
        return out;
    const double radius = std::max(0.5, stroke.radius * std::min(w, h));
    const double inner = radius * (1 - std::clamp(stroke.softness, 0.0, 1.0));
    const double opacity = std::clamp(stroke.opacity, 0.0, 1.0);

    // Dabs along the path, close enough that the stroke has no gaps.
    std::vector<std::array<double, 3>> dabs;   // x, y in pixels, strength
    const double spacing = std::max(0.5, radius * 0.15);
    auto at = [&](const BrushPoint& p) {
        return std::array<double, 3>{p.x * w, p.y * h, opacity * std::clamp(p.pressure, 0.0, 1.0)};
    };
    dabs.push_back(at(stroke.points.front()));
    for (size_t i = 1; i < stroke.points.size(); ++i) {
        const auto a = at(stroke.points[i - 1]), b = at(stroke.points[i]);
        const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
        const int steps = std::max(1, int(std::ceil(len / spacing)));
        for (int s = 1; s <= steps; ++s) {
            const double t = double(s) / steps;
            dabs.push_back({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t});
        }
    }
    double minX = w, minY = h, maxX = 0, maxY = 0;
    for (const auto& d : dabs) {
        minX = std::min(minX, d[0] - radius);
        minY = std::min(minY, d[1] - radius);
        maxX = std::max(maxX, d[0] + radius);
        maxY = std::max(maxY, d[1] + radius);
    }
    const int x0 = std::clamp(int(std::floor(minX)), 0, w), x1 = std::clamp(int(std::ceil(maxX)), 0, w);
    const int y0 = std::clamp(int(std::floor(minY)), 0, h), y1 = std::clamp(int(std::ceil(maxY)), 0, h);
    if (x0 >= x1 || y0 >= y1)
        return out;
    const int bw = x1 - x0;
    std::vector<float> coverage(size_t(bw) * size_t(y1 - y0), 0.f);
    for (const auto& d : dabs) {
        const int dx0 = std::max(x0, int(std::floor(d[0] - radius))), dx1 = std::min(x1, int(std::ceil(d[0] + radius)));
        const int dy0 = std::max(y0, int(std::floor(d[1] - radius))), dy1 = std::min(y1, int(std::ceil(d[1] + radius)));
        for (int y = dy0; y < dy1; ++y) {
            float* row = coverage.data() + size_t(y - y0) * bw;
            for (int x = dx0; x < dx1; ++x) {
                const double dist = std::hypot(x + 0.5 - d[0], y + 0.5 - d[1]);
                if (dist >= radius)
                    continue;
                const double falloff = dist <= inner ? 1.0 : 1.0 - smooth((dist - inner) / (radius - inner));
                row[x - x0] = std::max(row[x - x0], float(falloff * d[2]));
            }
        }
    }
    for (int y = y0; y < y1; ++y) {
        const float* cov = coverage.data() + size_t(y - y0) * bw;
        unsigned char* m = out->pixels.data() + size_t(y) * w;
        for (int x = x0; x < x1; ++x) {
            const double c = cov[x - x0];
            if (c <= 0)
                continue;
            const double v = m[x];
            const double next = v + (to - v) * c;
            m[x] = static_cast<unsigned char>(std::lround(std::clamp(next, 0.0, 255.0)));
        }
    }
    return out;
}
} // namespace

MaskPtr paintStroke(const MaskBuffer& mask, const BrushStroke& stroke)
{
    return paintTowards(mask, stroke, stroke.erase ? 0.0 : 255.0);
}

MaskPtr paintStrokeTowards(const MaskBuffer& mask, const BrushStroke& stroke, unsigned char target)
{
    return paintTowards(mask, stroke, double(target));
}

MaskPtr fillMask(const MaskBuffer& mask, unsigned char value)
{
    return makeMask(mask.width, mask.height, value);
}

MaskPtr invertMask(const MaskBuffer& mask)
{
    auto out = copyOf(mask);
    for (unsigned char& v : out->pixels)
        v = static_cast<unsigned char>(255 - v);
    return out;
}

MaskPtr featherMask(const MaskBuffer& mask, double radiusPixels)
{
    if (radiusPixels < 0.5 || mask.pixels.empty())
        return copyOf(mask);
    const double sigma = radiusPixels / 2.0;
    // A wide blur runs on a shrunken copy and is enlarged back: the cost stays that of a small
    // blur whatever the radius, and a blur that wide hides the coarser grid.
    const int factor = std::clamp(int(sigma / 4), 1, std::max(1, std::min(mask.width, mask.height) / 4));
    if (factor == 1)
        return fromImage(wrap(mask).gaussblur(sigma).cast(VIPS_FORMAT_UCHAR));
    VImage small = wrap(mask).shrink(factor, factor).gaussblur(sigma / factor);
    VImage back = small.resize(double(mask.width) / small.width(),
                               VImage::option()->set("vscale", double(mask.height) / small.height())
                                   ->set("kernel", VIPS_KERNEL_LINEAR));
    if (back.width() != mask.width || back.height() != mask.height)
        back = back.embed(0, 0, mask.width, mask.height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return fromImage(back.cast(VIPS_FORMAT_UCHAR));
}

MaskPtr maskWithDensity(const MaskBuffer& mask, double density)
{
    const double d = std::clamp(density, 0.0, 1.0);
    std::array<unsigned char, 256> scaled{};
    for (int v = 0; v < 256; ++v)
        scaled[size_t(v)] = static_cast<unsigned char>(std::lround(v * d));
    auto out = copyOf(mask);
    for (unsigned char& v : out->pixels)
        v = scaled[v];
    return out;
}

MaskPtr unionMask(const MaskBuffer& a, const MaskBuffer& b)
{
    auto out = copyOf(a);
    if (a.width != b.width || a.height != b.height)
        return out;
    for (size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = std::max(out->pixels[i], b.pixels[i]);
    return out;
}

MaskPtr linearGradientMask(int width, int height, QPointF from, QPointF to)
{
    auto out = makeMask(width, height);
    auto* m = const_cast<MaskBuffer*>(out.get());
    const double fx = from.x() * width, fy = from.y() * height;
    const double dx = to.x() * width - fx, dy = to.y() * height - fy;
    const double len2 = std::max(dx * dx + dy * dy, 1e-9);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double t = ((x + 0.5 - fx) * dx + (y + 0.5 - fy) * dy) / len2;
            m->pixels[size_t(y) * width + x] = static_cast<unsigned char>(std::lround(255 * (1 - smooth(t))));
        }
    return out;
}

MaskPtr radialGradientMask(int width, int height, QPointF center, QSizeF radii, double feather, bool inside,
                           double rotation)
{
    auto out = makeMask(width, height);
    auto* m = const_cast<MaskBuffer*>(out.get());
    const double cx = center.x() * width, cy = center.y() * height;
    const double rx = std::max(0.5, radii.width() * width), ry = std::max(0.5, radii.height() * height);
    const double edge = 1 - std::clamp(feather, 0.0, 1.0);
    const double c = std::cos(rotation), s = std::sin(rotation);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The pixel in the ellipse's own axes.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot((c * dx + s * dy) / rx, (c * dy - s * dx) / ry);
            double v = r <= edge ? 1.0 : 1.0 - smooth((r - edge) / std::max(1e-9, 1 - edge));
            if (!inside)
                v = 1 - v;
            m->pixels[size_t(y) * width + x] = static_cast<unsigned char>(std::lround(255 * v));
        }
    return out;
}

Result<MaskPtr> luminosityMask(const Source& source, double low, double high, double softness)
{
    try {
        const double lo = std::clamp(std::min(low, high), 0.0, 1.0), hi = std::clamp(std::max(low, high), 0.0, 1.0);
        const double soft = std::clamp(softness, 0.0, 1.0) * 0.5 + 1e-3;
        VImage l = px::encode(px::luminance(source.linear()));
        VImage in = px::smoothstep(lo - soft, lo, l) * (1.0 - px::smoothstep(hi, hi + soft, l));
        return Result<MaskPtr>::ok(fromImage(in * 255.0));
    } catch (const VError& e) {
        vips_error_clear();
        return Result<MaskPtr>::fail(QStringLiteral("Cannot make the luminosity mask: %1").arg(e.what()));
    }
}

Result<MaskPtr> luminanceMask(const Source& source, const Stack& stack, const CancelFlag& cancel)
{
    try {
        VImage l = px::encode(px::luminance(renderLinear(source, stack, cancel)));
        MaskPtr mask = fromImage(l * 255.0);
        if (isCancelled(cancel))
            return Result<MaskPtr>::fail(QStringLiteral("cancelled"));
        return Result<MaskPtr>::ok(std::move(mask));
    } catch (const VError& e) {
        vips_error_clear();
        if (isCancelled(cancel))
            return Result<MaskPtr>::fail(QStringLiteral("cancelled"));
        return Result<MaskPtr>::fail(QStringLiteral("Cannot make the luminance mask: %1").arg(e.what()));
    }
}

MaskPtr addPolygon(const MaskBuffer& mask, const std::vector<QPointF>& polygon)
{
    auto out = copyOf(mask);
    if (polygon.size() < 3 || mask.width <= 0 || mask.height <= 0)
        return out;
    double minY = polygon[0].y(), maxY = minY;
    for (const QPointF& p : polygon) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const int y0 = std::clamp(int(std::floor(minY)), 0, mask.height), y1 = std::clamp(int(std::ceil(maxY)), 0, mask.height);
    std::vector<double> xs;
    for (int y = y0; y < y1; ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[(i + 1) % polygon.size()];
            if ((a.y() <= sy) == (b.y() <= sy))
                continue;
            xs.push_back(a.x() + (sy - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
        std::sort(xs.begin(), xs.end());
        unsigned char* row = out->pixels.data() + size_t(y) * mask.width;
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int xa = std::clamp(int(std::ceil(xs[i] - 0.5)), 0, mask.width);
            const int xb = std::clamp(int(std::ceil(xs[i + 1] - 0.5)), 0, mask.width);
            std::fill(row + xa, row + xb, 255);
        }
    }
    return out;
}

namespace {

// `grey` at exactly width × height, smoothly: averaged down, interpolated up.
VImage scaledTo(const VImage& grey, int width, int height)
{
    VImage out = grey.resize(double(width) / grey.width(), VImage::option()->set("vscale", double(height) / grey.height()));
    if (out.width() != width || out.height() != height)
        out = out.embed(0, 0, width, height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return out.cast(VIPS_FORMAT_UCHAR);
}

Picture greyPicture(const VImage& grey)
{
    Picture out(grey.width(), grey.height(), Picture::Format::Gray8);
    if (!out.isNull())
        grey.write(VImage::new_from_memory(out.bits(), out.sizeInBytes(), out.width(), out.height(), 1, VIPS_FORMAT_UCHAR));
    return out;
}

} // namespace

Picture maskPreview(const MaskBuffer& mask, QSize fitSize)
{
    if (mask.width <= 0 || mask.height <= 0 || mask.pixels.size() < size_t(mask.width) * size_t(mask.height))
        return {};
    try {
        if (fitSize.isEmpty())
            return greyPicture(wrap(mask));
        const QSize size = QSize(mask.width, mask.height).scaled(fitSize, Qt::KeepAspectRatio);
        return greyPicture(scaledTo(wrap(mask), std::max(1, size.width()), std::max(1, size.height())));
    } catch (const VError&) {
        vips_error_clear();
        return {};
    }
}

namespace {

bool usable(const Picture& picture, const MaskBuffer& mask)
{
    return !picture.isNull() && mask.width > 0 && mask.height > 0 && mask.pixels.size() >= size_t(mask.width) * size_t(mask.height);
}

// `picture` as Rgb8 with `color` laid over it by `weights` (a Gray8 picture of its size) at `opacity`.
Picture painted(const Picture& picture, const Picture& weights, Color8 color, double opacity)
{
    Picture out = toRgb8(picture);
    if (weights.isNull() || out.isNull() || weights.width() != out.width() || weights.height() != out.height())
        return out;
    if (out.bits() == nullptr || out.owner() == picture.owner()) {
        // Never paint into pixels another holder still sees.
        Picture own(out.width(), out.height(), Picture::Format::Rgb8);
        if (own.isNull())
            return out;
        for (int y = 0; y < out.height(); ++y)
            std::copy(out.constRow(y), out.constRow(y) + size_t(out.width()) * 3, own.row(y));
        out = own;
    }
    const double a = std::clamp(opacity, 0.0, 1.0);
    const int paint[3] = {color.red, color.green, color.blue};
    for (int y = 0; y < out.height(); ++y) {
        unsigned char* p = out.row(y);
        const unsigned char* w = weights.constRow(y);
        for (int x = 0; x < out.width(); ++x) {
            const double t = a * w[x] / 255.0;
            for (int c = 0; c < 3; ++c)
                p[3 * x + c] = static_cast<unsigned char>(p[3 * x + c] + (paint[c] - p[3 * x + c]) * t);
        }
    }
    return out;
}

} // namespace

Picture maskOverlay(const Picture& picture, const MaskBuffer& mask, const QRect& region, Color8 color, double opacity)
{
    if (!usable(picture, mask))
        return picture;
    const QRect cut = (region.isEmpty() ? QRect(0, 0, mask.width, mask.height) : region).intersected(QRect(0, 0, mask.width, mask.height));
    if (cut.isEmpty())
        return toRgb8(picture);
    Picture weights;
    try {
        weights = greyPicture(scaledTo(wrap(mask).extract_area(cut.x(), cut.y(), cut.width(), cut.height()), picture.width(),
                                       picture.height()));
    } catch (const VError&) {
        vips_error_clear();
    }
    return painted(picture, weights, color, opacity);
}

Picture maskOverlayFor(const Picture& picture, const MaskBuffer& mask, const RenderRequest& request, Color8 color, double opacity)
{
    if (request.turn == 0 || !std::isfinite(request.turn))
        return maskOverlay(picture, mask, request.region, color, opacity);
    if (!usable(picture, mask))
        return picture;
    const QRect whole(0, 0, mask.width, mask.height);
    const QRect region = request.region.isEmpty() ? whole : request.region.intersected(whole);
    const QRect input = turnedInput(region, request.turn, request.turnCentre).intersected(whole);
    if (region.isEmpty() || input.isEmpty())
        return toRgb8(picture);
    // The picture's own scale: the render made `region` this many pixels wide.
    const double scale = double(picture.width()) / region.width();
    const int width = std::max(1, int(std::lround(input.width() * scale)));
    const int height = std::max(1, int(std::lround(input.height() * scale)));
    Picture weights;
    try {
        const VImage below = scaledTo(wrap(mask).extract_area(input.x(), input.y(), input.width(), input.height()), width, height);
        const QRect area(int(std::lround(region.x() * scale)), int(std::lround(region.y() * scale)), picture.width(), picture.height());
        const VImage turned = turnedArea(below, QPointF(input.topLeft()) * scale, scale, request.turnCentre, request.turn, area);
        weights = greyPicture(turned.cast(VIPS_FORMAT_UCHAR));
    } catch (const VError&) {
        vips_error_clear();
    }
    return painted(picture, weights, color, opacity);
}

Picture placedMaskOverlay(const Picture& picture, const MaskPtr& mask, const LayerAffine& affine, QSize contentSize,
                          const RenderRequest& request, QSize imageSize, Color8 color, double opacity)
{
    const QRect whole(QPoint(0, 0), imageSize);
    const QRect region = request.region.isEmpty() ? whole : request.region.intersected(whole);
    if (!mask || !usable(picture, *mask) || region.isEmpty())
        return picture;
    // The frame the render drew: `region` of the image at the picture's scale or, under a turn,
    // the upright rectangle below it, which then turns as the render's pixels do.
    const bool turning = request.turn != 0 && std::isfinite(request.turn);
    const double scale = double(picture.width()) / region.width();
    const QRect below = turning ? turnedInput(region, request.turn, request.turnCentre).intersected(whole) : region;
    if (below.isEmpty())
        return toRgb8(picture);
    Frame frame = frameOver(below, scale);
    if (!turning)
        frame.size = QSize(picture.width(), picture.height());
    Picture weights;
    try {
        // The same placement as the renderer's, so the red lies on the layer's pixels.
        VImage placed = px::clamp(transformedMaskFrame(mask, affine, contentSize, frame, false) * 255.0, 0, 255);
        if (turning)
            placed = turnedArea(placed, QPointF(below.topLeft()) * scale, scale, request.turnCentre, request.turn,
                                QRect(int(std::lround(region.x() * scale)), int(std::lround(region.y() * scale)), picture.width(),
                                      picture.height()));
        weights = greyPicture(placed.cast(VIPS_FORMAT_UCHAR));
    } catch (const VError&) {
        vips_error_clear();
    }
    return painted(picture, weights, color, opacity);
}

} // namespace vesk
