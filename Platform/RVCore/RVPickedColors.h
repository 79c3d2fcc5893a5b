#pragma once
// Colours picked on the canvas for the skin softener. The parameter's optional data (type 3) lists
// pairs in picking order: a marker ("included_color" or "excluded_color") and a point {"X", "Y"} in
// the processor's canvas coordinates (origin at the bottom left). The engine reads them as four
// numbers per pick: 1 or 0 (included or not), then the sRGB colour under the point.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QVariant>

namespace RVPickedColors {

inline const QString kIncluded = QStringLiteral("included_color");
inline const QString kExcluded = QStringLiteral("excluded_color");
// More picks than this are dropped (stored data is not trusted to be small).
inline constexpr int kMaxPicks = 32;

struct Pick {
    bool included = true;
    QPointF point;
    bool operator==(const Pick&) const = default;
};

// The well-formed pairs of stored data, in order, at most kMaxPicks; anything else is dropped.
QList<Pick> picksFromData(const QVariant& data);
QVariantList dataFromPicks(const QList<Pick>& picks);

// Four numbers per pick; `picture` is the canvas (cropped) picture, top row first. Picks outside
// the canvas are left out. Empty without a picture.
QList<double> engineList(const QList<Pick>& picks, const QImage& picture, const QSizeF& canvasSize);

} // namespace RVPickedColors
