#pragma once
// A crop rectangle in image pixels with an aspect ratio, a rotation (radians, about its centre)
// and an anchor: the point that stays fixed while the rectangle is resized.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

// Aspect ratios are width / height; these special values are not ratios.
using PSAspectRatio = double;
inline constexpr PSAspectRatio PSAspectRatioFreeform = 0;     // any ratio
inline constexpr PSAspectRatio PSAspectRatioOriginal = -1;    // the image's own ratio
inline constexpr PSAspectRatio PSAspectRatioTransposed = -2;  // the image's ratio turned by 90°

class PSRect {
public:
    // The handle being dragged; the opposite one stays fixed. Move keeps the size.
    enum Anchor : int {
        RightTop = 0, RightBottom = 1, LeftBottom = 2, LeftTop = 3,
        Right = 4, Bottom = 5, Left = 6, Top = 7,
        Center = 10,
    };

    static std::shared_ptr<PSRect> rectWithCGRect(const QRectF& rect, PSAspectRatio aspectRatio);

    QRectF cgRect() const { return m_rect; }
    void getCGRect(QRectF* rect, double* rotation) const;
    double rotation() const { return m_rotation; }
    void setRotation(double radians) { m_rotation = radians; }
    // A special ratio resolves to the rectangle's current ratio when it is made.
    PSAspectRatio aspectRatio() const { return m_aspectRatio; }
    int anchorPoint() const { return m_anchor; }
    void setAnchorPoint(int anchor) { m_anchor = anchor; }

    void addTranslation(QPointF delta);
    // Grows (or shrinks) by `offset` around the anchor, keeping a fixed aspect ratio.
    void addOffset(QPointF offset);
    // Keeps the rectangle inside `bounds` with each side at least `minSide` (when it fits).
    void constrainByRect(const QRectF& bounds, double minSide);

private:
    QRectF m_rect;
    double m_rotation = 0;
    PSAspectRatio m_aspectRatio = PSAspectRatioFreeform;
    int m_anchor = Center;
};
