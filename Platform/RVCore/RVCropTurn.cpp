#include "RVCore/RVCropTurn.h"

#include <QTransform>

namespace RVCropTurn {

RVTCropDescription turned(const RVTCropDescription& crop, int64_t operation, const QSizeF& imageSize)
{
    if (operation < 0 || operation > 3 || crop.cropRect().isEmpty() || imageSize.isEmpty())
        return crop;
    const double w = imageSize.width(), h = imageSize.height();
    // Each maps a point of the image before the operation to the same point after it.
    QTransform map;
    switch (operation) {
    case 0: map = QTransform(0, 1, -1, 0, h, 0); break;    // left: (x, y) -> (h - y, x)
    case 1: map = QTransform(0, -1, 1, 0, 0, w); break;    // right: (x, y) -> (y, w - x)
    case 2: map = QTransform(-1, 0, 0, 1, w, 0); break;    // horizontal: (x, y) -> (w - x, y)
    default: map = QTransform(1, 0, 0, -1, 0, h); break;   // vertical: (x, y) -> (x, h - y)
    }
    const bool turn = operation < 2;
    RVTCropDescription result = crop;
    // The crop's own rectangle is unrotated about its centre: the centre moves, the sides swap on a turn.
    const QPointF centre = map.map(crop.cropRect().center());
    const QSizeF side = turn ? crop.cropRect().size().transposed() : crop.cropRect().size();
    result.setCropRect(QRectF(centre.x() - side.width() / 2, centre.y() - side.height() / 2, side.width(), side.height()));
    const QSizeF uncropped = crop.imageSize().isEmpty() ? imageSize : crop.imageSize();
    result.setImageSize(turn ? uncropped.transposed() : uncropped);
    // A mirror turns the tilt the other way; a fixed ratio turns with the picture.
    if (!turn)
        result.setRotation(-crop.rotation());
    const QSizeF ratio = crop.aspectRatio();
    if (turn && ratio.width() > 0 && ratio.height() > 0)
        result.setAspectRatio(ratio.transposed());
    return result;
}

} // namespace RVCropTurn
