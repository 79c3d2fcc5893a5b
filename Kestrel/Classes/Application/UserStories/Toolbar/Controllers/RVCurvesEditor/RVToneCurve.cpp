#include "Controllers/RVCurvesEditor/RVToneCurve.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVCore/Protocols/RVToneCurveOptionalData.h"
#include "vesk/ToneCurve.h"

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
    if (vesk::tonecurve::isNeutral(curve))
        return {};
    QVariantList numbers;
    for (double x : vesk::tonecurve::toStored(curve))
        numbers << x;
    return numbers;
}

bool RVToneCurve::isIdentical() const
{
    return !m_edited && m_points.size() == 2 && m_points[0] == QPointF(0, 0) && m_points[1] == QPointF(1, 1);
}

std::unique_ptr<RVToneCurveTable> RVToneCurve::tableWithNumberOfElements(int n) const
{
    return std::make_unique<RVToneCurveTable>(vesk::tonecurve::sample(toEngine(m_points), m_power, n));
}

RVToneCurvePtr RVToneCurve::copy() const
{
    auto curve = curveWithPoints(m_points, m_power);
    curve->m_edited = m_edited;
    return curve;
}

bool RVToneCurve::operator==(const RVToneCurve& other) const
{
    return m_power == other.m_power && m_points == other.m_points;
}

size_t RVToneCurve::hash() const
{
    const auto part = [](double v) { return v > 0 && v < 1e12 ? size_t(uint64_t(v * 100000)) : size_t(0); };
    size_t h = 0;
    for (const QPointF& p : m_points)
        h ^= part(p.x()) ^ part(p.y());
    return h ^ part(m_power);
}
