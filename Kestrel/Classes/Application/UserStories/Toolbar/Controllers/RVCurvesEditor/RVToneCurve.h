#pragma once
// The model behind the curves filter: knots in the unit square (ascending x), the power that warps
// the input axis between the end knots, and whether the user has edited it. Sampled into a table
// only to be drawn; the engine maps the pixels from the stored form.
#include <QList>
#include <QPointF>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

class RVEffectParameterProtocol;

class RVToneCurveTable {
public:
    explicit RVToneCurveTable(std::vector<double> elements);
    // numElements() + 1 samples, at inputs 0, 1/N, ..., 1.
    const double* elements() const { return m_elements.data(); }
    int numElements() const { return m_elements.empty() ? 0 : int(m_elements.size()) - 1; }

private:
    std::vector<double> m_elements;
};

class RVToneCurve {
public:
    static std::shared_ptr<RVToneCurve> curveWithPoints(const QList<QPointF>& points, double power);
    // The curve a parameter's optional data stores; anything unreadable gives the neutral curve.
    static std::shared_ptr<RVToneCurve> curveWithParameter(const RVEffectParameterProtocol* parameter);
    // [power, x0, y0, ...], or an invalid value for exactly the neutral curve (clears the data).
    QVariant optionalData() const;
    // The keyed archive: "controlPoints" (a list of [x, y]), "power" and "isEdited".
    QVariantMap archive() const;
    // Reads an archive that may come from a file: each key is used only when it holds the right
    // type, points only with finite numbers and at most as many as the view allows; fewer than two
    // give (0, 0) and (1, 1), a power that is not finite 0.5.
    static std::shared_ptr<RVToneCurve> curveWithArchive(const QVariant& archive);

    QList<QPointF> controlPoints() const { return m_points; }
    double power() const { return m_power; }
    bool isEdited() const { return m_edited; }
    void setIsEdited(bool edited) { m_edited = edited; }
    // Unedited, through exactly (0, 0) and (1, 1); the power is not consulted.
    bool isIdentical() const;

    std::unique_ptr<RVToneCurveTable> tableWithNumberOfElements(int n) const;
    std::shared_ptr<RVToneCurve> copy() const;

    // Same power and points; the edited flag is ignored.
    bool operator==(const RVToneCurve& other) const;
    size_t hash() const;

private:
    QList<QPointF> m_points;
    double m_power = 0.5;
    bool m_edited = false;
};

using RVToneCurvePtr = std::shared_ptr<RVToneCurve>;
