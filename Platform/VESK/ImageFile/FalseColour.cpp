/*
 * Replaces red and blue of each inner pixel with its green plus the median colour difference of
 * the surrounding 3×3 block. A first threaded pass reads the picture and fills two side buffers; a
 * second copies them back, so no median sees an already changed neighbour.
 */
#include "FalseColour.h"

#include "RowThreads.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace vesk {

namespace {

// Sorts a pair without a branch, so that a row's medians run as vector code.
inline void order(int& a, int& b)
{
    const int low = std::min(a, b);
    b = std::max(a, b);
    a = low;
}

// The median of nine, by the classic exchange network (19 compare-exchanges).
inline int median9(int p0, int p1, int p2, int p3, int p4, int p5, int p6, int p7, int p8)
{
    // The exchanges do not sort all nine values; they only guarantee that the middle one ends in
    // `p4`.
    order(p1, p2); order(p4, p5); order(p7, p8); order(p0, p1); order(p3, p4); order(p6, p7);
    order(p1, p2); order(p4, p5); order(p7, p8); order(p0, p3); order(p5, p8); order(p4, p7);
    order(p3, p6); order(p1, p4); order(p2, p5); order(p4, p7); order(p4, p2); order(p6, p4);
    order(p4, p2);
    return p4;
}

// Channel `c` minus green along one row.
void differencesOf(const std::uint16_t* row, int width, int c, int* out)
{
    for (int x = 0; x < width; ++x)
        out[x] = int(row[std::size_t(x) * 3 + std::size_t(c)]) - int(row[std::size_t(x) * 3 + 1]);
}

} // namespace

void suppressFalseColour(std::uint16_t* rgb, int width, int height)
{
    // Below three pixels on a side there is no inner pixel, and the sizes computed next would be
    // zero or negative.
    if (!rgb || width < 3 || height < 3)
        return;
    // The new red and blue of the inner pixels, written back once every median has read the
    // original picture.
    const std::size_t innerWidth = std::size_t(width - 2);
    std::vector<std::uint16_t> red(innerWidth * std::size_t(height - 2)), blue(red.size());
    const std::size_t stride = std::size_t(width) * 3;
    acrossThreads(height - 2, rowThreads(), [&](int first, int end, int) {
        // Working buffers belong to one call of the lambda, so threads share none. `lines` holds
        // three rows of single differences, not one RGB row.
        std::vector<int> lines(std::size_t(width) * 3);
        std::vector<int> median(innerWidth);
        for (int c : {0, 2}) {
            std::uint16_t* out = (c == 0 ? red : blue).data();
            for (int row = first; row < end; ++row) {
                // `row` counts inner rows: 0 reads picture rows 0 to 2 and is centred on row 1, so
                // the last, `height - 3`, ends on the final picture row.
                const std::uint16_t* above = rgb + std::size_t(row) * stride;
                int* a = lines.data();
                int* m = a + width;
                int* b = m + width;
                differencesOf(above, width, c, a);
                differencesOf(above + stride, width, c, m);
                differencesOf(above + 2 * stride, width, c, b);
                for (std::size_t x = 0; x < innerWidth; ++x)
                    median[x] = median9(a[x], a[x + 1], a[x + 2], m[x], m[x + 1], m[x + 2], b[x], b[x + 1], b[x + 2]);
                const std::uint16_t* centre = above + stride + 3;
                std::uint16_t* written = out + std::size_t(row) * innerWidth;
                // The sum can leave the 16-bit range: green 65000 plus a median of 900 is stored
                // as 65535.
                for (std::size_t x = 0; x < innerWidth; ++x)
                    written[x] = std::uint16_t(std::clamp(int(centre[x * 3 + 1]) + median[x], 0, 65535));
            }
        }
    });
    // Must follow the whole first pass, because rows at the edge of one thread's range are also
    // read by its neighbour.
    acrossThreads(height - 2, rowThreads(), [&](int first, int end, int) {
        for (int row = first; row < end; ++row) {
            std::uint16_t* line = rgb + std::size_t(row + 1) * stride + 3;
            const std::size_t at = std::size_t(row) * innerWidth;
            for (std::size_t x = 0; x < innerWidth; ++x) {
                line[x * 3] = red[at + x];
                line[x * 3 + 2] = blue[at + x];
            }
        }
    });
}

} // namespace vesk
