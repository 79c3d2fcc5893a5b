#include "vesk/Engine.h"

#include "ExportMetadata.h"
#include "ExportStaging.h"
#include "FileTarget.h"
#include "IccProfiles.h"
#include "Jp2Profile.h"
#include "PsdWriter.h"
#include "ReadableFailure.h"
#include "StackRenderer.h"
#include "TurnedRegion.h"
#include "WorkingSpace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vesk {

using vips::VImage;
using vips::VError;

namespace {

bool isSrgb(const QString& colorSpace)
{
    const QString space = colorSpace.trimmed().toLower();
    return space.isEmpty() || space == QLatin1String("srgb");
}

// The profile of a colour space other than sRGB; empty with `error` set when there is none.
QByteArray profileOf(const QString& colorSpace, QString* error)
{
    const QString space = colorSpace.trimmed();
    QByteArray bytes;
    if (space.compare(QLatin1String("displayp3"), Qt::CaseInsensitive) == 0) {
        bytes = libvipsProfile("p3");   // libvips carries Display P3 itself
    } else {
        QString path = builtInProfilePath(space.toLower());
        if (path.isEmpty() && QFileInfo(colorSpace).isFile())
            path = QFileInfo(colorSpace).absoluteFilePath();
        if (path.isEmpty()) {
            *error = QStringLiteral("Unknown colour space \"%1\".").arg(colorSpace);
            return {};
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxIccProfileBytes
            || (bytes = file.read(file.size())).isEmpty()) {
            *error = QStringLiteral("The colour profile \"%1\" cannot be read, or is larger than %2 bytes.")
                         .arg(colorSpace)
                         .arg(kMaxIccProfileBytes);
            return {};
        }
    }
    if (bytes.isEmpty())
        *error = QStringLiteral("Unknown colour space \"%1\".").arg(colorSpace);
    return bytes;
}

// Linear pixels to the output's colour space (its profile attached) and depth. `profile` empty: sRGB.
VImage encode(const VImage& linear, const OutputOptions& options, const QByteArray& profile)
{
    const bool deep = options.bitDepth == 16;
    if (profile.isEmpty()) {
        // libvips' sRGB curve, the one the screen's tables and lcms' sRGB profile follow.
        VImage x = linear.colourspace(deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
        x = (x.format() == (deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR) ? x : x.cast(deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR)).copy();
        // The source's own profile (kept in the metadata) no longer describes these pixels.
        const QByteArray& srgb = srgbProfile();
        vips_image_set_blob_copy(x.get_image(), VIPS_META_ICC_NAME, srgb.constData(), size_t(srgb.size()));
        return x;
    }
    VImage x = encodedInProfile(linear, profile, options.bitDepth);
    if (x.is_null())
        throw VError("the colour profile cannot describe an RGB output");
    return x;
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
// `profile` receives the profile of the colour space (empty: sRGB).
Result<VImage> outputPixels(const Source& source, const Stack& stack, const OutputOptions& options, QByteArray* profile)
{
    using R = Result<VImage>;
    if (options.bitDepth != 8 && options.bitDepth != 16)
        return R::fail(QStringLiteral("Export bit depth must be 8 or 16."));
    if (!options.size.isEmpty() && (options.size.width() > 65535 || options.size.height() > 65535))
        return R::fail(QStringLiteral("The export size %1×%2 is too large.").arg(options.size.width()).arg(options.size.height()));
    QString error;
    *profile = isSrgb(options.colorSpace) ? QByteArray() : profileOf(options.colorSpace, &error);
    if (!error.isEmpty())
        return R::fail(error);
    if (isCancelled(options.cancel))
        return R::fail(QStringLiteral("cancelled"));
    const bool turned = options.orientation >= 5 && options.orientation <= 8;
    const QSize whole = turned ? QSize(source.height(), source.width()) : QSize(source.width(), source.height());
    const QRectF crop = options.crop.isEmpty() ? QRectF() : options.crop.intersected(QRectF(QPointF(0, 0), QSizeF(whole)));
    const bool cropped = !crop.isEmpty() && (crop != QRectF(QPointF(0, 0), QSizeF(whole)) || options.cropRotation != 0);
    if (!options.crop.isEmpty() && crop.isEmpty())
        return R::fail(QStringLiteral("The crop lies outside the image."));
    if (!cropped) {
        const QSize size = turned ? options.size.transposed() : options.size;
        // Only a mirror keeps the rows in file order.
        const bool inFileOrder = options.orientation <= 2 || options.orientation > 8;
        VImage encoded = oriented(encode(renderLinear(source, stack, {}, size, inFileOrder), options, *profile), options.orientation);
        return R::ok(watchCancel(encoded, options.cancel));
    }
    // The whole image is rendered at the scale that gives the crop the output's size, then cut.
    const QSize out = options.size.isEmpty() ? crop.size().toSize().expandedTo(QSize(1, 1)) : options.size;
    const double k = out.width() / crop.width();
    const QSize scaled = QSize(int(std::lround(whole.width() * k)), int(std::lround(whole.height() * k))).expandedTo(QSize(1, 1));
    const bool turning = options.cropRotation != 0;
    const bool inFileOrder = !turning && (options.orientation <= 2 || options.orientation > 8);
    VImage linear = oriented(renderLinear(source, stack, {}, turned ? scaled.transposed() : scaled, inFileOrder), options.orientation);
    const QPointF centre = crop.center() * k;
    const int left = int(std::lround(centre.x() - out.width() / 2.0));
    const int top = int(std::lround(centre.y() - out.height() / 2.0));
    VImage cut;
    if (!turning) {
        if (out.width() > linear.width() || out.height() > linear.height())
            return R::fail(QStringLiteral("The crop is larger than the image."));
        cut = linear.extract_area(std::clamp(left, 0, linear.width() - out.width()),
                                  std::clamp(top, 0, linear.height() - out.height()), out.width(), out.height());
    } else {
        cut = turnedArea(linear, {0, 0}, k, crop.center(), options.cropRotation, QRect(left, top, out.width(), out.height()));
    }
    return R::ok(watchCancel(encode(cut, options, *profile), options.cancel));
}

VipsForeignTiffCompression tiffCompression(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("none"))
        return VIPS_FOREIGN_TIFF_COMPRESSION_NONE;
    if (n == QLatin1String("lzw"))
        return VIPS_FOREIGN_TIFF_COMPRESSION_LZW;
    if (n == QLatin1String("packbits"))
        return VIPS_FOREIGN_TIFF_COMPRESSION_PACKBITS;
    if (n == QLatin1String("jpeg"))
        return VIPS_FOREIGN_TIFF_COMPRESSION_JPEG;
    return VIPS_FOREIGN_TIFF_COMPRESSION_DEFLATE;
}

// The message of a libvips failure ("cancelled" when it was stopped on purpose).
QString failure(const char* what, const VError& e, const CancelFlag& cancel)
{
    vips_error_clear();
    if (isCancelled(cancel))
        return QStringLiteral("cancelled");
    return failureText(what, e);
}

} // namespace

Result<Picture> renderOutput(const Source& source, const Stack& stack, const OutputOptions& options)
{
    using R = Result<Picture>;
    try {
        QByteArray profile;
        auto pixels = outputPixels(source, stack, options, &profile);
        if (!pixels)
            return R::fail(pixels.error);
        const bool deep = options.bitDepth == 16;
        // Rgbx16 holds four channels: an opaque fourth one is added.
        VImage x = watchCancel(deep ? pixels.value->bandjoin_const({65535.0}).cast(VIPS_FORMAT_USHORT) : *pixels.value,
                               options.cancel);
        // The picture's layout, which libvips would overrun with more bands or wider samples.
        if (x.bands() != (deep ? 4 : 3) || x.format() != (deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR))
            return R::fail(QStringLiteral("Rendering failed: the picture has %1 bands.").arg(x.bands()));
        Picture picture(x.width(), x.height(), deep ? Picture::Format::Rgbx16 : Picture::Format::Rgb8);
        if (picture.isNull())
            return R::fail(QStringLiteral("Not enough memory for a %1×%2 picture.").arg(x.width()).arg(x.height()));
        // Rows without padding: libvips writes straight into the picture.
        VImage target = VImage::new_from_memory(picture.bits(), picture.sizeInBytes(), x.width(), x.height(), x.bands(), x.format());
        x.write(target);
        if (isCancelled(options.cancel))
            return R::fail(QStringLiteral("cancelled"));
        if (profile.isEmpty())
            picture.setSrgb();
        else
            picture.setIccProfile(profile);
        return R::ok(std::move(picture));
    } catch (const VError& e) {
        return R::fail(failure("Rendering failed", e, options.cancel));
    }
}

namespace {

bool isKnownFormat(const QString& format)
{
    return format == "jpeg" || format == "jpg" || format == "png" || format == "tiff" || format == "tif" || format == "webp"
           || format == "psd" || (format == "jp2" && exportFormats().contains(QStringLiteral("jp2")));
}

// Checks what every write needs; an empty string when the options can be written.
QString refusal(const ExportOptions& options)
{
    if (options.path.isEmpty())
        return QStringLiteral("No file to export to.");
    if (!isKnownFormat(options.format.toLower()))
        return QStringLiteral("Unknown export format \"%1\".").arg(options.format);
    if (options.bitDepth != 8 && options.bitDepth != 16)
        return QStringLiteral("Export bit depth must be 8 or 16.");
    return {};
}

QByteArray iccOf(const VImage& x)
{
    if (x.get_typeof(VIPS_META_ICC_NAME) == 0)
        return {};
    size_t length = 0;
    const void* blob = x.get_blob(VIPS_META_ICC_NAME, &length);
    return QByteArray(static_cast<const char*>(blob), qsizetype(length));
}

// Writes encoded pixels (in the output's space and depth, its profile attached) to the
// target with the original's metadata. The file is written in a private folder beside the target,
// flushed to the disk and renamed over it, so no other name is ever opened and a failed export
// leaves the target as it was.
Result<bool> writeEncoded(VImage encoded, const ExportOptions& opts, const QString& metadataPath)
{
    using R = Result<bool>;
    const QString format = opts.format.toLower();
    const QFileInfo target(opts.path);
    ExportStaging::removeLeftovers(target.absoluteFilePath(), QDateTime::currentDateTimeUtc());
    ExportStaging staging(target.absoluteFilePath());
    if (!staging.isValid())
        return R::failSystem(QStringLiteral("Export failed: cannot write in \"%1\".").arg(target.absolutePath()), staging.systemError());
    const QString written = staging.filePath();
    // What the system said when a write failed (a full disk), kept across libvips' own message.
    int systemError = 0;
    const auto save = [&](auto&& saver) {
        FileTarget file(written);
        if (file.isOpen()) {
            try {
                saver(file.target());
            } catch (const VError&) {
                systemError = file.systemError();
                file.close();
                throw;
            }
        }
        if (!file.close())
            systemError = file.systemError();
        if (systemError)
            throw VError(QStringLiteral("cannot write the file: %1").arg(QString::fromLocal8Bit(std::strerror(systemError))).toStdString());
    };
    try {
        // The metadata are written afterwards from the original file, as the options allow.
        // libvips rebuilds EXIF from its "exif-" fields too, so every one of them goes.
        encoded = encoded.copy();
        std::vector<std::string> dropped{VIPS_META_EXIF_NAME, VIPS_META_XMP_NAME, VIPS_META_IPTC_NAME, VIPS_META_ORIENTATION};
        if (char** fields = vips_image_get_fields(encoded.get_image())) {
            for (char** f = fields; *f; ++f)
                if (std::strncmp(*f, "exif-", 5) == 0)
                    dropped.emplace_back(*f);
            g_strfreev(fields);
        }
        for (const std::string& field : dropped)
            if (encoded.get_typeof(field.c_str()) != 0)
                encoded.remove(field.c_str());
        if (opts.dpi > 0)   // libvips holds pixels per millimetre
            encoded = encoded.copy(VImage::option()->set("xres", opts.dpi / 25.4)->set("yres", opts.dpi / 25.4));
        const int quality = std::clamp(opts.quality, 1, 100);
        if (format == "jpeg" || format == "jpg")
            save([&](const vips::VTarget& t) { encoded.jpegsave_target(t, VImage::option()->set("Q", quality)); });
        else if (format == "png")
            save([&](const vips::VTarget& t) { encoded.pngsave_target(t, VImage::option()->set("bitdepth", opts.bitDepth)); });
        else if (format == "webp")
            save([&](const vips::VTarget& t) { encoded.webpsave_target(t, VImage::option()->set("Q", quality)); });
        else if (format == "jp2") {
            save([&](const vips::VTarget& t) { encoded.jp2ksave_target(t, VImage::option()->set("Q", quality)); });
            // libvips writes no profile into a JPEG 2000 file.
            int profileSystemError = 0;
            QString profileError;
            if (const QByteArray icc = iccOf(encoded); !icc.isEmpty() && !putJp2Profile(written, icc, &profileError, &profileSystemError))
                return R::failSystem(profileError, profileSystemError);
        }
        else if (format == "psd") {
            int psdSystemError = 0;
            const QString psdError = writePsd(encoded, written, opts.dpi, iccOf(encoded), &psdSystemError);
            if (!psdError.isEmpty())
                return R::failSystem(psdError, psdSystemError);
        } else {
            const QString compression = opts.tiffCompression == QLatin1String("original") ? originalTiffCompression(metadataPath)
                                                                                           : opts.tiffCompression;
            save([&](const vips::VTarget& t) {
                encoded.tiffsave_target(t, VImage::option()->set("compression", tiffCompression(compression))
                                               ->set("Q", quality)->set("resunit", VIPS_FOREIGN_TIFF_RESUNIT_INCH));
            });
        }
        ExportMetadataOptions metadata;
        metadata.originalPath = metadataPath;
        metadata.keepMetadata = opts.keepMetadata;
        metadata.keepLocation = opts.keepLocation;
        metadata.size = QSize(encoded.width(), encoded.height());
        metadata.dpi = opts.dpi;
        int metadataSystemError = 0;
        const QString metadataError = writeExportMetadata(written, metadata, &metadataSystemError);
        if (!metadataError.isEmpty())
            return R::failSystem(metadataError, metadataSystemError);
    } catch (const VError& e) {
        const QString message = failure("Export failed", e, opts.cancel);
        return isCancelled(opts.cancel) ? R::fail(message) : R::failSystem(message, systemError);
    }
    if (isCancelled(opts.cancel))
        return R::fail(QStringLiteral("cancelled"));
    QString error;
    int commitError = 0;
    if (!staging.commit(&error, &commitError))
        return R::failSystem(error, commitError);
    return R::ok(true);
}

// The options as the format can hold them: JPEG and WebP keep 8 bits only.
ExportOptions heldBy(const ExportOptions& options)
{
    ExportOptions opts = options;
    const QString format = options.format.toLower();
    if (format == "jpeg" || format == "jpg" || format == "webp")
        opts.bitDepth = 8;
    return opts;
}

} // namespace

QStringList exportFormats()
{
    // JPEG 2000 only where libvips was built with OpenJPEG.
    static const QStringList formats = [] {
        initialize(QString());   // the writers are libvips' classes, known once it has started
        QStringList f{QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("tiff"), QStringLiteral("webp"), QStringLiteral("psd")};
        if (vips_type_find("VipsOperation", "jp2ksave") != 0)
            f << QStringLiteral("jp2");
        return f;
    }();
    return formats;
}

Result<bool> exportImage(const Source& source, const Stack& stack, const ExportOptions& options)
{
    using R = Result<bool>;
    if (const QString refused = refusal(options); !refused.isEmpty())
        return R::fail(refused);
    const ExportOptions opts = heldBy(options);
    try {
        QByteArray profile;
        auto pixels = outputPixels(source, stack, opts, &profile);
        if (!pixels)
            return R::fail(pixels.error);
        return writeEncoded(*pixels.value, opts, opts.metadataPath.isEmpty() ? source.path() : opts.metadataPath);
    } catch (const VError& e) {
        return R::fail(failure("Export failed", e, opts.cancel));
    }
}

Result<bool> exportPicture(const Picture& picture, const ExportOptions& options)
{
    using R = Result<bool>;
    if (const QString refused = refusal(options); !refused.isEmpty())
        return R::fail(refused);
    if (picture.isNull() || picture.format() == Picture::Format::Gray8)
        return R::fail(QStringLiteral("There is no picture to export."));
    const ExportOptions opts = heldBy(options);
    const bool deep = picture.format() == Picture::Format::Rgbx16;
    if (opts.bitDepth == 16 && !deep)
        return R::fail(QStringLiteral("An 8-bit picture cannot be written with 16 bits."));
    // libvips reads rows packed tight; a picture over padded rows is packed first.
    Picture packed = picture;
    const size_t rowBytes = size_t(picture.width()) * size_t(picture.bytesPerPixel());
    if (picture.stride() != std::ptrdiff_t(rowBytes)) {
        packed = Picture(picture.width(), picture.height(), picture.format());
        if (packed.isNull())
            return R::fail(QStringLiteral("Not enough memory for a %1×%2 picture.").arg(picture.width()).arg(picture.height()));
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(packed.row(y), picture.constRow(y), rowBytes);
        packed.setColorTagOf(picture);
    }
    try {
        // The fourth channel of 16-bit pixels is padding.
        VImage x = VImage::new_from_memory(const_cast<unsigned char*>(packed.constBits()), packed.sizeInBytes(), packed.width(),
                                           packed.height(), deep ? 4 : 3, deep ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR);
        if (deep)
            x = x.extract_band(0, VImage::option()->set("n", 3)).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16));
        if (deep && opts.bitDepth == 8)   // 65535 → 255, rounded
            x = ((x + 128.0) / 257.0).cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
        else
            x = x.copy();
        // A picture not tagged with a profile of its own holds sRGB, as the screen shows it.
        const bool profiled = picture.colorTag() == Picture::ColorTag::Icc && !picture.iccProfile().isEmpty();
        const QByteArray& icc = profiled ? picture.iccProfile() : srgbProfile();
        vips_image_set_blob_copy(x.get_image(), VIPS_META_ICC_NAME, icc.constData(), size_t(icc.size()));
        return writeEncoded(x, opts, opts.metadataPath);
    } catch (const VError& e) {
        return R::fail(failure("Export failed", e, opts.cancel));
    }
}

} // namespace vesk
