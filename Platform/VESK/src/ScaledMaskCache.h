#pragma once
// Masks resampled for small frames, kept while they are asked for again: a preview render of a
// stack with many masked layers reads each full-resolution mask once, not at every change, and a
// stroke's new pixels are resampled only where its tiles changed.
// libvips first: its glib headers use a word Qt defines.
#include <vips/vips8>

#include "vesk/MaskBuffer.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <string>

namespace vesk {

// The mask's bytes over `fullRect` of an image `fullWidth` wide, resampled to `size`: made by `make`
// (a lazy image of that size) unless a copy made for the same pixels (the mask's serial) and the
// same cut is kept. A changed mask has a new serial, so a kept copy never outlives the pixels it
// was made of; the copies of the layer `owner` (when named) made of its earlier pixels go once its
// new ones are kept. When the layer's copy of the same cut from earlier pixels is kept, only the
// output pixels that `reach` (a rectangle of mask pixels to the output pixels resampled from it)
// gives for the tiles that changed are made again; the rest is that copy's. Frames larger than a
// screen are made each time and not kept.
vips::VImage scaledMask(const std::shared_ptr<const MaskBuffer>& mask, const std::string& owner, const QRect& fullRect,
                        int fullWidth, QSize size, const std::function<vips::VImage()>& make,
                        const std::function<QRect(const QRect&)>& reach = {});
// Lets go of every kept copy.
void clearScaledMasks();

} // namespace vesk
