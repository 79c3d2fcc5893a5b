/*
 * Converts between a filter's rotation, shifts and blend and the lines of an on-screen gradient
 * control, in both directions. Model changes go from values to picture geometry by orientation,
 * then through the inverse placement map to the control; drags take the same two steps backwards.
 * The two orientation tables must stay exact inverses, or a drag would make the lines jump on the
 * next reload. The controller owns the view model and also deletes the control, unless its parent
 * widget has done so already.
 */
#include "RVTopBottomControlViewController.h"

#include "RVCore/Protocols/RVEffectParameterProtocol.h"
#include "RVFoundation/RVLog.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
// The parameters put into continuous change during a drag; they have to cover the four values that
// controlDidChange writes.
const QStringList kParameters{QStringLiteral("Rotation"), QStringLiteral("HorizontalShift"),
                              QStringLiteral("VerticalShift"), QStringLiteral("Blend")};
} // namespace

RVTopBottomGeometry RVTopBottomGeometryForValues(std::int64_t orientation, const RVTopBottomValues& values)
{
    // The vertical shift counts down from the top while the origin has y up, hence the 1 minus.
    const double a = values.horizontalShift / 100, f = 1 - values.verticalShift / 100;
    // The filter's rotation turns its fade clockwise on screen, as the control turns by its tilt.
    const double e = values.rotation * (kPi / 180);
    RVTopBottomGeometry g;
    switch (orientation) {
    case 1: g.origin = {a, f}; g.tilt = e; break;
    case 2: g.origin = {1 - a, f}; g.tilt = -e; break;
    case 3: g.origin = {1 - a, 1 - f}; g.tilt = e - kPi; break;
    case 4: g.origin = {a, 1 - f}; g.tilt = kPi - e; break;
    case 5: g.origin = {1 - f, 1 - a}; g.tilt = 3 * kPi / 2 - e; break;
    // Rotation 30, shifts 25 and 40 and blend 50 give a 0.25 and f 0.6, so the origin is 0.6,
    // 0.75, the tilt 30 - 270 = -240 degrees and the relative height 0.25.
    case 6: g.origin = {f, 1 - a}; g.tilt = e - 3 * kPi / 2; break;
    case 7: g.origin = {f, a}; g.tilt = kPi / 2 - e; break;
    case 8: g.origin = {1 - f, a}; g.tilt = e - kPi / 2; break;
    default: return {};
    }
    g.relativeHeight = values.blend / 200;
    return g;
}

RVTopBottomValues RVTopBottomValuesForGeometry(std::int64_t orientation, const RVTopBottomGeometry& geometry)
{
    const double x = geometry.origin.x(), y = geometry.origin.y(), t = geometry.tilt;
    double ux = 0, uy = 0, a = 0;
    switch (orientation) {
    case 1: ux = x; uy = y; a = t; break;
    case 2: ux = 1 - x; uy = y; a = -t; break;
    case 3: ux = 1 - x; uy = 1 - y; a = t + kPi; break;
    case 4: ux = x; uy = 1 - y; a = kPi - t; break;
    case 5: ux = 1 - y; uy = 1 - x; a = 3 * kPi / 2 - t; break;
    // Undoes the same case above: origin 0.6, 0.75 gives ux 0.25 and uy 0.6, and a tilt of -240
    // degrees gives 30 again.
    case 6: ux = 1 - y; uy = x; a = t + 3 * kPi / 2; break;
    case 7: ux = y; uy = x; a = kPi / 2 - t; break;
    case 8: ux = y; uy = 1 - x; a = t + kPi / 2; break;
    default: return {};
    }
    RVTopBottomValues v;
    v.rotation = a * 180 / kPi;
    // Brings the angle back into -180 to 180 by one turn at most, which is enough for angles up to
    // 540 either way: 240 becomes -120.
    if (v.rotation > 180)
        v.rotation -= 360;
    else if (v.rotation < -180)
        v.rotation += 360;
    v.horizontalShift = ux * 100;
    v.verticalShift = (1 - uy) * 100;
    v.blend = geometry.relativeHeight * 200;
    return v;
}

RVTopBottomGeometry RVTopBottomGeometryThrough(const RVTopBottomGeometry& g, const QTransform& map, QSizeF from, QSizeF to)
{
    // Empty sizes would divide by zero, and a mirroring or flattening map has no plain turn and
    // scale to read off, so the geometry comes back unchanged.
    if (from.isEmpty() || to.isEmpty() || !map.isAffine() || map.determinant() <= 0)
        return g;
    const QPointF o = map.map(QPointF(g.origin.x() * from.width(), g.origin.y() * from.height()));
    RVTopBottomGeometry out;
    out.origin = QPointF(o.x() / to.width(), o.y() / to.height());
    // The control turns its lines clockwise by the tilt: a map turning anticlockwise takes it back.
    out.tilt = g.tilt - std::atan2(map.m12(), map.m11());
    // The square root of the determinant is the map's scale: 0.25 of a 400 pixel control is 100
    // pixels, a scale of 5 makes it 500, and over a 4000 pixel image that is 0.125.
    out.relativeHeight = g.relativeHeight * from.height() * std::sqrt(map.determinant()) / to.height();
    return out;
}

RVTopBottomControlViewController::RVTopBottomControlViewController(OrientationSource orientation, PlacementSource placement)
    : m_orientation(std::move(orientation))
    , m_placement(std::move(placement))
{
}

// Gives a placement only when both directions can be computed: the control has an area, the image
// size is not empty and the map can be inverted. Otherwise callers use the geometry as if the
// control covered the whole picture.
std::optional<RVCanvasControlPlacement> RVTopBottomControlViewController::placement() const
{
    if (!m_placement || !m_control || m_control->width() <= 0 || m_control->height() <= 0)
        return std::nullopt;
    std::optional<RVCanvasControlPlacement> p = m_placement();
    if (p && (p->imageSize.isEmpty() || !p->controlToImage.isInvertible()))
        return std::nullopt;
    return p;
}

RVTopBottomControlViewController::~RVTopBottomControlViewController() { delete m_control.data(); }

void RVTopBottomControlViewController::setActiveFilterModel(const std::shared_ptr<RVActiveFilterModel>& model)
{
    // The same model keeps its view model, so setting it again does not disturb a drag.
    if (m_viewModel && m_viewModel->activeFilterModel() == model)
        return;
    m_viewModel = std::make_unique<RVTopBottomViewModel>();
    m_viewModel->didChange = [this] { reloadUI(); };
    m_viewModel->setActiveFilterModel(model);
    reloadUI();
}

RVAdjustableGradientControlView* RVTopBottomControlViewController::controlView(QWidget* parent)
{
    if (!m_control) {
        m_control = new RVAdjustableGradientControlView(parent);
        m_control->setObjectName(QStringLiteral("RVTopBottomControlView"));
        m_control->setCallback([this](bool, bool lowRes, double tilt, double height, QPointF origin) {
            controlDidChange(lowRes, tilt, height, origin);
        });
        // Reloads made before the control existed returned early, so the values are brought in
        // now.
        reloadUI();
    } else if (m_control->parentWidget() != parent) {
        // Qt hides a widget when its parent changes, so a moved control has to be shown again.
        m_control->setParent(parent);
    }
    // The existing gradient is moved, never drawn anew.
    m_control->turnToDragState();
    return m_control;
}

void RVTopBottomControlViewController::reloadUI()
{
    if (!m_control || !m_viewModel)
        return;
    RVTopBottomGeometry g = RVTopBottomGeometryForValues(
        m_orientation ? m_orientation() : 1,
        {m_viewModel->rotation(), m_viewModel->horizontalShift(), m_viewModel->verticalShift(), m_viewModel->blend()});
    if (const auto p = placement())
        g = RVTopBottomGeometryThrough(g, p->controlToImage.inverted(), p->imageSize, QSizeF(m_control->size()));
    m_control->setTilt(g.tilt);
    m_control->setRelativeOrigin(g.origin);
    m_control->setRelativeHeight(g.relativeHeight);
    // The origin has y up and widget coordinates have y down, hence the 1 minus.
    const QPoint centre = m_control->mapToGlobal(
        QPointF(g.origin.x() * m_control->width(), (1 - g.origin.y()) * m_control->height()).toPoint());
    // The line's turn on screen, anticlockwise: the control turns it clockwise by its tilt.
    const double onScreen = std::remainder(-g.tilt * 180 / kPi, 360.0);
    RV_LOG_DEBUG(QStringLiteral("top/bottom gradient centre at %1,%2, line at %3°")
                     .arg(centre.x())
                     .arg(centre.y())
                     .arg(onScreen, 0, 'f', 1));
}

void RVTopBottomControlViewController::controlDidChange(bool lowRes, double tilt, double relativeHeight, QPointF origin)
{
    if (!m_viewModel)
        return;
    // The four values of a drag, live passes and release, land as one step.
    auto continuous = [this](bool on) {
        for (const QString& identifier : kParameters)
            if (const RVEffectParameterPtr p = m_viewModel->parameter(identifier))
                if (p->isInContinuousChange() != on)
                    p->setInContinuousChange(on);
    };
    // The first pass opens the continuous change before any value is written, and the pass with
    // lowRes off closes it after the last one. A release with no live pass before it does both in
    // one call.
    if (!m_inDrag) {
        m_inDrag = true;
        continuous(true);
    }
    RVTopBottomGeometry g{origin, tilt, relativeHeight};
    if (const auto p = placement())
        g = RVTopBottomGeometryThrough(g, p->controlToImage, QSizeF(m_control->size()), p->imageSize);
    const RVTopBottomValues v = RVTopBottomValuesForGeometry(m_orientation ? m_orientation() : 1, g);
    m_viewModel->setRotation(v.rotation);
    m_viewModel->setHorizontalShift(v.horizontalShift);
    m_viewModel->setVerticalShift(v.verticalShift);
    m_viewModel->setBlend(v.blend);
    if (!lowRes) {
        m_inDrag = false;
        continuous(false);
        RV_LOG_INFO(QStringLiteral("top/bottom gradient: rotation %1, horizontal shift %2, vertical shift %3, blend %4")
                        .arg(m_viewModel->rotation(), 0, 'f', 1)
                        .arg(m_viewModel->horizontalShift(), 0, 'f', 1)
                        .arg(m_viewModel->verticalShift(), 0, 'f', 1)
                        .arg(m_viewModel->blend(), 0, 'f', 1));
    }
}
