/*
 * Applies a change to a crop rectangle, settling the size before the origin.
 */
#include "RVCropRules.h"

#include <algorithm>

namespace RVCropRules {

QRectF nudgedCrop(const QRectF& crop, const QRectF& change, const QSizeF& canvas)
{
    // Bounding by the canvas keeps each lower limit at or below its upper one, as std::clamp
    // requires.
    const QSizeF least = minCropSize().boundedTo(canvas);
    const double w = std::clamp(crop.width() + change.width(), least.width(), canvas.width());
    const double h = std::clamp(crop.height() + change.height(), least.height(), canvas.height());
    const double x = std::clamp(crop.x() + change.x(), 0.0, canvas.width() - w);
    const double y = std::clamp(crop.y() + change.y(), 0.0, canvas.height() - h);
    return QRectF(x, y, w, h);
}

} // namespace RVCropRules
