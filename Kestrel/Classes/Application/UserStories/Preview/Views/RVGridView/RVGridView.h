#pragma once
// The alignment grid laid over the visible picture while a lens or transform slider is held:
// 1-point lines every 40 points, one through the centre, light with a dark shadow so that they
// show on any picture. It takes no pointer input.
#include <QWidget>

#include <vector>

class RVGridView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kStep = 40;

    explicit RVGridView(QWidget* parent = nullptr);

    // Whether the grid was shown when a zoom began (the preview shows it again when the zoom ends).
    bool isVisibleBeforeZoom() const { return m_visibleBeforeZoom; }
    void setIsVisibleBeforeZoom(bool visible) { m_visibleBeforeZoom = visible; }

    // The lines' places along an extent: from the middle stepping down to at or below 0, then
    // every `step` up to, not including, `extent`.
    static std::vector<double> linePositions(double extent, double step = kStep);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_visibleBeforeZoom = false;
};
