/*
 * Makes 8-bit masks from strokes, gradients, polygons, picture brightness and other masks, and
 * shows them as grey previews or as a colour laid over a picture. The input mask is left as it
 * was: an operation works on a copy that shares tiles and replaces tiles there, or computes a new
 * buffer. Changes that depend on a pixel's value alone go through a 256-entry table, while blurs
 * and scaling go through libvips images and back. The overlays turn the mask into a grey picture
 * of exactly the target's size and pass it to one blending routine, which leaves the colour out
 * when that picture is missing.
 */
#include "vesk/Mask.h"
#include "vesk/MaskStroke.h"
#include "vesk/MaskTowards.h"

#include "ColorMath.h"
#include "MaskImage.h"
#include "StackRenderer.h"
#include "TurnedRegion.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vesk {

using vips::VImage;
using vips::VError;

namespace {

constexpr int kSide = MaskTile::kSide;

std::shared_ptr<MaskBuffer> copyOf(const MaskBuffer& mask)
{
    return std::make_shared<MaskBuffer>(mask);   // the tiles are shared, not copied
}

// Cubic ease from 0 to 1 that is level at both ends, so gradients show no crease where they start
// or stop; 0.25 gives 0.0625 * 2.5 = 0.156.
double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// `mask` with every pixel passed through `table`.
MaskPtr mapped(const MaskBuffer& mask, const std::array<unsigned char, 256>& table)
{
    auto out = copyOf(mask);
    for (int row = 0; row < mask.rows(); ++row)
        for (int column = 0; column < mask.columns(); ++column) {
            const MaskTileRef& t = mask.tile(column, row);
            // A tile without pixels needs one lookup and stays without pixels, so an untouched
            // area of a large mask costs almost nothing.
            if (!t.data) {
                out->setTile(column, row, {nullptr, table[t.value]});
                continue;
            }
            auto tile = MaskTile::make();
            for (int i = 0; i < MaskTile::kPixels; ++i)
                tile->pixels[i] = table[t.data->pixels[i]];
            // setTile drops the pixels again if the table has made them all equal, as a density of
            // 0 does.
            out->setTile(column, row, {std::move(tile), 0});
        }
    return out;
}

// A width × height mask whose pixel (x, y) is `valueAt(x, y)`, computed tile by tile.
template <class ValueAt>
MaskPtr computed(int width, int height, ValueAt valueAt)
{
    auto out = std::make_shared<MaskBuffer>(width, height);
    for (int row = 0; row < out->rows(); ++row)
        for (int column = 0; column < out->columns(); ++column) {
            const QRect r = out->tileRect(column, row);
            auto tile = MaskTile::make();
            for (int y = r.top(); y <= r.bottom(); ++y) {
                // Rows in a tile lie kSide apart even where tileRect is cut off by the mask's
                // edge, so the offset must not use the width of r.
                unsigned char* p = tile->pixels + size_t(y - r.top()) * kSide;
                for (int x = r.left(); x <= r.right(); ++x)
                    p[x - r.left()] = valueAt(x, y);
            }
            out->setTile(column, row, {std::move(tile), 0});
        }
    return out;
}

// Changes pixels of a copy of a mask, each touched tile copied once.
class MaskEdit {
public:
    // m_fresh starts with one null slot per tile; null means that the tile is still the shared one
    // and must not be written.
    explicit MaskEdit(const MaskBuffer& from) : m_out(copyOf(from)), m_fresh(size_t(from.columns()) * size_t(from.rows())) {}
    // The pixels of row `y` from `x` to the end of x's tile.
    unsigned char* span(int x, int y)
    {
        // x and y must lie inside the mask, as nothing is checked here. The next tile is a
        // separate block of memory, so a caller may write no more than kSide - x % kSide bytes
        // through the result.
        const int column = x / kSide, row = y / kSide;
        auto& tile = m_fresh[size_t(row) * size_t(m_out->columns()) + size_t(column)];
        // The first touch makes a private copy and later touches get that same copy, so earlier
        // edits to the tile are kept.
        if (!tile)
            tile = m_out->copyOfTile(column, row);
        return tile->pixels + size_t(y % kSide) * kSide + size_t(x % kSide);
    }
    void fill(int y, int x0, int x1, unsigned char value)
    {
        while (x0 < x1) {
            // Each run stops at the tile's right edge: from x0 = kSide - 3 to x1 = kSide + 5 it
            // writes 3 bytes, then 5 in the next tile. An empty or reversed range writes nothing.
            const int n = std::min(x1 - x0, kSide - x0 % kSide);
            std::memset(span(x0, y), value, size_t(n));
            x0 += n;
        }
    }
    // Meant as the last call: it moves the private tiles into m_out and returns that very buffer,
    // so editing and finishing again would change a mask already handed out.
    MaskPtr finish()
    {
        for (int row = 0; row < m_out->rows(); ++row)
            for (int column = 0; column < m_out->columns(); ++column)
                if (auto& tile = m_fresh[size_t(row) * size_t(m_out->columns()) + size_t(column)])
                    m_out->setTile(column, row, {std::move(tile), 0});
        return m_out;
    }

private:
    std::shared_ptr<MaskBuffer> m_out;
    // Row by row, at the same index as the tile in the grid.
    std::vector<std::shared_ptr<MaskTile>> m_fresh;
};

} // namespace

MaskPtr makeMask(int width, int height, unsigned char value)
{
    return std::make_shared<MaskBuffer>(width, height, value);
}

namespace {
// The painter blends from the mask it was given by the highest coverage each pixel reached, so a
// stroke crossing itself does not build up beyond its opacity. The mask is asked for once, after
// the last point; a stroke without points gives the copy back.
MaskPtr paintTowards(const MaskBuffer& mask, const BrushStroke& stroke, unsigned char to)
{
    MaskStrokePainter painter(copyOf(mask), to);
    for (const BrushPoint& p : stroke.points)
        painter.addPoint(p, stroke.radius, stroke.opacity, stroke.softness);
    return painter.mask();
}
} // namespace

MaskPtr paintStroke(const MaskBuffer& mask, const BrushStroke& stroke)
{
    return paintTowards(mask, stroke, stroke.erase ? 0 : 255);
}

MaskPtr paintStrokeTowards(const MaskBuffer& mask, const BrushStroke& stroke, unsigned char target)
{
    return paintTowards(mask, stroke, target);
}

// Only the size of `mask` matters; its pixels are not read.
MaskPtr fillMask(const MaskBuffer& mask, unsigned char value)
{
    return makeMask(mask.width(), mask.height(), value);
}

MaskPtr invertMask(const MaskBuffer& mask)
{
    std::array<unsigned char, 256> inverse{};
    for (int v = 0; v < 256; ++v)
        inverse[size_t(v)] = static_cast<unsigned char>(255 - v);
    return mapped(mask, inverse);
}

MaskPtr featherMask(const MaskBuffer& mask, double radiusPixels)
{
    // Below half a pixel the blur is skipped and the tiles stay shared.
    if (radiusPixels < 0.5 || mask.isEmpty())
        return copyOf(mask);
    // The radius counts as two standard deviations. A radius of 40 gives sigma 20 and factor 5 on
    // a large mask, so the blur runs with sigma 4 on the shrunken copy; a radius under 16 always
    // gives factor 1. The upper limit of a quarter of the shorter side keeps a small mask from
    // shrinking to almost nothing.
    const double sigma = radiusPixels / 2.0;
    // A wide blur runs on a shrunken copy and is enlarged back: the cost stays that of a small
    // blur whatever the radius, and a blur that wide hides the coarser grid.
    const int factor = std::clamp(int(sigma / 4), 1, std::max(1, std::min(mask.width(), mask.height()) / 4));
    if (factor == 1)
        return maskFromImage(maskImage(mask).gaussblur(sigma).cast(VIPS_FORMAT_UCHAR));
    VImage small = maskImage(mask).shrink(factor, factor).gaussblur(sigma / factor);
    // The two scales are computed separately from the real size of `small`, since the mask's sides
    // need not be multiples of the factor.
    VImage back = small.resize(double(mask.width()) / small.width(),
                               VImage::option()->set("vscale", double(mask.height()) / small.height())
                                   ->set("kernel", VIPS_KERNEL_LINEAR));
    // Rounding in the resize can miss the mask's size by a pixel. Other code expects equal sizes,
    // so the picture is cut, or its border pixels are repeated, to fit.
    if (back.width() != mask.width() || back.height() != mask.height())
        back = back.embed(0, 0, mask.width(), mask.height(), VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return maskFromImage(back.cast(VIPS_FORMAT_UCHAR));
}

MaskPtr maskWithDensity(const MaskBuffer& mask, double density)
{
    const double d = std::clamp(density, 0.0, 1.0);
    // Density scales towards 0: at 0.5 the value 255 becomes 128 (127.5 rounded) and 100 becomes
    // 50.
    std::array<unsigned char, 256> scaled{};
    for (int v = 0; v < 256; ++v)
        scaled[size_t(v)] = static_cast<unsigned char>(std::lround(v * d));
    return mapped(mask, scaled);
}

// Keeps the larger value at each pixel. Masks of different sizes are not combined: the result is
// then a copy of `a`.
MaskPtr unionMask(const MaskBuffer& a, const MaskBuffer& b)
{
    auto out = copyOf(a);
    if (a.width() != b.width() || a.height() != b.height())
        return out;
    for (int row = 0; row < a.rows(); ++row)
        for (int column = 0; column < a.columns(); ++column) {
            const MaskTileRef& ta = a.tile(column, row);
            const MaskTileRef& tb = b.tile(column, row);
            // Both masks share this tile, so the union is the tile `out` already has.
            if (ta.data && ta.data == tb.data)
                continue;
            // Two plain tiles combine by their values, without allocating pixels.
            if (!ta.data && !tb.data) {
                out->setTile(column, row, {nullptr, std::max(ta.value, tb.value)});
                continue;
            }
            // At least one side has pixels. copyOfTile spreads a plain value of `a` over a whole
            // tile, so the loop only has to tell the two forms of `b` apart.
            auto tile = a.copyOfTile(column, row);
            for (int i = 0; i < MaskTile::kPixels; ++i)
                tile->pixels[i] = std::max(tile->pixels[i], tb.data ? tb.data->pixels[i] : tb.value);
            out->setTile(column, row, {std::move(tile), 0});
        }
    return out;
}

// `from` and `to` are fractions of the width and height. The mask is 255 at `from` and before it,
// and 0 at `to` and beyond.
MaskPtr linearGradientMask(int width, int height, QPointF from, QPointF to)
{
    const double fx = from.x() * width, fy = from.y() * height;
    const double dx = to.x() * width - fx, dy = to.y() * height - fy;
    // With both points in one place dx and dy are 0; the floor avoids 0 / 0, t is 0 everywhere and
    // the whole mask becomes 255.
    const double len2 = std::max(dx * dx + dy * dy, 1e-9);
    return computed(width, height, [&](int x, int y) {
        // Position of the pixel's centre along the line, found by projection, so values are
        // constant across it. On a mask 100 wide with a level line from x = 0 to x = 1, pixel 49
        // has t = 0.495 and becomes 129.
        const double t = ((x + 0.5 - fx) * dx + (y + 0.5 - fy) * dy) / len2;
        return static_cast<unsigned char>(std::lround(255 * (1 - smooth(t))));
    });
}

MaskPtr radialGradientMask(int width, int height, QPointF center, QSizeF radii, double feather, bool inside,
                           double rotation)
{
    const double cx = center.x() * width, cy = center.y() * height;
    // The radii are fractions of the width and the height separately, so equal radii give a circle
    // only on a square mask. The half-pixel floor keeps the divisions below defined.
    const double rx = std::max(0.5, radii.width() * width), ry = std::max(0.5, radii.height() * height);
    // Share of the radius that keeps full strength; the fade fills the rest, up to the ellipse
    // itself.
    const double edge = 1 - std::clamp(feather, 0.0, 1.0);
    const double c = std::cos(rotation), s = std::sin(rotation);
    return computed(width, height, [&](int x, int y) {
        // The pixel in the ellipse's own axes.
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        // r is 0 at the centre and 1 on the ellipse, whatever its shape or rotation.
        const double r = std::hypot((c * dx + s * dy) / rx, (c * dy - s * dx) / ry);
        // With feather 0.5 the fade starts at r = 0.5, and r = 0.75 is half way down, giving 128.
        // With feather 0 the divisor is the tiny floor, which makes a hard edge at r = 1.
        double v = r <= edge ? 1.0 : 1.0 - smooth((r - edge) / std::max(1e-9, 1 - edge));
        if (!inside)
            v = 1 - v;
        return static_cast<unsigned char>(std::lround(255 * v));
    });
}

Result<MaskPtr> luminosityMask(const Source& source, double low, double high, double softness)
{
    try {
        // The limits may come in either order.
        const double lo = std::clamp(std::min(low, high), 0.0, 1.0), hi = std::clamp(std::max(low, high), 0.0, 1.0);
        // soft stays between 0.001 and 0.501, so the two ends of each ramp below never coincide,
        // even at softness 0.
        const double soft = std::clamp(softness, 0.0, 1.0) * 0.5 + 1e-3;
        VImage l = px::encode(px::luminance(source.linear()));
        // Full between lo and hi, with the ramps lying outside that range. Limits 0.3 and 0.6 with
        // softness 0.2 give soft = 0.101: it rises from 0.199 to 0.3 and falls from 0.6 to 0.701.
        VImage in = px::smoothstep(lo - soft, lo, l) * (1.0 - px::smoothstep(hi, hi + soft, l));
        return Result<MaskPtr>::ok(maskFromImage(in * 255.0));
    } catch (const VError& e) {
        vips_error_clear();
        return Result<MaskPtr>::fail(QStringLiteral("Cannot make the luminosity mask: %1").arg(e.what()));
    }
}

Result<MaskPtr> luminanceMask(const Source& source, const Stack& stack, const CancelFlag& cancel)
{
    try {
        VImage l = px::encode(px::luminance(renderLinear(source, stack, cancel)));
        MaskPtr mask = maskFromImage(l * 255.0);
        // libvips computes pixels only when they are asked for, which happens inside
        // maskFromImage. The flag is therefore read after that call, so a mask made during a
        // cancelled render is not returned as good.
        if (isCancelled(cancel))
            return Result<MaskPtr>::fail(QStringLiteral("cancelled"));
        return Result<MaskPtr>::ok(std::move(mask));
    } catch (const VError& e) {
        vips_error_clear();
        // An error raised while cancelling is reported as the cancellation, not as a failure of
        // the render.
        if (isCancelled(cancel))
            return Result<MaskPtr>::fail(QStringLiteral("cancelled"));
        return Result<MaskPtr>::fail(QStringLiteral("Cannot make the luminance mask: %1").arg(e.what()));
    }
}

// Sets the pixels whose centres lie inside the polygon to 255 and keeps the rest. Points are in
// mask pixels, not fractions, and the last one joins the first. Crossings are paired by the
// even-odd rule, so a part that the outline encloses twice stays as it was.
MaskPtr addPolygon(const MaskBuffer& mask, const std::vector<QPointF>& polygon)
{
    if (polygon.size() < 3 || mask.isEmpty())
        return copyOf(mask);
    double minY = polygon[0].y(), maxY = minY;
    for (const QPointF& p : polygon) {
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Rows outside the mask are cut off here, because MaskEdit does no bounds check.
    const int y0 = std::clamp(int(std::floor(minY)), 0, mask.height()), y1 = std::clamp(int(std::ceil(maxY)), 0, mask.height());
    MaskEdit edit(mask);
    std::vector<double> xs;
    for (int y = y0; y < y1; ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < polygon.size(); ++i) {
            const QPointF& a = polygon[i];
            const QPointF& b = polygon[(i + 1) % polygon.size()];
            // Counting an end exactly on the line as above it makes a shared corner count once for
            // an outline passing through it, and gives an even number of crossings. Level edges
            // are skipped too, so the division below never has a zero divisor.
            if ((a.y() <= sy) == (b.y() <= sy))
                continue;
            xs.push_back(a.x() + (sy - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // First pixel whose centre is at or past the crossing; xb, found in the same way, is
            // excluded. Crossings at 2.3 and 5.7 give 2 and 6, so pixels 2 to 5 are filled, and
            // two polygons with a common edge neither overlap nor leave a gap.
            const int xa = std::clamp(int(std::ceil(xs[i] - 0.5)), 0, mask.width());
            const int xb = std::clamp(int(std::ceil(xs[i + 1] - 0.5)), 0, mask.width());
            edit.fill(y, xa, xb, 255);
        }
    }
    return edit.finish();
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

// `grey` must have one band of bytes. It is computed straight into the memory of the picture, so
// this is where the libvips work runs and where its errors are thrown.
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
    if (mask.isEmpty())
        return {};
    try {
        // An empty size asks for the preview at the mask's own size.
        if (fitSize.isEmpty())
            return greyPicture(maskImage(mask));
        const QSize size = QSize(mask.width(), mask.height()).scaled(fitSize, Qt::KeepAspectRatio);
        // A very long mask can lose its short side in the scaling: 4000 × 10 fitted into 100 × 100
        // gives a height of 0, which is raised to 1.
        return greyPicture(scaledTo(maskImage(mask), std::max(1, size.width()), std::max(1, size.height())));
    } catch (const VError&) {
        vips_error_clear();
        return {};
    }
}

namespace {

bool usable(const Picture& picture, const MaskBuffer& mask)
{
    return !picture.isNull() && !mask.isEmpty();
}

// `picture` as Rgb8 with `color` laid over it by `weights` (a Gray8 picture of its size) at `opacity`.
Picture painted(const Picture& picture, const Picture& weights, Color8 color, double opacity)
{
    Picture out = toRgb8(picture);
    // Null weights are how the overlays report that the mask could not be drawn; the picture then
    // comes back without colour. The loops below index both pictures alike and rely on the equal
    // sizes.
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
            // Opacity times mask value: at opacity 0.5 under a mask value of 255, a channel of 100
            // painted with 200 becomes 150.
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
    // `region` is in mask pixels and is the part the picture shows; empty stands for the whole
    // mask.
    const QRect cut = (region.isEmpty() ? mask.rect() : region).intersected(mask.rect());
    if (cut.isEmpty())
        return toRgb8(picture);
    Picture weights;
    try {
        weights = greyPicture(scaledTo(maskImage(mask).extract_area(cut.x(), cut.y(), cut.width(), cut.height()), picture.width(),
                                       picture.height()));
    } catch (const VError&) {
        // `weights` stays null, so painted returns the picture without the colour.
        vips_error_clear();
    }
    return painted(picture, weights, color, opacity);
}

Picture maskOverlayFor(const Picture& picture, const MaskBuffer& mask, const RenderRequest& request, Color8 color, double opacity)
{
    // Without a usable turn, the upright overlay does the work.
    if (request.turn == 0 || !std::isfinite(request.turn))
        return maskOverlay(picture, mask, request.region, color, opacity);
    if (!usable(picture, mask))
        return picture;
    const QRect whole = mask.rect();
    const QRect region = request.region.isEmpty() ? whole : request.region.intersected(whole);
    // The upright rectangle whose pixels land in `region` after the turn. It can reach beyond
    // `region`, so cutting the mask to `region` first would leave corners without weights.
    const QRect input = turnedInput(region, request.turn, request.turnCentre).intersected(whole);
    if (region.isEmpty() || input.isEmpty())
        return toRgb8(picture);
    // The picture's own scale: the render made `region` this many pixels wide.
    const double scale = double(picture.width()) / region.width();
    // The mask is scaled before it is turned. A picture 500 wide of a region 1000 wide has scale
    // 0.5, so an input of 1200 × 900 becomes 600 × 450.
    const int width = std::max(1, int(std::lround(input.width() * scale)));
    const int height = std::max(1, int(std::lround(input.height() * scale)));
    Picture weights;
    try {
        const VImage below = scaledTo(maskImage(mask).extract_area(input.x(), input.y(), input.width(), input.height()), width, height);
        // Takes the picture's own width and height instead of a scaled region, as rounding could
        // differ by a pixel and painted would then refuse the weights.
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
    // This check comes before the scale is worked out, which divides by the region's width.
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
    // Upright, the frame is the final size and must match the picture to the pixel. Under a turn
    // the rectangle given to turnedArea sets that size instead.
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
