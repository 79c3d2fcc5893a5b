#include "vesk/Engine.h"

#include "IccProfiles.h"
#include "StackRenderer.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace vesk {

using vips::VImage;
using vips::VError;

namespace {

bool isSrgb(const QString& colorSpace)
{
    const QString space = colorSpace.trimmed().toLower();
    return space.isEmpty() || space == QLatin1String("srgb");
}

// The profile file of a colour space other than sRGB; empty with `error` set when there is none.
QString profileFile(const QString& colorSpace, QString* error)
{
    const QString builtIn = builtInProfilePath(colorSpace.trimmed().toLower());
    if (!builtIn.isEmpty())
        return builtIn;
    const QFileInfo fi(colorSpace);
    if (fi.isFile() && fi.isReadable())
        return fi.absoluteFilePath();
    *error = QStringLiteral("Unknown colour space \"%1\".").arg(colorSpace);
    return {};
}

// Linear pixels to the output's colour space and depth.
VImage encode(const VImage& linear, const OutputOptions& options, const QString& profile)
{
    const bool deep = options.bitDepth == 16;
    if (profile.isEmpty()) {
        VImage x = linear.colourspace(deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
        x = x.format() == (deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR) ? x : x.cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
        // The pixels are sRGB now: the source's own profile (kept in the metadata) no longer
        // describes them, and an untagged file reads as sRGB everywhere.
        if (x.get_typeof(VIPS_META_ICC_NAME) != 0) {
            x = x.copy();
            x.remove(VIPS_META_ICC_NAME);
        }
        return x;
    }
    const QByteArray file = profile.toUtf8();
    // lcms converts at both ends (16-bit sRGB in, the target profile out) so that no white point
    // is assumed between them.
    return linear.colourspace(VIPS_INTERPRETATION_RGB16)
        .icc_transform(file.constData(), VImage::option()->set("input_profile", "srgb")->set("depth", deep ? 16 : 8)
                                             ->set("intent", VIPS_INTENT_RELATIVE)->set("embedded", false));
}

// EXIF orientation 1..8 applied to the pixels (as the object layer turns its pictures).
VImage oriented(const VImage& x, int orientation)
{
    switch (orientation) {
    case 2: return x.flip(VIPS_DIRECTION_HORIZONTAL);
    case 3: return x.rot(VIPS_ANGLE_D180);
    case 4: return x.flip(VIPS_DIRECTION_VERTICAL);
    case 5: return x.flip(VIPS_DIRECTION_HORIZONTAL).rot(VIPS_ANGLE_D90);
    case 6: return x.rot(VIPS_ANGLE_D90);
    case 7: return x.flip(VIPS_DIRECTION_HORIZONTAL).rot(VIPS_ANGLE_D270);
    case 8: return x.rot(VIPS_ANGLE_D270);
    default: return x;
    }
}

// The whole image through the stack at the output's size, encoded, stopping when cancelled.
// `profile` receives the profile file of the colour space (empty: sRGB).
Result<VImage> outputPixels(const Source& source, const Stack& stack, const OutputOptions& options, QString* profile)
{
    using R = Result<VImage>;
    if (options.bitDepth != 8 && options.bitDepth != 16)
        return R::fail(QStringLiteral("Export bit depth must be 8 or 16."));
    if (!options.size.isEmpty() && (options.size.width() > 65535 || options.size.height() > 65535))
        return R::fail(QStringLiteral("The export size %1×%2 is too large.").arg(options.size.width()).arg(options.size.height()));
    QString error;
    *profile = isSrgb(options.colorSpace) ? QString() : profileFile(options.colorSpace, &error);
    if (!error.isEmpty())
        return R::fail(error);
    if (isCancelled(options.cancel))
        return R::fail(QStringLiteral("cancelled"));
    const bool turned = options.orientation >= 5 && options.orientation <= 8;
    const QSize size = turned ? options.size.transposed() : options.size;
    // Only a mirror keeps the rows in file order.
    const bool onePass = options.orientation <= 2 || options.orientation > 8;
    VImage encoded = oriented(encode(renderLinear(source, stack, {}, size, onePass), options, *profile), options.orientation);
    watchCancel(encoded, options.cancel);
    return R::ok(encoded);
}

// The message of a libvips failure ("cancelled" when it was stopped on purpose).
QString failure(const char* what, const VError& e, const CancelFlag& cancel)
{
    vips_error_clear();
    if (isCancelled(cancel))
        return QStringLiteral("cancelled");
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(e.what()).trimmed());
}

} // namespace

Result<QImage> renderOutput(const Source& source, const Stack& stack, const OutputOptions& options)
{
    using R = Result<QImage>;
    try {
        QString profile;
        auto pixels = outputPixels(source, stack, options, &profile);
        if (!pixels)
            return R::fail(pixels.error);
        const bool deep = options.bitDepth == 16;
        // RGBX64 holds four channels: an opaque fourth one is added.
        VImage x = deep ? pixels.value->bandjoin_const({65535.0}).cast(VIPS_FORMAT_USHORT) : *pixels.value;
        watchCancel(x, options.cancel);
        size_t size = 0;
        void* data = x.write_to_memory(&size);
        std::unique_ptr<void, decltype(&g_free)> owned(data, &g_free);
        if (isCancelled(options.cancel))
            return R::fail(QStringLiteral("cancelled"));
        QImage picture(x.width(), x.height(), deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
        if (picture.isNull())
            return R::fail(QStringLiteral("Not enough memory for a %1×%2 picture.").arg(x.width()).arg(x.height()));
        const size_t row = size_t(x.width()) * (deep ? 8 : 3);
        const auto* src = static_cast<const unsigned char*>(data);
        for (int y = 0; y < x.height(); ++y)
            std::copy(src + size_t(y) * row, src + size_t(y + 1) * row, picture.scanLine(y));
        if (profile.isEmpty()) {
            picture.setColorSpace(QColorSpace(QColorSpace::SRgb));
        } else {
            QFile file(profile);
            if (file.open(QIODevice::ReadOnly))
                picture.setColorSpace(QColorSpace::fromIccProfile(file.readAll()));
        }
        return R::ok(std::move(picture));
    } catch (const VError& e) {
        return R::fail(failure("Rendering failed", e, options.cancel));
    }
}

Result<bool> exportImage(const Source& source, const Stack& stack, const ExportOptions& options)
{
    using R = Result<bool>;
    const QString format = options.format.toLower();
    if (options.path.isEmpty())
        return R::fail(QStringLiteral("No file to export to."));
    if (format != "jpeg" && format != "jpg" && format != "png" && format != "tiff" && format != "tif" && format != "webp")
        return R::fail(QStringLiteral("Unknown export format \"%1\".").arg(options.format));
    if (options.bitDepth != 8 && options.bitDepth != 16)
        return R::fail(QStringLiteral("Export bit depth must be 8 or 16."));
    ExportOptions opts = options;
    if (format == "jpeg" || format == "jpg" || format == "webp")
        opts.bitDepth = 8;   // these formats hold 8 bits only
    const QFileInfo target(opts.path);
    // A folder of our own (0700, a fresh random name) holds the file until it is complete: nothing
    // planted beside the target, link or file, is ever opened.
    QTemporaryDir staging(target.absoluteDir().filePath(QStringLiteral(".%1-XXXXXX").arg(target.fileName())));
    if (!staging.isValid())
        return R::fail(QStringLiteral("Export failed: cannot write in \"%1\".").arg(target.absolutePath()));
    const QString written = staging.filePath(QStringLiteral("export"));
    try {
        QString profile;
        auto pixels = outputPixels(source, stack, opts, &profile);
        if (!pixels)
            return R::fail(pixels.error);
        VImage encoded = *pixels.value;
        if (!opts.keepMetadata) {
            encoded = encoded.copy();
            for (const char* field : {VIPS_META_EXIF_NAME, VIPS_META_XMP_NAME, VIPS_META_IPTC_NAME})
                if (encoded.get_typeof(field) != 0)
                    encoded.remove(field);
        }
        const QByteArray path = written.toUtf8();
        const int quality = std::clamp(opts.quality, 1, 100);
        if (format == "jpeg" || format == "jpg")
            encoded.jpegsave(path.constData(), VImage::option()->set("Q", quality));
        else if (format == "png")
            encoded.pngsave(path.constData(), VImage::option()->set("bitdepth", opts.bitDepth));
        else if (format == "webp")
            encoded.webpsave(path.constData(), VImage::option()->set("Q", quality));
        else
            encoded.tiffsave(path.constData(), VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE));
    } catch (const VError& e) {
        return R::fail(failure("Export failed", e, opts.cancel));
    }
    if (isCancelled(opts.cancel))
        return R::fail(QStringLiteral("cancelled"));
    // rename() replaces the target in one step (a link there is replaced, not followed).
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return R::fail(QStringLiteral("Export failed: cannot write \"%1\".").arg(target.absoluteFilePath()));
    return R::ok(true);
}

} // namespace vesk
