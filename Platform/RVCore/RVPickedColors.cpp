/*
 * Converts picks between their stored form and a list, and samples the picture under them for the
 * engine. Stored data is checked pair by pair, and a bad pair is skipped without disturbing the
 * others. Sampling turns canvas points, measured from the bottom left, into pixels counted from
 * the top left.
 */
#include "RVCore/RVPickedColors.h"

#include <QRectF>

#include <cmath>

namespace RVPickedColors {

namespace {
bool numberIn(const QVariantMap& map, const QString& key, double& out)
{
    const QVariant v = map.value(key);
    bool ok = false;
    // Text is refused even where QVariant could convert it; infinities and NaN are refused below.
    if (!v.isValid() || v.typeId() == QMetaType::QString)
        return false;
    out = v.toDouble(&ok);
    return ok && std::isfinite(out);
}
} // namespace

QList<Pick> picksFromData(const QVariant& data)
{
    QList<Pick> picks;
    if (data.typeId() != QMetaType::QVariantList)
        return picks;
    const QVariantList list = data.toList();
    // The step is always two, so a malformed pair cannot shift the pairing; an odd last element is
    // ignored. Only accepted picks count towards the limit.
    for (qsizetype i = 0; i + 1 < list.size() && picks.size() < kMaxPicks; i += 2) {
        if (list[i].typeId() != QMetaType::QString || list[i + 1].typeId() != QMetaType::QVariantMap)
            continue;
        const QString marker = list[i].toString();
        if (marker != kIncluded && marker != kExcluded)
            continue;
        Pick pick;
        pick.included = marker == kIncluded;
        double x = 0, y = 0;
        if (!numberIn(list[i + 1].toMap(), QStringLiteral("X"), x) || !numberIn(list[i + 1].toMap(), QStringLiteral("Y"), y))
            continue;
        pick.point = QPointF(x, y);
        picks << pick;
    }
    return picks;
}

QVariantList dataFromPicks(const QList<Pick>& picks)
{
    QVariantList list;
    for (const Pick& p : picks)
        list << (p.included ? kIncluded : kExcluded)
             << QVariantMap{{QStringLiteral("X"), p.point.x()}, {QStringLiteral("Y"), p.point.y()}};
    return list;
}

QList<double> engineList(const QList<Pick>& picks, const QImage& picture, const QSizeF& canvasSize)
{
    QList<double> out;
    if (picture.isNull() || canvasSize.width() <= 0 || canvasSize.height() <= 0)
        return out;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (const Pick& p : picks) {
        if (!QRectF(QPointF(0, 0), canvasSize).contains(p.point))
            continue;
        const int cx = std::clamp(int(p.point.x() / canvasSize.width() * rgb.width()), 0, rgb.width() - 1);
        // The vertical axis is flipped: on a 100 × 50 canvas with a 200 × 100 picture, the point
        // (50, 10) gives column 100, row 80. A point on the bottom edge gives row 100, clamped to
        // 99.
        const int cy = std::clamp(int((1 - p.point.y() / canvasSize.height()) * rgb.height()), 0, rgb.height() - 1);
        // A 3 × 3 average: one noisy pixel does not decide the colour.
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = std::max(0, cy - 1); y <= std::min(rgb.height() - 1, cy + 1); ++y)
            for (int x = std::max(0, cx - 1); x <= std::min(rgb.width() - 1, cx + 1); ++x) {
                const QRgb c = rgb.pixel(x, y);
                sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
                ++n;
            }
        // Dividing by the pixels actually summed keeps borders correct: a corner normally averages
        // 4, not 9.
        out << (p.included ? 1.0 : 0.0) << sum[0] / n / 255 << sum[1] / n / 255 << sum[2] / n / 255;
    }
    return out;
}

} // namespace RVPickedColors
