#pragma once
// Runs a layer stack over one frame: a rectangle of the image at one scale.
#include "vesk/Engine.h"

#include <optional>

namespace vesk {

struct LayerAffine;

struct Frame {
    QRect fullRect;       // the frame in full-resolution image pixels
    QSize size;           // its size in output pixels
    double scale = 1;     // output pixels per full-resolution pixel
};

// The frame over `fullRect` at `scale`, as a region render cuts it: its output pixels run from the
// rounded place of its left and top edges to that of its right and bottom ones (at least one).
Frame frameOver(const QRect& fullRect, double scale);

// The frame's pixels of a source: cut and resampled from the full image or, when it has enough
// detail for the scale, from its cached small copy (always from it when `lowResolution`).
vips::VImage sourceFrame(const Source& source, const Frame& frame, int fullWidth, bool lowResolution);
// The frame's pixels of a pixel layer placed by `affine` (layer pixels of `source` to full-resolution
// image pixels): RGB and a fourth band, the layer's coverage in [0, 1].
vips::VImage transformedSourceFrame(const Source& source, const LayerAffine& affine, const Frame& frame, bool lowResolution);
// A full-resolution byte mask (of the layer whose uuid is `layer`) cut and scaled to the frame,
// still bytes; kept for frames of a screen's size.
vips::VImage maskBytesFrame(const std::shared_ptr<const MaskBuffer>& mask, const std::string& layer, const Frame& frame,
                            int fullWidth);
// The same as the frame's one-band float weights in [0, 1].
vips::VImage maskFrame(const std::shared_ptr<const MaskBuffer>& mask, const std::string& layer, const Frame& frame,
                       int fullWidth, bool inverted);
// The mask of a placed layer, which covers the layer's own pixels (`contentSize` of them), placed by
// `affine` like the layer: the frame's one-band float weights in [0, 1], 0 where the layer is not.
vips::VImage transformedMaskFrame(const std::shared_ptr<const MaskBuffer>& mask, const LayerAffine& affine,
                                  QSize contentSize, const Frame& frame, bool inverted);

// Full-resolution pixels the enabled effects of the first `layerLimit` layers read around a pixel.
double stackMargin(const Stack& stack, int layerLimit, const RenderContext& context);
// The stack's first `layerLimit` layers (all when negative) over `input`, the frame's pixels. With
// `settleUnder` set, the input of each effect that reads around its pixels is computed first, once,
// into memory (stopping when the flag is set): libvips asks such an effect's input for a wider
// area than the steps beside it, so every step below it would otherwise run again for each reader.
// Worth it for a frame the size of a screen; a full-size output stays one lazy pipeline.
vips::VImage applyStack(const vips::VImage& input, const Stack& stack, int layerLimit, const Frame& frame,
                        const RenderContext& context, bool lowResolution,
                        const std::optional<CancelFlag>& settleUnder = std::nullopt);
// Whether a frame this large is computed in settled steps (see applyStack).
bool settlesSteps(QSize frameSize);

// The lazy image to compute in place of `image`: it stops computing (throwing) once `cancel` is
// set, and stops nothing else that reads `image`.
vips::VImage watchCancel(const vips::VImage& image, const CancelFlag& cancel);
bool isCancelled(const CancelFlag& cancel);
// The image, to be computed by as many threads as its size is worth: every thread holds buffers
// for each step of the pipeline, so a small picture made by many threads costs memory and time.
vips::VImage withThreadsForSize(const vips::VImage& image);

} // namespace vesk
