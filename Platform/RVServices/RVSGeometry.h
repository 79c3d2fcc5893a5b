#pragma once
// Geometry helpers: the affine transform that maps three points onto three others, the scale and
// rotation of a transform, and rectangles with some corners rounded.
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>

// The affine transform taking from[i] to to[i]. Identity, with `ok` false, when the three source
// points lie on one line (no single transform exists).
QTransform affineTransformForTransformPoints(const std::array<QPointF, 3>& from, const std::array<QPointF, 3>& toPoints,
                                             bool* ok = nullptr);
// The uniform scale and the rotation (radians, counter-clockwise in a y-up frame) of a transform
// made of scaling, rotation and translation.
void obtainScale(const QTransform& transform, double* scale, double* rotation);

enum RVCorner : unsigned {
    RVCornerTopLeft = 1 << 0,
    RVCornerTopRight = 1 << 1,
    RVCornerBottomLeft = 1 << 2,
    RVCornerBottomRight = 1 << 3,
    RVCornerAll = 0xf,
};
// `rect` with the chosen corners rounded by `cornerRadius` (limited to half the shorter side).
QPainterPath roundedCorners(const QRectF& rect, unsigned corners, double cornerRadius);
