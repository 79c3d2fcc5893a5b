#pragma once
// The colour profile of a JPEG 2000 file: libvips writes none, so the file's header gets one
// afterwards (its "colr" box, by the restricted ICC method).
#include <QByteArray>
#include <QString>

namespace vesk {

// Replaces the "colr" box of the JP2 file at `path` by the ICC profile `icc`. False
// with `error` (and `systemError`, the errno of a failed read or write) when the file is not a
// JP2 file as libvips writes it, or cannot be rewritten.
bool putJp2Profile(const QString& path, const QByteArray& icc, QString* error, int* systemError);

} // namespace vesk
