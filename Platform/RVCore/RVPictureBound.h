#pragma once
// What a file of a history folder may measure against the picture it belongs to, either way round
// (the picture may be turned): a mask or a layer's pixels fit within it; a texture is scaled to
// cover it, so one of its sides fits (a rounding pixel allowed).
#include <QSize>
#include <QtGlobal>

#include <algorithm>

namespace RVPictureBound {

inline bool fitsWithin(qint64 w, qint64 h, const QSize& picture)
{
    const qint64 pw = picture.width(), ph = picture.height();
    return (w <= pw && h <= ph) || (w <= ph && h <= pw);
}

inline bool covers(qint64 w, qint64 h, const QSize& picture)
{
    if (picture.isEmpty())
        return false;
    const qint64 longest = std::max(picture.width(), picture.height()) + 1;
    return std::min(w, h) <= longest;
}

} // namespace RVPictureBound
