#pragma once
// Plays the host's part of the filter plug-in interface for one image inside this process: three
// 8-bit planes in, the planes the plug-in writes through its out buffers back. Only one run at a
// time per process (the callbacks are plain C functions). psfilter-run uses it in a child process,
// so that a filter that crashes or hangs never takes the editor down.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace RVPSFilterHost {

// The filtered image (RGB888, sRGB; pixels the filter never wrote are white), or a null image
// when the bundle is not a filter, its entry point is missing, a selector answered non-zero or
// the filter threw. `error` receives the reason; `outOfMemory` is set when the filter (or the
// host for it) could not have the memory it asked for.
QImage filterImage(const QImage& image, const QString& pluginPath, const QString& originalName,
                   const QByteArray& exifData, QString* error = nullptr, bool* outOfMemory = nullptr);

} // namespace RVPSFilterHost
