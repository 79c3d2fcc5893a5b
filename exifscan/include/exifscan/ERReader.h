#pragma once
// The library's entry: reads a file at construction, choosing the format by extension.
#include "exifscan/ERMetadata.h"

#include <cstdint>
#include <memory>
#include <string>

namespace exifscan {

class ERReader {
public:
    // Reads synchronously. A missing, unreadable or malformed file leaves `metadata` empty.
    explicit ERReader(const std::string& path);
    ~ERReader();

    // The text after the last point of the whole path (the whole path when it has none), unchanged.
    std::string getPathExtension(const std::string& path) const;

    std::shared_ptr<ERMetadata> metadata;  // the record when reading succeeded
};

// Reads an EXIF block held in memory, as a JPEG's APP1 segment carries it: the TIFF structure,
// with or without the leading "Exif\0\0". Orientation, capture date, pixel size and location;
// nullptr when the block is malformed.
std::shared_ptr<ERMetadata> readExifBlock(const uint8_t* data, uint64_t size);

} // namespace exifscan
