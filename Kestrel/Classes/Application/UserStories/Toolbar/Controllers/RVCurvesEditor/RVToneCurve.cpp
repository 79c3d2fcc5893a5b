/*
 * Holds a tone curve as control points plus a power and carries it between its forms. A
 * parameter's optional data is a flat list of numbers, the archive is a keyed map, and drawing
 * uses a sampled table. Encoding, the neutral test and the sampling are left to vesk::tonecurve,
 * with points converted on the way. Reading an archive checks each value and falls back to
 * defaults, while curveWithPoints stores what it is given.
 */
#include "Controllers/RVCurvesEditor/RVToneCurve.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVToneCurveOptionalData.h"
#include "vesk/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
std::vector<vesk::tonecurve::Point> toEngine(const QList<QPointF>& points)
{
    std::vector<vesk::tonecurve::Point> out;
    out.reserve(size_t(points.size()));
    for (const QPointF& p : points)
        out.push_back({p.x(), p.y()});
    return out;
}
} // namespace

RVToneCurveTable::RVToneCurveTable(std::vector<double> elements) : m_elements(std::move(elements)) {}

// Neither sorts, clamps nor counts the points; callers supply them in a usable state.
RVToneCurvePtr RVToneCurve::curveWithPoints(const QList<QPointF>& points, double power)
{
    auto curve = std::make_shared<RVToneCurve>();
    curve->m_points = points;
    curve->m_power = power;
    return curve;
}

RVToneCurvePtr RVToneCurve::curveWithParameter(const RVEffectParameterProtocol* parameter)
{
    std::vector<double> numbers;
    // A null parameter, another data type or data that is no list leaves the numbers empty, and
    // fromStored decides which curve that gives.
    if (parameter && parameter->optionalDataType() == kRVOptionalDataTypeToneCurve
        && parameter->optionalData().canConvert<QVariantList>())
        for (const QVariant& x : parameter->optionalData().toList())
            numbers.push_back(x.toDouble());
    const vesk::tonecurve::Curve read = vesk::tonecurve::fromStored(numbers);
    QList<QPointF> points;
    for (const auto& p : read.points)
        points << QPointF(p.x, p.y);
    return curveWithPoints(points, read.power);
}

QVariant RVToneCurve::optionalData() const
{
    vesk::tonecurve::Curve curve{m_power, toEngine(m_points)};
    // A neutral curve is written as an invalid variant, not as a list. The edited flag plays no
    // part and is not stored here.
    if (vesk::tonecurve::isNeutral(curve))
        return {};
    QVariantList numbers;
    for (double x : vesk::tonecurve::toStored(curve))
        numbers << x;
    return numbers;
}

namespace {
const QString kControlPointsKey = QStringLiteral("controlPoints");
const QString kPowerKey = QStringLiteral("power");
const QString kIsEditedKey = QStringLiteral("isEdited");

// A finite number stored as a number (not a string that happens to read as one).
std::optional<double> numberOf(const QVariant& v)
{
    // Booleans fall to the default and are refused like strings; infinities and NaN are refused as
    // well.
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<QPointF> pointOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QPointF || v.typeId() == QMetaType::QPoint) {
        const QPointF p = v.toPointF();
        return std::isfinite(p.x()) && std::isfinite(p.y()) ? std::optional<QPointF>(p) : std::nullopt;
    }
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    const QVariantList pair = v.toList();
    if (pair.size() != 2)
        return std::nullopt;
    const auto x = numberOf(pair[0]), y = numberOf(pair[1]);
    // One bad coordinate discards the whole pair.
    return x && y ? std::optional<QPointF>(QPointF(*x, *y)) : std::nullopt;
}
} // namespace

QVariantMap RVToneCurve::archive() const
{
    QVariantList points;
    // The explicit QVariant keeps each pair nested; streaming a bare list into a list would append
    // its two numbers separately.
    for (const QPointF& p : m_points)
        points << QVariant(QVariantList{p.x(), p.y()});
    return {{kControlPointsKey, points}, {kPowerKey, m_power}, {kIsEditedKey, m_edited}};
}

// Yields a curve for any input: something other than a map acts as an empty one, giving the
// straight line with power 0.5.
RVToneCurvePtr RVToneCurve::curveWithArchive(const QVariant& archive)
{
    const QVariantMap map = archive.typeId() == QMetaType::QVariantMap ? archive.toMap() : QVariantMap();
    QList<QPointF> points;
    const QVariant stored = map.value(kControlPointsKey);
    if (stored.typeId() == QMetaType::QVariantList) {
        const QVariantList list = stored.toList();
        for (const QVariant& item : list) {
            // The limit counts accepted points, so unreadable entries don't use it up.
            if (points.size() >= qsizetype(vesk::tonecurve::kMaxPoints))
                break;
            if (const auto p = pointOf(item))
                points << *p;
        }
    }
    // One readable point is not enough and is replaced too, not completed.
    if (points.size() < 2)
        points = {QPointF(0, 0), QPointF(1, 1)};
    const auto power = numberOf(map.value(kPowerKey));
    auto curve = curveWithPoints(points, power ? std::clamp(*power, 0.0, 1.0) : 0.5);
    const QVariant edited = map.value(kIsEditedKey);
    // Only a real boolean counts; the text "true" reads as not edited.
    curve->m_edited = edited.typeId() == QMetaType::Bool && edited.toBool();
    return curve;
}

bool RVToneCurve::isIdentical() const
{
    // The power is not consulted, so an unedited straight line with any power qualifies and
    // RVCurveView skips it among the additional curves.
    return !m_edited && m_points.size() == 2 && m_points[0] == QPointF(0, 0) && m_points[1] == QPointF(1, 1);
}

std::unique_ptr<RVToneCurveTable> RVToneCurve::tableWithNumberOfElements(int n) const
{
    // The table's length is whatever sample returns, which is why drawToneCurve compares it with
    // the requested count.
    return std::make_unique<RVToneCurveTable>(vesk::tonecurve::sample(toEngine(m_points), m_power, n));
}

RVToneCurvePtr RVToneCurve::copy() const
{
    auto curve = curveWithPoints(m_points, m_power);
    // curveWithPoints does not take the edited flag, so it is carried over separately.
    curve->m_edited = m_edited;
    return curve;
}

bool RVToneCurve::operator==(const RVToneCurve& other) const
{
    // The edited flag is left out, so two equal curves can differ in isIdentical().
    return m_power == other.m_power && m_points == other.m_points;
}

size_t RVToneCurve::hash() const
{
    // Scales and truncates, so 0.25 becomes 25000. Negative, NaN and huge values become 0, which
    // keeps the integer conversion defined.
    const auto part = [](double v) { return v > 0 && v < 1e12 ? size_t(uint64_t(v * 100000)) : size_t(0); };
    size_t h = 0;
    // XOR ignores the order of points, and a point with equal x and y cancels to 0. The straight
    // line with power 0.5 therefore hashes to 50000; such collisions are left for operator== to
    // settle.
    for (const QPointF& p : m_points)
        h ^= part(p.x()) ^ part(p.y());
    return h ^ part(m_power);
}
