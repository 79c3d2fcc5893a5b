#pragma once
// Layer masks: brush strokes, fills, gradients, luminosity ranges, the polygon lasso and previews.
// Every call leaves its input untouched and answers a new buffer, which shares with it every tile
// the call did not change (masks are shared by history and renders).
#include "vesk/Engine.h"

#include <QPointF>
#include <QSizeF>

#include <vector>

namespace vesk {

struct LayerAffine;
using MaskPtr = std::shared_ptr<const MaskBuffer>;

struct BrushPoint {
    double x = 0;          // relative: pixels / image width
    double y = 0;          // relative: pixels / image height
    double pressure = 1;   // 0..1, scales the opacity
};

struct BrushStroke {
    std::vector<BrushPoint> points;
    double radius = 0.05;   // relative to the shorter image side
    double opacity = 1;     // 0..1
    double softness = 0.5;  // 0: a hard edge; 1: the whole radius fades
    bool erase = false;     // removes mask instead of adding it
};

MaskPtr makeMask(int width, int height, unsigned char value = 0);
// One stroke rasterized over `mask`: paint raises it towards 255, erase lowers it towards 0,
// each by the stroke's coverage (overlapping dabs of one stroke never exceed its opacity).
MaskPtr paintStroke(const MaskBuffer& mask, const BrushStroke& stroke);
MaskPtr fillMask(const MaskBuffer& mask, unsigned char value);   // fill 255, clear 0
MaskPtr invertMask(const MaskBuffer& mask);
MaskPtr featherMask(const MaskBuffer& mask, double radiusPixels);
MaskPtr maskWithDensity(const MaskBuffer& mask, double density);   // density 0..1 caps the mask
MaskPtr unionMask(const MaskBuffer& a, const MaskBuffer& b);

// 255 on the `from` side, 0 beyond `to`, a smooth ramp between (relative points).
MaskPtr linearGradientMask(int width, int height, QPointF from, QPointF to);
// 255 inside the ellipse at `center` with relative `radii`, fading over `feather` (0..1 of the
// radius) to 0 outside; `inside` false swaps the two. The ellipse's first axis (radii.width() of
// the mask's width) is turned by `rotation` radians from the x axis towards y (rows downwards);
// its second axis (radii.height() of the height) stands at right angles to it.
MaskPtr radialGradientMask(int width, int height, QPointF center, QSizeF radii, double feather, bool inside = true,
                           double rotation = 0);
// Pixels whose perceptual luminance lies in [low, high] (0..1) are 255, fading over `softness`.
Result<MaskPtr> luminosityMask(const Source& source, double low, double high, double softness);
// The perceptual brightness of the image through `stack` at full resolution: white pixels 255,
// black 0 (a mask that lets a layer act on the highlights).
Result<MaskPtr> luminanceMask(const Source& source, const Stack& stack, const CancelFlag& cancel = {});
// The polygon (full-resolution pixel points, even-odd rule) added to the mask at full strength.
MaskPtr addPolygon(const MaskBuffer& mask, const std::vector<QPointF>& polygon);

// A grey picture of the mask fitting `fitSize`.
Picture maskPreview(const MaskBuffer& mask, QSize fitSize);
// `picture` (a render of `region`) with the mask laid over it in `color` at `opacity`, as Rgb8.
Picture maskOverlay(const Picture& picture, const MaskBuffer& mask, const QRect& region, Color8 color, double opacity = 0.5);
// The same for the mask of a layer placed by `affine`, which covers the layer's own `contentSize`
// pixels, over a render made for `request` of an image of `imageSize`: the colour lands where the
// renderer puts the layer's masked pixels, under a turn too.
Picture placedMaskOverlay(const Picture& picture, const MaskPtr& mask, const LayerAffine& affine, QSize contentSize,
                          const RenderRequest& request, QSize imageSize, Color8 color, double opacity = 0.5);
// The same over a render made for `request`: under its turn the mask turns with the picture.
Picture maskOverlayFor(const Picture& picture, const MaskBuffer& mask, const RenderRequest& request, Color8 color,
                       double opacity = 0.5);

} // namespace vesk
