/*
 * Answers questions about image files by trying readers in turn. The extension alone sends a file
 * to LibRaw, and such a file does not fall back to another reader for its size, thumbnail or EXIF;
 * other files go to Qt first and then libvips for size and thumbnails, and to libvips directly for
 * metadata. The metadata map is built on the size lookup, so a file without a readable size has no
 * metadata at all. Failures come back as empty values, not exceptions from libvips. The one shared
 * state is the library's start, which each libvips route makes sure of before opening a file.
 */
#include "RVCore/RVImageUtils.h"

#include "RVFoundation/RVLog.h"

#include "vesk/ImageFiles.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QImageReader>

#include <libraw/libraw.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace {
// These helpers may run before the engine is started; libvips tolerates a second start.
void ensureVips()
{
    // Threads arriving together wait here until the first has finished the start. A failed start
    // is logged once and not tried again, because call_once counts it as done.
    static std::once_flag once;
    std::call_once(once, [] {
        if (!vesk::startImageLibrary("CorvaneVarion"))
            RV_LOG_ERROR(QStringLiteral("!vips_init"));
    });
}

// libvips reads only the header here; pixels are never decoded.
std::optional<vips::VImage> header(const QString& path)
{
    ensureVips();
    try {
        return vesk::openImageFile(QFile::encodeName(path).toStdString(),
                                   vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
    } catch (const vips::VError&) {
        return std::nullopt;
    }
}

QString field(const vips::VImage& image, const char* name)
{
    // get_typeof gives 0 for a field the image lacks; asking first keeps an ordinary absence from
    // becoming an exception.
    if (image.get_typeof(name) == 0)
        return {};
    try {
        const QString raw = QString::fromUtf8(image.get_string(name));
        // libvips writes "value (description)"; keep the value.
        const qsizetype paren = raw.indexOf(QLatin1String(" ("));
        // "28/10 (f/2.8, Rational, 1 component, 8 bytes)" has its " (" at 5, so "28/10" remains.
        // Text without a description is kept whole.
        return (paren > 0 ? raw.left(paren) : raw).trimmed();
    } catch (const vips::VError&) {
        return {};
    }
}

QByteArray blob(const vips::VImage& image, const char* name)
{
    if (image.get_typeof(name) == 0)
        return {};
    try {
        size_t length = 0;
        const void* data = image.get_blob(name, &length);
        // libvips keeps ownership of the block, so the bytes are copied to outlive the image.
        return QByteArray(static_cast<const char*>(data), qsizetype(length));
    } catch (const vips::VError&) {
        return {};
    }
}

struct RawInfo {
    QSizeF size;
    QImage thumbnail;
    QVariantMap exif;
};

std::optional<RawInfo> readRaw(const QString& path, bool withThumbnail)
{
    // On the heap because a LibRaw object is large for a thread's stack. Its destructor closes the
    // file on each return.
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return std::nullopt;
    RawInfo info;
    const auto& s = raw->imgdata.sizes;
    // Flips 5 and 6 are quarter turns, so the sides swap: a 6000×4000 sensor picture with flip 6
    // is reported as 4000×6000. A half turn, 3, leaves them alone.
    const bool turned = s.flip == 5 || s.flip == 6;
    info.size = turned ? QSizeF(s.height, s.width) : QSizeF(s.width, s.height);
    const auto& id = raw->imgdata.idata;
    const auto& other = raw->imgdata.other;
    // Exposure, aperture, ISO and focal length are numbers here, while exifWithPath gives text
    // such as "1/125" for other files. Readers of the map must accept both, and there is no
    // DateTimeOriginal from this route.
    info.exif = {{QStringLiteral("Make"), QString::fromLatin1(id.make)},
                 {QStringLiteral("Model"), QString::fromLatin1(id.model)},
                 {QStringLiteral("LensModel"), QString::fromLatin1(raw->imgdata.lens.Lens)},
                 {QStringLiteral("ExposureTime"), other.shutter},
                 {QStringLiteral("FNumber"), other.aperture},
                 {QStringLiteral("ISO"), other.iso_speed},
                 {QStringLiteral("FocalLength"), other.focal_len}};
    // A missing or unreadable preview is no failure: the size and EXIF are still returned, with a
    // null thumbnail.
    if (withThumbnail && raw->unpack_thumb() == LIBRAW_SUCCESS) {
        int error = 0;
        if (libraw_processed_image_t* t = raw->dcraw_make_mem_thumb(&error)) {
            // Previews stored in another form than JPEG are passed over and leave the thumbnail
            // null.
            if (t->type == LIBRAW_IMAGE_JPEG)
                info.thumbnail = QImage::fromData(t->data, int(t->data_size));
            // LibRaw allocated this block and must release it. The QImage has decoded its own
            // pixels by then.
            LibRaw::dcraw_clear_mem(t);
        }
    }
    return info;
}

// Entries must be lower case and without a dot, since isRawImage compares them with a lowered
// suffix.
const QStringList kRawExtensions{
    QStringLiteral("3fr"), QStringLiteral("arw"), QStringLiteral("cr2"), QStringLiteral("cr3"), QStringLiteral("crw"),
    QStringLiteral("dcr"), QStringLiteral("dng"), QStringLiteral("erf"), QStringLiteral("iiq"), QStringLiteral("kdc"),
    QStringLiteral("mef"), QStringLiteral("mos"), QStringLiteral("mrw"), QStringLiteral("nef"), QStringLiteral("nrw"),
    QStringLiteral("orf"), QStringLiteral("pef"), QStringLiteral("raf"), QStringLiteral("raw"), QStringLiteral("rw2"),
    QStringLiteral("rwl"), QStringLiteral("sr2"), QStringLiteral("srf"), QStringLiteral("srw"), QStringLiteral("x3f"),
};
} // namespace

QStringList RVImageUtils::rawExtensions() { return kRawExtensions; }

bool RVImageUtils::isRawImage(const QString& path)
{
    // Judged by name, without opening the file. suffix() takes what follows the last dot, so
    // "shot.1.CR2" gives "cr2".
    return kRawExtensions.contains(QFileInfo(path).suffix().toLower());
}

QSizeF RVImageUtils::sizeForImageWithPath(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {0, 0};
    if (isRawImage(path)) {
        if (auto raw = readRaw(path, false))
            return raw->size;
        return {0, 0};
    }
    QImageReader reader(path);
    // The content decides the format, so a PNG named .jpg is still read.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (reader.canRead()) {
        QSize s = reader.size();
        if (s.isValid()) {
            // size() reports the stored size, before any turn. The Rotate90 bit is also set in the
            // 270-degree and the mirrored quarter turns, so this one test catches all four.
            if (reader.transformation() & QImageIOHandler::TransformationRotate90)
                s.transpose();
            return s;
        }
    }
    if (auto image = header(path)) {
        QSizeF s(image->width(), image->height());
        // Orientations 5 to 8 are the quarter turns, where width and height swap. A file without
        // the tag counts as 1, upright.
        const int orientation = image->get_typeof(VIPS_META_ORIENTATION) ? image->get_int(VIPS_META_ORIENTATION) : 1;
        return orientation >= 5 ? s.transposed() : s;
    }
    return {0, 0};
}

bool RVImageUtils::canOpenImageAtURL(const QUrl& url)
{
    // A URL that is not a local file gives an empty path, which ends as 0×0 and so as false.
    const QSizeF s = sizeForImageWithPath(url.toLocalFile());
    return s.width() > 0 && s.height() > 0;
}

QImage RVImageUtils::thumbnailJPEGFromImageAtPath(const QString& path, const QSizeF& size)
{
    const QSize fit = size.toSize();
    if (fit.isEmpty() || !QFileInfo(path).isFile())
        return {};
    QImage picture;
    if (isRawImage(path)) {
        if (auto raw = readRaw(path, true))
            picture = raw->thumbnail;
    } else {
        QImageReader reader(path);
        reader.setDecideFormatFromContent(true);
        reader.setAutoTransform(true);
        if (reader.canRead()) {
            const QSize full = reader.size();
            // Scaling while reading saves decoding at full size: 6000×4000 into 300×300 is read as
            // 300×200. This size applies before the automatic turn, so a turned picture can still
            // miss the box until the last scaling below.
            if (full.isValid())
                reader.setScaledSize(full.scaled(fit.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio));
            picture = reader.read();
        }
        // Formats Qt cannot read get a second try through libvips.
        if (picture.isNull()) {
            ensureVips();
            try {
                vips::VImage t = vesk::openImageFile(QFile::encodeName(path).toStdString(),
                                                     vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL))
                                     .thumbnail_image(fit.width(), vips::VImage::option()->set("height", fit.height()));
                // QImage gets plain 8-bit sRGB; bands past the third, such as alpha, are cut off
                // next.
                t = t.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
                if (t.bands() > 3)
                    t = t.extract_band(0, vips::VImage::option()->set("n", 3));
                size_t length = 0;
                void* buffer = nullptr;
                // An in-memory PNG carries the pixels from libvips to Qt. The buffer comes from
                // GLib's allocator, hence g_free.
                t.write_to_buffer(".png", &buffer, &length);
                picture = QImage::fromData(static_cast<const uchar*>(buffer), int(length));
                g_free(buffer);
            } catch (const vips::VError& e) {
                RV_LOG_WARNING(QStringLiteral("!vips thumbnail(%1): %2").arg(path, QString::fromUtf8(e.what())));
            }
        }
    }
    if (picture.isNull())
        return {};
    // Brings each route's picture to the box, upwards too: a 160×120 preview asked for at 640×480
    // is enlarged.
    return picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QVariantMap RVImageUtils::metadataWithPath(const QString& path)
{
    QVariantMap metadata;
    const QSizeF size = sizeForImageWithPath(path);
    if (size.isEmpty())
        return metadata;
    metadata.insert(QStringLiteral("PixelWidth"), size.width());
    metadata.insert(QStringLiteral("PixelHeight"), size.height());
    metadata.insert(QStringLiteral("{Exif}"), exifWithPath(path));
    // A camera file is developed to 16 bits a channel, whatever its sensor's own depth.
    if (isRawImage(path))
        metadata.insert(QStringLiteral("Depth"), 16);
    else if (auto image = header(path)) {
        // The tag as stored. PixelWidth and PixelHeight above are already turned by it, so a
        // reader must not swap them again.
        metadata.insert(QStringLiteral("Orientation"),
                        image->get_typeof(VIPS_META_ORIENTATION) ? image->get_int(VIPS_META_ORIENTATION) : 1);
        const QByteArray exif = blob(*image, VIPS_META_EXIF_NAME);
        if (!exif.isEmpty())
            metadata.insert(QStringLiteral("ExifData"), exif);
        const QByteArray icc = blob(*image, VIPS_META_ICC_NAME);
        if (!icc.isEmpty()) {
            metadata.insert(QStringLiteral("ICCProfile"), icc);
            // A profile Qt cannot parse has an empty description; the raw profile stays in the map
            // without a name.
            const QString name = QColorSpace::fromIccProfile(icc).description();
            if (!name.isEmpty())
                metadata.insert(QStringLiteral("ProfileName"), name);
        }
        const VipsBandFormat format = image->format();
        // Signed and unsigned 16-bit count as 16, float as 32, and other formats fall to 8.
        metadata.insert(QStringLiteral("Depth"), format == VIPS_FORMAT_USHORT || format == VIPS_FORMAT_SHORT ? 16
                                                 : format == VIPS_FORMAT_FLOAT ? 32 : 8);
        // A TIFF's own resolution, in its own unit (2 inches, 3 centimetres).
        if (image->get_typeof("resolution-unit") != 0 && image->xres() > 0) {
            const bool cm = QByteArray(image->get_string("resolution-unit")) == "cm";
            // libvips holds pixels per millimetre: 11.811 × 25.4 rounds to 300 per inch, and 11.8
            // × 10 gives 118 per centimetre. The DPI entries are in inches either way, so 118
            // becomes 299.72.
            const double x = std::round(image->xres() * (cm ? 10.0 : 25.4)), y = std::round(image->yres() * (cm ? 10.0 : 25.4));
            metadata.insert(QStringLiteral("{TIFF}"), QVariantMap{{QStringLiteral("XResolution"), x},
                                                                 {QStringLiteral("YResolution"), y},
                                                                 {QStringLiteral("ResolutionUnit"), cm ? 3 : 2}});
            metadata.insert(QStringLiteral("DPIWidth"), cm ? x * 2.54 : x);
            metadata.insert(QStringLiteral("DPIHeight"), cm ? y * 2.54 : y);
        }
    }
    return metadata;
}

QVariantMap RVImageUtils::metadataWithPath(const QString& path, const QVariantMap& properties)
{
    QVariantMap metadata = metadataWithPath(path);
    // Replaces whole top-level entries: a given "{Exif}" takes the place of the file's map and is
    // not merged into it.
    for (auto it = properties.begin(); it != properties.end(); ++it)
        metadata.insert(it.key(), it.value());
    return metadata;
}

QVariantMap RVImageUtils::exifWithPath(const QString& path)
{
    if (isRawImage(path)) {
        if (auto raw = readRaw(path, false))
            return raw->exif;
        return {};
    }
    auto image = header(path);
    if (!image)
        return {};
    QVariantMap exif;
    // Camera facts sit in the main directory, ifd0, and shot facts in the EXIF one, ifd2. Fields
    // that are absent or empty get no key.
    const std::pair<const char*, const char*> fields[] = {
        {"Make", "exif-ifd0-Make"},
        {"Model", "exif-ifd0-Model"},
        {"LensModel", "exif-ifd2-LensModel"},
        {"ExposureTime", "exif-ifd2-ExposureTime"},
        {"FNumber", "exif-ifd2-FNumber"},
        {"ISO", "exif-ifd2-ISOSpeedRatings"},
        {"FocalLength", "exif-ifd2-FocalLength"},
        {"DateTimeOriginal", "exif-ifd2-DateTimeOriginal"},
    };
    for (const auto& [key, name] : fields) {
        const QString value = field(*image, name);
        if (!value.isEmpty())
            exif.insert(QString::fromLatin1(key), value);
    }
    return exif;
}

QImage RVImageUtils::cgImageFromCGImage(const QImage& image, const QSizeF& size, const QString& colorSpace, int depth)
{
    Q_UNUSED(colorSpace);   // pictures are sRGB; other spaces are applied where files are written
    if (image.isNull())
        return {};
    // An empty size keeps the picture's own; any other is filled exactly, stretching if the
    // proportions differ.
    QImage out = size.isEmpty() ? image : image.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Neither format carries transparency. A depth of 8 or less gives 8 bits a channel, anything
    // above gives 16.
    return out.convertToFormat(depth > 8 ? QImage::Format_RGBX64 : QImage::Format_RGB888);
}

QString RVImageUtils::colorSpaceNameForCode(qint64 code)
{
    switch (code) {
    case 2: return QStringLiteral("adobergb");
    case 3: return QStringLiteral("prophoto");
    case 4: return QStringLiteral("displayp3");
    default: return QStringLiteral("srgb");
    }
}
