#pragma once
// A region of an image that turns clockwise under it (rows run down) about a centre: how turned
// crops are cut, by exports and by region renders alike, so that both resample the same way.
#include <vips/vips8>

#include <QPointF>
#include <QRect>
#include <QRectF>

namespace vesk {

// The full-resolution pixels whose turn by `angle` about `centre` covers `region`, with a pixel
// more on every side for the resampling (not limited to the image).
QRect turnedInput(const QRectF& region, double angle, QPointF centre);

// `area` (pixels at `scale`, where full-resolution point p lies at p * scale) of the image turned
// clockwise by `angle` about `centre` (full-resolution pixels). `scaled` is the image at `scale`
// whose top-left corner lies at `origin` (pixels at scale). Bilinear; black outside `scaled`.
vips::VImage turnedArea(const vips::VImage& scaled, QPointF origin, double scale, QPointF centre, double angle,
                        const QRect& area);

} // namespace vesk
