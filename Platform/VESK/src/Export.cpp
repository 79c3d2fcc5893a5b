#include "vesk/Engine.h"

#include "IccProfiles.h"

#include <QFileInfo>

#include <algorithm>

namespace vesk {

using vips::VImage;
using vips::VError;

namespace {

using R = Result<bool>;

// Linear pixels to the file's colour space and depth; an empty error when it worked.
QString encodeFor(const VImage& linear, const ExportOptions& options, VImage* out)
{
    const bool deep = options.bitDepth == 16;
    const QString space = options.colorSpace.trimmed().toLower();
    if (space.isEmpty() || space == QLatin1String("srgb")) {
        VImage x = linear.colourspace(deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
        x = x.format() == (deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR) ? x : x.cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
        // The pixels are sRGB now: the source's own profile (kept in the metadata) no longer
        // describes them, and an untagged file reads as sRGB everywhere.
        if (x.get_typeof(VIPS_META_ICC_NAME) != 0) {
            x = x.copy();
            x.remove(VIPS_META_ICC_NAME);
        }
        *out = x;
        return {};
    }
    QString profile = builtInProfilePath(space);
    if (profile.isEmpty()) {
        const QFileInfo fi(options.colorSpace);
        if (!fi.isFile() || !fi.isReadable())
            return QStringLiteral("Unknown colour space \"%1\".").arg(options.colorSpace);
        profile = fi.absoluteFilePath();
    }
    const QByteArray file = profile.toUtf8();
    // lcms converts at both ends (16-bit sRGB in, the target profile out) so that no white point
    // is assumed between them.
    *out = linear.colourspace(VIPS_INTERPRETATION_RGB16)
               .icc_transform(file.constData(), VImage::option()->set("input_profile", "srgb")->set("depth", deep ? 16 : 8)
                                                    ->set("intent", VIPS_INTENT_RELATIVE)->set("embedded", false));
    return {};
}

} // namespace

Result<bool> exportImage(const Source& source, const Stack& stack, const ExportOptions& options)
{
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
    try {
        VImage encoded;
        const QString error = encodeFor(renderLinear(source, stack), opts, &encoded);
        if (!error.isEmpty())
            return R::fail(error);
        if (!opts.keepMetadata) {
            for (const char* field : {VIPS_META_EXIF_NAME, VIPS_META_XMP_NAME, VIPS_META_IPTC_NAME})
                if (encoded.get_typeof(field) != 0)
                    encoded.remove(field);
        }
        const QByteArray path = opts.path.toUtf8();
        const int quality = std::clamp(opts.quality, 1, 100);
        if (format == "jpeg" || format == "jpg")
            encoded.jpegsave(path.constData(), VImage::option()->set("Q", quality));
        else if (format == "png")
            encoded.pngsave(path.constData(), VImage::option()->set("bitdepth", opts.bitDepth));
        else if (format == "webp")
            encoded.webpsave(path.constData(), VImage::option()->set("Q", quality));
        else
            encoded.tiffsave(path.constData(), VImage::option()->set("compression", VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE));
        return R::ok(true);
    } catch (const VError& e) {
        vips_error_clear();
        return R::fail(QStringLiteral("Export failed: %1").arg(QString::fromUtf8(e.what()).trimmed()));
    }
}

} // namespace vesk
