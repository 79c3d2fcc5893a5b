/*
 * Stores a layer's linear pixels as 16-bit integers and reads them back as an engine source.
 * Writing scales and clamps the values; reading undoes the scaling after checking the file's form
 * and size against the picture. Both log libvips errors and return false or null instead of
 * throwing.
 */
#include "RVCore/RVLayerContent.h"

#include "RVCore/RVPictureBound.h"

#include "RVFoundation/RVLog.h"
#include "vesk/ImageFiles.h"

#include <QFile>
#include <QFileInfo>

namespace {
// The range the engine keeps linear pixels in (two stops above white) and the largest side read.
constexpr double kStoredRange = 4.0;
constexpr int kMaxSide = 1 << 16;
} // namespace

bool RVLayerContentFile::write(const vesk::Source& content, const QString& path)
{
    // Written beside the target first, so a failed save leaves an earlier file at `path`
    // untouched.
    const QString part = path + QStringLiteral(".part");
    try {
        // The cast truncates, so adding 0.5 rounds: 1.0 becomes 16384.25 and is stored as 16384.
        vips::VImage stored = content.linear() * (65535.0 / kStoredRange) + 0.5;
        stored = (stored < 0.0).ifthenelse(0.0, stored);
        stored = (stored > 65535.0).ifthenelse(65535.0, stored).cast(VIPS_FORMAT_USHORT);
        stored.tiffsave(part.toLocal8Bit().data(), vips::VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE));
    } catch (const vips::VError& e) {
        // The exception holds its own copy of the text, so clearing the shared buffer loses
        // nothing from the log.
        vips_error_clear();
        QFile::remove(part);
        RV_LOG_ERROR(QStringLiteral("!tiffsave(%1): %2").arg(path, QString::fromUtf8(e.what()).trimmed()));
        return false;
    }
    // QFile::rename refuses to replace an existing file.
    QFile::remove(path);
    return QFile::rename(part, path);
}

RVLayerContentPtr RVLayerContentFile::read(const QString& path, const QSize& picture, Fit fit)
{
    if (!QFileInfo(path).isFile())
        return nullptr;
    try {
        vips::VImage stored = vesk::openImageFile(QFile::encodeName(path).toStdString(),
                                                  vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        // A side of exactly 65536 still passes.
        if (stored.bands() != 3 || stored.format() != VIPS_FORMAT_USHORT || stored.width() > kMaxSide
            || stored.height() > kMaxSide)
            return nullptr;
        const bool fits = fit == Fit::Within ? RVPictureBound::fitsWithin(stored.width(), stored.height(), picture)
                                             : RVPictureBound::covers(stored.width(), stored.height(), picture);
        if (!fits) {
            RV_LOG_ERROR(QStringLiteral("the layer pixels %1 claim %2×%3 pixels, more than the picture's %4×%5")
                             .arg(path).arg(stored.width()).arg(stored.height()).arg(picture.width()).arg(picture.height()));
            return nullptr;
        }
        // The inverse of write's scaling: 16384 returns as about 1.00002.
        auto source = vesk::sourceFromLinear(stored.cast(VIPS_FORMAT_FLOAT) * (kStoredRange / 65535.0), path);
        if (!source) {
            RV_LOG_ERROR(QStringLiteral("!vesk::sourceFromLinear(%1): %2").arg(path, source.error));
            return nullptr;
        }
        return *source.value;
    } catch (const vips::VError& e) {
        vips_error_clear();
        RV_LOG_ERROR(QStringLiteral("cannot read the layer pixels %1: %2").arg(path, QString::fromUtf8(e.what()).trimmed()));
        return nullptr;
    }
}
