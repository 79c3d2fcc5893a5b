// Tiled masks: a stroke painted as it grows equals the stroke painted at once, touches only the
// tiles it reaches and shares the others; tiles of one value keep no pixels; libvips reads a mask
// from its tiles.
#include "VeskTestSupport.h"

#include "vesk/MaskStroke.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

using namespace vesktest;

class MaskTiles : public VeskTest {};

constexpr int kSide = vesk::MaskTile::kSide;

// A pattern with no two neighbouring tiles alike, so that every tile holds pixels.
std::vector<unsigned char> pattern(int w, int h)
{
    std::vector<unsigned char> p(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[size_t(y) * w + x] = static_cast<unsigned char>((x * 7 + y * 13 + (x / kSide) * 31) % 200 + 20);
    return p;
}

double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// The stroke as one pass over a plain buffer: the dabs of the whole path, each pixel moved towards
// `target` by the largest coverage of any dab.
void referenceStroke(std::vector<unsigned char>& m, int w, int h, const vesk::BrushStroke& s, double target)
{
    const double radius = std::max(0.5, s.radius * std::min(w, h));
    const double inner = radius * (1 - s.softness);
    const double spacing = std::max(0.5, radius * 0.15);
    std::vector<std::array<double, 3>> dabs;
    auto at = [&](const vesk::BrushPoint& p) { return std::array<double, 3>{p.x * w, p.y * h, s.opacity * p.pressure}; };
    dabs.push_back(at(s.points.front()));
    for (size_t i = 1; i < s.points.size(); ++i) {
        const auto a = at(s.points[i - 1]), b = at(s.points[i]);
        const int steps = std::max(1, int(std::ceil(std::hypot(b[0] - a[0], b[1] - a[1]) / spacing)));
        for (int k = 1; k <= steps; ++k) {
            const double t = double(k) / steps;
            dabs.push_back({a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t});
        }
    }
    std::vector<float> coverage(m.size(), 0.f);
    for (const auto& d : dabs)
        for (int y = std::max(0, int(std::floor(d[1] - radius))); y < std::min(h, int(std::ceil(d[1] + radius))); ++y)
            for (int x = std::max(0, int(std::floor(d[0] - radius))); x < std::min(w, int(std::ceil(d[0] + radius))); ++x) {
                const double dist = std::hypot(x + 0.5 - d[0], y + 0.5 - d[1]);
                if (dist >= radius)
                    continue;
                const double falloff = dist <= inner ? 1.0 : 1.0 - smooth((dist - inner) / (radius - inner));
                float& c = coverage[size_t(y) * w + x];
                c = std::max(c, float(falloff * d[2]));
            }
    for (size_t i = 0; i < m.size(); ++i)
        if (coverage[i] > 0)
            m[i] = static_cast<unsigned char>(std::lround(std::clamp(m[i] + (target - m[i]) * double(coverage[i]), 0.0, 255.0)));
}

TEST_F(MaskTiles, PaintingPointByPointGivesThePixelsOfTheWholeStroke)
{
    struct Case {
        const char* name;
        double opacity, softness;
        unsigned char target;
        bool pressureRamp;
    };
    const int w = 700, h = 500;   // tiles cut by both edges
    const std::vector<unsigned char> before = pattern(w, h);
    for (const Case& c : {Case{"hard paint", 1, 0, 255, false}, Case{"soft paint", 0.8, 0.7, 255, false},
                          Case{"erase", 1, 0.5, 0, false}, Case{"towards the middle", 0.6, 1, 128, false},
                          Case{"pressure rising", 1, 0.3, 255, true}}) {
        SCOPED_TRACE(c.name);
        vesk::BrushStroke stroke;
        stroke.radius = 0.06;
        stroke.opacity = c.opacity;
        stroke.softness = c.softness;
        // Across a tile corner, doubling back over itself, and off the right edge.
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            stroke.points.push_back({0.2 + 0.9 * t, 0.5 + 0.25 * std::sin(t * 9), c.pressureRamp ? 0.2 + 0.8 * t : 1.0});
        }
        auto base = std::make_shared<const vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(w, h, before.data()));
        vesk::MaskStrokePainter painter(base, c.target);
        for (const vesk::BrushPoint& p : stroke.points) {
            painter.addPoint(p, stroke.radius, stroke.opacity, stroke.softness);
            painter.mask();   // a repaint at every pointer move
        }
        std::vector<unsigned char> expected = before;
        referenceStroke(expected, w, h, stroke, c.target);
        EXPECT_EQ(painter.mask()->pixels(), expected);
        EXPECT_EQ(base->pixels(), before) << "the mask before the stroke stays as it was";
    }
}

TEST_F(MaskTiles, AStrokeCopiesOnlyTheTilesItReachesAndRepaintsOnlyItsNewPart)
{
    const int w = 1300, h = 900;   // 6 × 4 tiles
    const std::vector<unsigned char> before = pattern(w, h);
    auto base = std::make_shared<const vesk::MaskBuffer>(vesk::MaskBuffer::fromPixels(w, h, before.data()));
    vesk::MaskStrokePainter painter(base, 255);
    const double radius = 20.0 / h;   // 20 pixels
    painter.addPoint({100.0 / w, 100.0 / h, 1}, radius, 1, 0);
    const auto first = painter.mask();
    EXPECT_EQ(painter.lastChange(), QRect(80, 80, 40, 40));
    // The second move repaints from the first point to the second, not the first dab again.
    painter.addPoint({400.0 / w, 100.0 / h, 1}, radius, 1, 0);
    const auto second = painter.mask();
    EXPECT_GT(painter.lastChange().left(), 80);
    EXPECT_EQ(painter.lastChange().right(), 419);

    const QRect painted(80, 80, 340, 40);   // both dabs and the path between them
    int copied = 0;
    for (int row = 0; row < base->rows(); ++row)
        for (int column = 0; column < base->columns(); ++column) {
            const bool reached = base->tileRect(column, row).intersects(painted);
            EXPECT_EQ(second->tile(column, row).data == base->tile(column, row).data, !reached) << column << "," << row;
            copied += reached;
        }
    EXPECT_EQ(copied, 2);
    // A third move downwards copies the tiles it reaches; the first tile stays the second mask's.
    painter.addPoint({400.0 / w, 500.0 / h, 1}, radius, 1, 0);
    const auto third = painter.mask();
    EXPECT_EQ(third->tile(0, 0).data, second->tile(0, 0).data);
    EXPECT_NE(third->tile(1, 1).data, second->tile(1, 1).data);
    EXPECT_NE(first->tile(0, 0).data, base->tile(0, 0).data);
    EXPECT_NE(second->serial(), base->serial());
    EXPECT_EQ(vesk::MaskBuffer(*second).serial(), second->serial()) << "a copy has the same pixels";
}

TEST_F(MaskTiles, TilesOfOneValueKeepNoPixels)
{
    auto grey = vesk::makeMask(1000, 700, 128);
    EXPECT_EQ(grey->tileBytes(), 0u);
    EXPECT_EQ(vesk::invertMask(*grey)->tileBytes(), 0u);
    EXPECT_TRUE(vesk::invertMask(*grey)->isUniform(127));
    const auto patterned = vesk::MaskBuffer::fromPixels(1000, 700, pattern(1000, 700).data());
    EXPECT_EQ(patterned.tileBytes(), size_t(patterned.columns() * patterned.rows()) * sizeof(vesk::MaskTile));
    EXPECT_EQ(vesk::fillMask(patterned, 255)->tileBytes(), 0u);

    // A hard brush over the whole of a small mask leaves every tile at 255, without pixels.
    vesk::BrushStroke over;
    over.points = {{0.5, 0.5, 1}};
    over.radius = 2;
    over.softness = 0;
    const auto painted = vesk::paintStroke(*vesk::makeMask(600, 300), over);
    EXPECT_TRUE(painted->isUniform(255));
    EXPECT_EQ(painted->tileBytes(), 0u);
    // A gradient keeps pixels only where it ramps.
    const auto ramp = vesk::linearGradientMask(1024, 256, {0.45, 0.5}, {0.55, 0.5});
    EXPECT_EQ(ramp->tileBytes(), 2 * sizeof(vesk::MaskTile));   // of four
    EXPECT_EQ(ramp->at(10, 10), 255);
    EXPECT_EQ(ramp->at(1000, 10), 0);
}

TEST_F(MaskTiles, LibvipsReadsAMaskFromItsTilesAcrossTheirEdges)
{
    const int w = 600, h = 300;
    const std::vector<unsigned char> pixels = pattern(w, h);
    const auto mask = vesk::MaskBuffer::fromPixels(w, h, pixels.data());
    const vesk::Picture whole = vesk::maskPreview(mask, QSize());
    ASSERT_EQ(whole.width(), w);
    ASSERT_EQ(whole.height(), h);
    for (int y = 0; y < h; ++y)
        ASSERT_TRUE(std::equal(whole.constRow(y), whole.constRow(y) + w, pixels.begin() + size_t(y) * w)) << "row " << y;
    // A region over a tile corner, laid over a picture at full size, reads the same pixels.
    vesk::Picture black(40, 40, vesk::Picture::Format::Rgb8);
    std::fill(black.bits(), black.bits() + black.sizeInBytes(), 0);
    const vesk::Picture overlaid = vesk::maskOverlay(black, mask, QRect(kSide - 20, kSide - 20, 40, 40), {255, 0, 0}, 1.0);
    for (const QPoint p : {QPoint(0, 0), QPoint(19, 19), QPoint(20, 20), QPoint(39, 0), QPoint(0, 39)})
        EXPECT_EQ(overlaid.constRow(p.y())[3 * p.x()], pixels[size_t(kSide - 20 + p.y()) * w + size_t(kSide - 20 + p.x())]);
}

} // namespace
