#pragma once
// A placed layer's transform as the engine takes it: layer pixels to image pixels with rows counted
// from the top. The layer keeps its transform with the origin at the bottom left.
#include <QTransform>

inline QTransform RVLayerEngineAffine(const QTransform& affine, double contentHeight)
{
    const QTransform flip(1, 0, 0, -1, 0, contentHeight);
    return flip * affine * flip;
}
