/*
 * Turns exposure values into the texts the merge views show and works out a grid shape that needs
 * no scrolling. The labels share two helpers: one supplies the plus sign, the other the rounded
 * digits with their own minus. Nothing here keeps state, and an absent result means there is no
 * range to show or no grid that fits.
 */
#include "Application/UserStories/HDRMerge/RVHDRFormatting.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace RVHDRFormatting {

QString signFor(double ev)
{
    return ev > 0 ? QStringLiteral("+") : QString();
}

namespace {
QString tenths(double ev)
{
    // A value that rounds to zero shows no minus sign.
    const double rounded = std::round(ev * 10.0) / 10.0;
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}
} // namespace

QString cellLabel(double ev)
{
    return QStringLiteral("EV %1%2").arg(signFor(ev), tenths(ev));
}

QString referenceTitle(const QString& baseName, double ev)
{
    return QStringLiteral("%1 (EV %2%3)").arg(baseName, signFor(ev), tenths(ev));
}

std::optional<QString> exposureRange(const QList<double>& evs)
{
    if (evs.isEmpty())
        return std::nullopt;
    const float min = float(*std::min_element(evs.begin(), evs.end()));
    const float max = float(*std::max_element(evs.begin(), evs.end()));
    const float avg = float(std::accumulate(evs.begin(), evs.end(), 0.0) / double(evs.size()));
    const auto signedValue = [](float v) { return QString::asprintf("%+.1f", double(v)); };
    // Handled before the tenths are compared: an infinite value has no integer form, and the
    // average would be infinite or NaN.
    if (std::isinf(min) || std::isinf(max))
        return QStringLiteral("EV  %1....%2").arg(signedValue(min), signedValue(max));
    // Cuts toward zero to whole tenths: 1.31 and 1.38 both give 13, as does their average 1.345,
    // so that pair yields no range.
    const auto truncated = [](float v) { return std::int64_t(v * 10.0f); };
    if (evs.size() < 2 || (truncated(min) == truncated(max) && truncated(max) == truncated(avg)))
        return std::nullopt;
    return QStringLiteral("EV  %1....%2....%3").arg(signedValue(min), QString::asprintf("%.1f", double(avg)), signedValue(max));
}

// Tries one column, then two and so on, and takes the first count whose height fits. Three 100 by
// 100 images in 400 by 200 with gaps of 10 need heights of 1229 and 426 for one and two columns;
// three columns give scale 1.2, cells of 120 by 143 and insets of 0 and 28.5.
std::optional<GridFit> fitGrid(std::int64_t count, QSizeF imageSize, QSizeF visible, double margin, double spacing)
{
    if (count <= 0)
        return std::nullopt;
    if (imageSize.isEmpty())
        imageSize = QSizeF(100, 100);
    const double width = visible.width();
    const double height = visible.height();
    for (std::int64_t columns = 1; columns <= count; ++columns) {
        // Rounds up: 5 images in 2 columns take (5 + 1) / 2 = 3 rows.
        const std::int64_t rows = (count + columns - 1) / columns;
        const double horizontalGaps = double(columns - 1) * margin;
        const double verticalGaps = double(rows - 1) * spacing;
        double scale = (width - horizontalGaps - 20) / (imageSize.width() * double(columns));
        // The width alone sets the scale of several rows. A single row is capped by the height
        // too, or one image in a wide, low area would be scaled past it and rejected.
        if (rows == 1)
            scale = std::min(scale, (height - verticalGaps - kLabelHeight * double(rows) - 20) / (imageSize.height() * double(rows)));
        const float gridHeight = std::floor(float((imageSize.height() * scale + kLabelHeight) * double(rows) + verticalGaps));
        if (height >= double(gridHeight)) {
            GridFit fit;
            fit.rows = rows;
            fit.columns = columns;
            fit.cellWidth = imageSize.width() * scale;
            fit.cellHeight = imageSize.height() * scale + kLabelHeight;
            fit.insets = QSizeF((width - double(columns) * fit.cellWidth - horizontalGaps) * 0.5 - margin,
                                (height - double(rows) * fit.cellHeight - verticalGaps) * 0.5);
            return fit;
        }
    }
    return std::nullopt;
}

} // namespace RVHDRFormatting
