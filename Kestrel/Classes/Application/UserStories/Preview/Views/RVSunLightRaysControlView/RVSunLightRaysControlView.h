#pragma once
// The sun of the sun-rays filter over the canvas: a disc the user drags. Its position is relative
// to the picture's bounds (0..1 inside, origin top left) and may go half a picture beyond them, so
// the sun can stand outside the frame. While dragged it reports low-resolution steps, and a last
// full one when released.
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>

class RVSunLightRaysControlView : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(bool lowRes, QPointF relativeOrigin)>;

    explicit RVSunLightRaysControlView(QWidget* parent = nullptr);

    void setCallback(Callback callback) { m_callback = std::move(callback); }
    QPointF relativeOrigin() const { return m_origin; }
    void setRelativeOrigin(QPointF origin);
    // The picture in this view's coordinates.
    QRectF imageBounds() const { return m_imageBounds; }
    void setImageBounds(const QRectF& bounds);
    // The sun's centre in this view's coordinates.
    QPointF sunCenter() const;

    static constexpr double kSunRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF originForPoint(QPointF point) const;

    Callback m_callback;
    QPointF m_origin{0.5, 0.2};
    QRectF m_imageBounds;
    QPointF m_grab;   // the press point's offset from the sun's centre
    bool m_dragging = false;
};
