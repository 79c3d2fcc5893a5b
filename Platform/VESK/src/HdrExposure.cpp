// The exposure compensation of a bracket, from its EXIF.
#include "vesk/Hdr.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

namespace vesk::hdr {

// An absent tag and any Exiv2 error both come back as nullopt, so a caller can tell "no value"
// from a real bias of 0.
std::optional<double> exposureBias(const QString& path)
{
    try {
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
        if (!image.get())
            return std::nullopt;
        image->readMetadata();
        const Exiv2::ExifData& exif = image->exifData();
        const auto it = exif.findKey(Exiv2::ExifKey("Exif.Photo.ExposureBiasValue"));
        if (it == exif.end() || it->count() == 0)
            return std::nullopt;
        const Exiv2::Rational r = it->toRational();
        // The tag is a signed fraction in stops, so -4/3 gives about -1.33; a zero denominator has
        // no value to give.
        if (r.second == 0)
            return std::nullopt;
        return double(r.first) / double(r.second);
    } catch (const Exiv2::AnyError&) {
        return std::nullopt;
    }
}

} // namespace vesk::hdr
