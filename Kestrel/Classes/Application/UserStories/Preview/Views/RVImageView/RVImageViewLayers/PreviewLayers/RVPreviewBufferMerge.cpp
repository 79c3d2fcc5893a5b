/*
 * Copies a rendered rectangle of float pixels into a larger picture, clipped to what both buffers
 * hold. The rectangle is y up while buffer rows run from the top down, so it is flipped first,
 * then columns and rows are clipped, then whole row spans are copied. Unusable input or an empty
 * overlap copies nothing.
 */
#include "RVPreviewBufferMerge.h"

#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

namespace {
// Truncates toward zero like the render code's integer casts, without overflow on wild input.
int64_t truncated(double v)
{
    constexpr double kLimit = 1e15;
    return static_cast<int64_t>(std::clamp(v, -kLimit, kLimit));
}
} // namespace

RVPreviewMergeResult RVMergePreviewUpdate(RVFloatPixels target, RVConstFloatPixels update, int channels,
                                          const QRectF& rect, bool parallel)
{
    RVPreviewMergeResult result;
    if (!target.data || !update.data || channels <= 0 || target.width <= 0 || target.height <= 0
        || update.width <= 0 || update.height <= 0)
        return result;
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width())
        || !std::isfinite(rect.height()))
        return result;

    const int64_t W = target.width;
    const int64_t H = target.height;
    const int64_t x0 = truncated(rect.x());
    const int64_t x1 = truncated(rect.x() + rect.width());
    // With H = 100, y = 10 and height 20, top is 70 and the rows end before 90, giving 20. Both
    // edges are truncated separately, so y = 10 with height 20.5 covers 21 rows, from 69.
    const int64_t top = truncated(H - (rect.y() + rect.height()));
    const int64_t rows = std::max<int64_t>(0, truncated(H - rect.y()) - top);
    result.rows = rows;

    // Columns: inside the target and inside the update (whose column 0 is x0).
    const int64_t cx = std::max<int64_t>(x0, 0);
    // A rectangle starting at x0 = -3 is written from column 0 and read from update column 3.
    const int64_t srcColumn = cx - x0;
    const int64_t span = std::min({x1, W, x0 + update.width}) - cx;
    if (span <= 0 || rows == 0)
        return result;

    // Rows: iteration i reads update row i and writes target row top + i; both must exist.
    const int64_t first = std::max<int64_t>(0, -top);
    const int64_t last = std::min({rows, H - top, update.height});
    if (last <= first)
        return result;

    const size_t rowFloats = static_cast<size_t>(span) * channels;
    auto copyRow = [&](int64_t i) {
        const float* src = update.data + ((i * update.width) + srcColumn) * channels;
        float* dst = target.data + (((top + i) * W) + cx) * channels;
        std::memcpy(dst, src, rowFloats * sizeof(float));
    };
    const int64_t count = last - first;
    // Each index writes its own target row, so the threads need no lock, and blockingMap returns
    // after the last row, while the captured locals still exist.
    if (parallel && count > 16) {
        std::vector<int64_t> indices(static_cast<size_t>(count));
        std::iota(indices.begin(), indices.end(), first);
        QtConcurrent::blockingMap(indices, copyRow);
    } else {
        for (int64_t i = first; i < last; ++i)
            copyRow(i);
    }
    result.copiedRows = count;
    return result;
}
