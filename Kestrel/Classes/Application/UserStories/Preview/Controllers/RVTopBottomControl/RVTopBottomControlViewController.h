#pragma once
// The canvas control of the top/bottom tuning modes (bi-colour toning, graduated filters): an
// adjustable gradient laid over the visible picture and bound both ways to the tuned filter's
// rotation, shifts and blend. The picture's turns and flips and the crop are taken into account,
// so the lines sit where the filter draws.
#include "Application/UserStories/Option/Controllers/RVTopBottomTuningModeViewController.h"
#include "Controllers/RVPreviewViewController/RVPreviewCanvasMath.h"
#include "Views/RVGradientControlView/RVAdjustableGradientControlView.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// The filter's values as the control's geometry (origin with y up, tilt in radians, relative
// half height), and back.
struct RVTopBottomValues {
    double rotation = 0, horizontalShift = 0, verticalShift = 0, blend = 0;
};
struct RVTopBottomGeometry {
    QPointF origin;
    double tilt = 0, relativeHeight = 0;
};
RVTopBottomGeometry RVTopBottomGeometryForValues(std::int64_t orientation, const RVTopBottomValues& values);
RVTopBottomValues RVTopBottomValuesForGeometry(std::int64_t orientation, const RVTopBottomGeometry& geometry);
// The geometry over a rectangle of size `from`, carried by `map` (a turn, scale and shift of its
// pixels, y up) onto a rectangle of size `to`: the same line, turned with the map, its half height
// kept in pixels.
RVTopBottomGeometry RVTopBottomGeometryThrough(const RVTopBottomGeometry& geometry, const QTransform& map, QSizeF from,
                                               QSizeF to);

class RVTopBottomControlViewController {
public:
    using OrientationSource = std::function<std::int64_t()>;
    // Nothing (or no source): the control covers the whole picture.
    using PlacementSource = std::function<std::optional<RVCanvasControlPlacement>()>;

    explicit RVTopBottomControlViewController(OrientationSource orientation, PlacementSource placement = {});
    ~RVTopBottomControlViewController();

    // Binds a new view model when the active filter model is another one.
    void setActiveFilterModel(const std::shared_ptr<RVActiveFilterModel>& model);
    RVTopBottomViewModel* viewModel() const { return m_viewModel.get(); }

    // Made on first use as a child of `parent`; kept between entries of the modes.
    RVAdjustableGradientControlView* controlView(QWidget* parent);
    RVAdjustableGradientControlView* controlView() const { return m_control; }
    void reloadUI();

private:
    void controlDidChange(bool lowRes, double tilt, double relativeHeight, QPointF origin);
    std::optional<RVCanvasControlPlacement> placement() const;

    OrientationSource m_orientation;
    PlacementSource m_placement;
    std::unique_ptr<RVTopBottomViewModel> m_viewModel;
    QPointer<RVAdjustableGradientControlView> m_control;
    bool m_inDrag = false;
};
