#pragma once
// A flattened Photoshop document: one RGB image of 8 or 16 bits per channel, uncompressed, with
// its resolution and colour profile among the image resources. No layers.
#include <vips/vips8>   // before Qt: glib uses Qt's keywords as names

#include <QByteArray>
#include <QString>

namespace vesk {

// Writes `rgb` (three bands, uchar or ushort) to `path`. Answers an empty string, or what went wrong.
// On a failed write `systemError` (when given) gets the system's errno.
QString writePsd(const vips::VImage& rgb, const QString& path, double dpi, const QByteArray& iccProfile,
                 int* systemError = nullptr);

} // namespace vesk
