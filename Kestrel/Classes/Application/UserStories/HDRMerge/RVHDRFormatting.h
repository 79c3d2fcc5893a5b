#pragma once
// The texts and numbers the HDR merge views derive from exposures and bracket counts.
#include <QList>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

namespace RVHDRFormatting {

// "+" before a value above 0, nothing otherwise (the value carries its own minus).
QString signFor(double ev);
// A grid cell's label: "EV +2.0", "EV 0.0", "EV -1.3".
QString cellLabel(double ev);
// A reference-menu item: "name (EV -1.3)".
QString referenceTitle(const QString& baseName, double ev);
// The bracket merges are scaled to and ghosts are judged against: the middle one.
inline std::int64_t middleBracket(std::int64_t count) { return count > 0 ? (count - 1) / 2 : 0; }

// The exposure range of the information bar: none when the values count as equal (fewer than two,
// or the same to a tenth), else "EV  -2.0....0.0....+2.0" (an infinite end: "EV  min....max").
std::optional<QString> exposureRange(const QList<double>& evs);

// The grid's shape that shows every image without scrolling.
struct GridFit {
    std::int64_t rows = 0;
    std::int64_t columns = 0;
    double cellWidth = 0;
    double cellHeight = 0;
    QSizeF insets;   // width: left and right; height: top and bottom
};
inline constexpr double kLabelHeight = 23;
// `imageSize` of the first image (empty: 100 by 100), the visible size less the content insets,
// the layout's item margin and vertical spacing. None when no column count fits.
std::optional<GridFit> fitGrid(std::int64_t count, QSizeF imageSize, QSizeF visible, double margin, double spacing);

} // namespace RVHDRFormatting
