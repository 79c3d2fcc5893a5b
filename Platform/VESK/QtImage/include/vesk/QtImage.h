#pragma once
// The one crossing between the engine's pictures and Qt's images, for the code above the engine
// (libvesk itself needs no Qt GUI library).
#include "vesk/Picture.h"

#include <QImage>

namespace vesk {

// A read-only QImage over the picture's pixels, without a copy; it keeps them alive. Writing to
// it makes it a copy of its own, so the picture never changes under its other holders.
QImage toQImage(const Picture& picture);
// A picture over the image's pixels, without a copy for RGB888, RGBX64 and Grayscale8 (other
// formats are converted to RGB888 first); it keeps them alive.
Picture fromQImage(const QImage& image);

enum class BlendMode;
// A layer's picture `top` (premultiplied alpha: its colour and where it lies) laid on `below` of
// the same size by `mode`, as a render lays a layer (blendPictures), at `opacity`; opaque RGB.
// A null image when the sizes differ.
QImage blendOver(const QImage& below, const QImage& top, BlendMode mode, double opacity = 1.0);

} // namespace vesk
