#pragma once
// Merges a partial render into the shown float pixel buffer, row by row. The copied rectangle is
// clamped to both the update image and the target, so a rectangle partly or wholly outside either,
// wider than the update, or with negative rows reads and writes nothing out of bounds.
#include <QRectF>

#include <cstdint>

struct RVFloatPixels {
    float* data = nullptr;
    int64_t width = 0;
    int64_t height = 0;
};

struct RVConstFloatPixels {
    const float* data = nullptr;
    int64_t width = 0;
    int64_t height = 0;
};

struct RVPreviewMergeResult {
    int64_t rows = 0;          // rows the rectangle spans (also those that fell outside)
    int64_t copiedRows = 0;    // rows actually written
};

// rect: in target pixels with the origin at the bottom left. Rows of the update run top first, the
// update's row 0 landing on the rectangle's top row. Rows are copied in parallel when `parallel`.
RVPreviewMergeResult RVMergePreviewUpdate(RVFloatPixels target, RVConstFloatPixels update, int channels,
                                          const QRectF& rect, bool parallel = true);
