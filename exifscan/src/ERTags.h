#pragma once
// Tags the readers ask for, and the rules they share for taking values from entries.
#include "exifscan/ERMetadata.h"
#include "exifscan/ERTiffImageFileDirectory.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace exifscan {

namespace tag {
constexpr uint16_t NewSubfileType = 254;
constexpr uint16_t ImageWidth = 256;
constexpr uint16_t ImageLength = 257;
constexpr uint16_t Orientation = 274;
constexpr uint16_t SubIFDs = 330;
constexpr uint16_t ExifIFD = 34665;
constexpr uint16_t GPSIFD = 34853;
constexpr uint16_t GPSLatitudeRef = 1;
constexpr uint16_t GPSLatitude = 2;
constexpr uint16_t GPSLongitudeRef = 3;
constexpr uint16_t GPSLongitude = 4;
constexpr uint16_t PhotometricInterpretation = 262;
constexpr uint16_t DateTimeOriginal = 0x9003;
constexpr uint16_t OffsetTimeOriginal = 0x9011;
constexpr uint16_t PixelXDimension = 0xA002;
constexpr uint16_t PixelYDimension = 0xA003;
constexpr uint16_t RafRawDirectory = 0xF000;
constexpr uint16_t RafRawFullWidth = 0xF001;
constexpr uint16_t RafRawFullHeight = 0xF002;
} // namespace tag

using DirectoryPtr = std::shared_ptr<ERTiffImageFileDirectory>;

// Moves to the offset (from the stream's base) and reads a directory there; empty on failure.
DirectoryPtr readDirectoryAt(std::shared_ptr<ERFStream>& stream, int64_t offset, const std::vector<uint16_t>& tags);

enum class SingleValue { Absent, Found, Broken };
// The single-value rule: a number counts only from an entry with exactly one value.
SingleValue singleValue(const ERTiffImageFileDirectory& directory, uint16_t tag, uint32_t& out);
// Stores the tag's value bit for bit into field; absent leaves it unchanged (or fails when required).
bool storeSingleValue(const ERTiffImageFileDirectory& directory, uint16_t tag, int32_t& field, bool required = false);
// Reads the EXIF directory IFD0 points to, asking for the date and `extraTags`, and hands it to the
// record's storeInfoFromExifIFD; true when IFD0 has no pointer, false when it or the directory is broken.
bool readExifIFD(ERMetadata& record, std::shared_ptr<ERFStream>& stream, const ERTiffImageFileDirectory& ifd0,
                 const std::vector<uint16_t>& extraTags = {});
// Reads the GPS directory IFD0 points to into the record's location. A missing or broken
// directory only leaves the record without a location: it never fails the reading.
void readGPSIFD(ERMetadata& record, std::shared_ptr<ERFStream>& stream, const ERTiffImageFileDirectory& ifd0);
// NewSubfileType is required and must mark the full-size image; then width and height, both required.
bool storeRequiredFullImageSize(const ERTiffImageFileDirectory& directory, int32_t& width, int32_t& height);

} // namespace exifscan
