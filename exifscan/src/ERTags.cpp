/*
 * Holds the steps the format readers share: going to a directory, taking a single number from it,
 * and following IFD0's pointers to the Exif and GPS directories. Absent and malformed entries are
 * kept apart, because optional fields tolerate the first but not the second. GPS data is the
 * exception, where either one just leaves the record without a location.
 */
#include "ERTags.h"

#include "exifscan/ERFStream.h"

#include <cmath>

namespace exifscan {

DirectoryPtr readDirectoryAt(std::shared_ptr<ERFStream>& stream, int64_t offset, const std::vector<uint16_t>& tags)
{
    stream->setOffsetInFile(offset);
    auto directory = std::make_shared<ERTiffImageFileDirectory>();
    if (!directory->read(stream, tags))
        return nullptr;
    return directory;
}

SingleValue singleValue(const ERTiffImageFileDirectory& directory, uint16_t tag, uint32_t& out)
{
    auto entry = directory.entryForTag(tag);
    if (!entry)
        return SingleValue::Absent;
    // The output is written only on Found, so callers must check the result before they use it.
    if (entry->valueCount() != 1)
        return SingleValue::Broken;
    out = entry->values->front().longValue();
    return SingleValue::Found;
}

bool storeSingleValue(const ERTiffImageFileDirectory& directory, uint16_t tag, int32_t& field, bool required)
{
    uint32_t v;
    switch (singleValue(directory, tag, v)) {
    case SingleValue::Absent: return !required;
    case SingleValue::Broken: return false;
    // Values above INT32_MAX come out negative: 4294967295 is stored as -1.
    case SingleValue::Found: field = static_cast<int32_t>(v); return true;
    }
    return false;
}

bool readExifIFD(ERMetadata& record, std::shared_ptr<ERFStream>& stream, const ERTiffImageFileDirectory& ifd0,
                 const std::vector<uint16_t>& extraTags)
{
    uint32_t exifOffset;
    switch (singleValue(ifd0, tag::ExifIFD, exifOffset)) {
    case SingleValue::Absent: return true;
    case SingleValue::Broken: return false;
    case SingleValue::Found: break;
    }
    // The record can only find tags that are asked for here, so a reader that stores more passes
    // them as extraTags, as the JPEG reader does for the pixel dimensions.
    std::vector<uint16_t> tags{tag::DateTimeOriginal, tag::OffsetTimeOriginal};
    tags.insert(tags.end(), extraTags.begin(), extraTags.end());
    DirectoryPtr exif = readDirectoryAt(stream, exifOffset, tags);
    return exif && record.storeInfoFromExifIFD(exif);
}

namespace {

// Degrees, minutes and seconds as three rationals, signed by the reference ("S" or "W" negative).
bool coordinate(const ERTiffImageFileDirectory& gps, uint16_t valueTag, uint16_t refTag, char negative, double limit, double& out)
{
    const auto value = gps.entryForTag(valueTag);
    const auto ref = gps.entryForTag(refTag);
    if (!value || !value->values || value->values->size() != 3 || !ref || !ref->values || ref->values->empty())
        return false;
    const auto& v = *value->values;
    // For example, 40, 30 and 36 give 40 + 0.5 + 0.01 = 40.51. A rational with a zero denominator
    // becomes infinite or NaN, which the isfinite test below turns away.
    const double degrees = v[0].doubleValue() + v[1].doubleValue() / 60 + v[2].doubleValue() / 3600;
    if (!std::isfinite(degrees) || degrees < 0 || degrees > limit)
        return false;
    // The negative letter also selects its partner: 'S' pairs with 'N' and 'W' with 'E'. Any other
    // reference returns false even though the output has been written by then.
    const char r = ref->values->front().charValue();
    out = r == negative ? -degrees : degrees;
    return r == negative || r == (negative == 'S' ? 'N' : 'E');
}

} // namespace

void readGPSIFD(ERMetadata& record, std::shared_ptr<ERFStream>& stream, const ERTiffImageFileDirectory& ifd0)
{
    uint32_t gpsOffset;
    if (singleValue(ifd0, tag::GPSIFD, gpsOffset) != SingleValue::Found)
        return;
    DirectoryPtr gps = readDirectoryAt(stream, gpsOffset,
        {tag::GPSLatitudeRef, tag::GPSLatitude, tag::GPSLongitudeRef, tag::GPSLongitude});
    // Both coordinates go into locals first, so the record receives a complete position or none,
    // never a latitude alone.
    double latitude = 0, longitude = 0;
    if (!gps || !coordinate(*gps, tag::GPSLatitude, tag::GPSLatitudeRef, 'S', 90, latitude)
        || !coordinate(*gps, tag::GPSLongitude, tag::GPSLongitudeRef, 'W', 180, longitude))
        return;
    record.hasLocation = true;
    record.latitude = latitude;
    record.longitude = longitude;
}

bool storeRequiredFullImageSize(const ERTiffImageFileDirectory& directory, int32_t& width, int32_t& height)
{
    uint32_t subfileType;
    // Bit 0 marks a reduced image, so a type of 0 passes and 1 is refused. A missing type fails
    // too, whereas the TIFF reader takes an IFD0 without one as full size.
    if (singleValue(directory, tag::NewSubfileType, subfileType) != SingleValue::Found || (subfileType & 1))
        return false;
    return storeSingleValue(directory, tag::ImageWidth, width, true)
        && storeSingleValue(directory, tag::ImageLength, height, true);
}

} // namespace exifscan
