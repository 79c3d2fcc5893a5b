/*
 * Rewrites the metadata of an already exported image through Exiv2, and separately reads which
 * compression a TIFF uses. writeExportMetadata opens the exported file, takes its EXIF as the
 * base, lets copyExif and copyXmp merge in what the options allow from the original, sets the
 * resolution and writes the result back. The two copy helpers share the location filter, and both
 * reset an orientation tag to upright. Exiv2 reports failures as exceptions; they end here, as an
 * error text in one function and as the "deflate" fallback in the other.
 */
#include "ExportMetadata.h"

#include <cerrno>

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <string>

namespace vesk {

namespace {

// Tags that describe the original file's own pixels or layout: the written file has its own.
bool describesOriginalLayout(const std::string& key)
{
    // The resolution tags are listed too, so the original's resolution never travels: the output
    // has either its writer's value or the one from the dpi option.
    static const char* const layout[] = {
        "Exif.Image.ImageWidth", "Exif.Image.ImageLength", "Exif.Image.BitsPerSample", "Exif.Image.Compression",
        "Exif.Image.PhotometricInterpretation", "Exif.Image.StripOffsets", "Exif.Image.SamplesPerPixel",
        "Exif.Image.RowsPerStrip", "Exif.Image.StripByteCounts", "Exif.Image.PlanarConfiguration",
        "Exif.Image.Predictor", "Exif.Image.TileWidth", "Exif.Image.TileLength", "Exif.Image.TileOffsets",
        "Exif.Image.TileByteCounts", "Exif.Image.SampleFormat", "Exif.Image.ExtraSamples",
        "Exif.Image.InterColorProfile", "Exif.Image.SubIFDs", "Exif.Image.NewSubfileType",
        "Exif.Image.XResolution", "Exif.Image.YResolution", "Exif.Image.ResolutionUnit",
        "Exif.Image.JPEGInterchangeFormat", "Exif.Image.JPEGInterchangeFormatLength",
    };
    for (const char* k : layout)
        if (key == k)
            return true;
    // rfind with position 0 can match only at the start, so these are prefix tests that cover
    // whole groups, such as "Exif.SubImage1.Compression".
    return key.rfind("Exif.Thumbnail.", 0) == 0 || key.rfind("Exif.SubImage", 0) == 0;
}

// Takes EXIF and XMP keys alike. "Exif.Image.GPSTag" is the pointer to the GPS directory, so it
// has to go together with the entries it leads to.
bool isLocation(const std::string& key)
{
    return key.rfind("Exif.GPSInfo.", 0) == 0 || key == "Exif.Image.GPSTag" || key.rfind("Xmp.exif.GPS", 0) == 0;
}

void copyExif(const Exiv2::ExifData& from, Exiv2::ExifData& to, const ExportMetadataOptions& options)
{
    for (const auto& datum : from) {
        const std::string key = datum.key();
        if (describesOriginalLayout(key) || (!options.keepLocation && isLocation(key)))
            continue;
        // The written file's own value of a tag stays (a TIFF's layout is its own).
        if (to.findKey(Exiv2::ExifKey(key)) == to.end())
            to.add(datum);
    }
    // The pixels are written upright.
    if (to.findKey(Exiv2::ExifKey("Exif.Image.Orientation")) != to.end())
        to["Exif.Image.Orientation"] = uint16_t(1);
    // Only an existing X dimension triggers the update, but then both are set, as operator[] adds
    // a missing Y. An original of 6000 x 4000 exported at 1500 x 1000 thus says 1500 and 1000.
    if (to.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension")) != to.end()) {
        to["Exif.Photo.PixelXDimension"] = uint32_t(options.size.width());
        to["Exif.Photo.PixelYDimension"] = uint32_t(options.size.height());
    }
}

void copyXmp(const Exiv2::XmpData& from, Exiv2::XmpData& to, const ExportMetadataOptions& options)
{
    for (const auto& datum : from) {
        const std::string key = datum.key();
        if (key == "Xmp.tiff.ImageWidth" || key == "Xmp.tiff.ImageLength" || key == "Xmp.exif.PixelXDimension"
            || key == "Xmp.exif.PixelYDimension" || (!options.keepLocation && isLocation(key)))
            continue;
        // No look-up for an existing key as in copyExif: the caller passes an empty `to`.
        to.add(datum);
    }
    // XMP values are text, hence "1" where the EXIF tag takes a number.
    if (to.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation")) != to.end())
        to["Xmp.tiff.Orientation"] = "1";
}

} // namespace

QString writeExportMetadata(const QString& path, const ExportMetadataOptions& options, int* systemError)
{
    // Tells a failure while writing from an earlier one, such as an unreadable original, for which
    // `systemError` stays untouched.
    bool writing = false;
    try {
        auto written = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        written->readMetadata();
        // What the writer put there (a TIFF's layout, the resolution) is the base.
        Exiv2::ExifData exif = written->exifData();
        // IPTC and XMP start empty, not from the written file: without an original to copy,
        // whatever the file held of them is replaced by nothing.
        Exiv2::IptcData iptc;
        Exiv2::XmpData xmp;
        if (options.keepMetadata && !options.originalPath.isEmpty() && QFile::exists(options.originalPath)) {
            auto original = Exiv2::ImageFactory::open(QFile::encodeName(options.originalPath).toStdString());
            original->readMetadata();
            copyExif(original->exifData(), exif, options);
            iptc = original->iptcData();
            copyXmp(original->xmpData(), xmp, options);
        }
        if (options.dpi > 0) {
            // Rounds to the nearest whole number, as the rational has denominator 1: 299.7 becomes
            // 300/1.
            const int dpi = int(options.dpi + 0.5);
            exif["Exif.Image.XResolution"] = Exiv2::Rational(dpi, 1);
            exif["Exif.Image.YResolution"] = Exiv2::Rational(dpi, 1);
            // 2 means inches in EXIF, matching the option's dots per inch.
            exif["Exif.Image.ResolutionUnit"] = uint16_t(2);
        }
        if (exif.empty() && iptc.empty() && xmp.empty() && written->exifData().empty())
            return {};
        written->setExifData(exif);
        written->setIptcData(iptc);
        written->setXmpData(xmp);
        // Cleared so that a value left by an earlier call can't pass for the reason of a failed
        // write.
        errno = 0;
        writing = true;
        written->writeMetadata();
        return {};
    } catch (const Exiv2::AnyError& e) {
        // Exiv2 names the file operation that failed; its errno is the system's reason.
        const int code = e.code();
        const bool fileOperation = code == Exiv2::kerFileOpenFailed || code == Exiv2::kerTransferFailed
                                   || code == Exiv2::kerFileRenameFailed || code == Exiv2::kerImageWriteFailed
                                   || code == Exiv2::kerCallFailed || code == Exiv2::kerDataSourceOpenFailed;
        if (systemError && writing && fileOperation)
            *systemError = errno;
        return QStringLiteral("Writing the metadata failed: %1").arg(QString::fromStdString(e.what()));
    }
}

QString originalTiffCompression(const QString& path)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (image->imageType() != Exiv2::ImageType::tiff)
            return QStringLiteral("deflate");
        image->readMetadata();
        const auto it = image->exifData().findKey(Exiv2::ExifKey("Exif.Image.Compression"));
        // A TIFF without the tag gives 0 and so ends in the default, like any scheme not listed.
        switch (it == image->exifData().end() ? 0 : it->toLong()) {
        case 1: return QStringLiteral("none");
        case 5: return QStringLiteral("lzw");
        case 7: return QStringLiteral("jpeg");
        case 32773: return QStringLiteral("packbits");
        default: return QStringLiteral("deflate");
        }
    } catch (const Exiv2::AnyError&) {
        return QStringLiteral("deflate");
    }
}

} // namespace vesk
