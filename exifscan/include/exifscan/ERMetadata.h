#pragma once
// The result record of a reading, and the base of every format reader.
#include <cstdint>
#include <memory>
#include <string>

namespace exifscan {

class ERFStream;
class ERTiffImageFileDirectory;

class ERMetadata {
public:
    virtual ~ERMetadata();

    int32_t width = -1;        // full-size image; -1 when the file does not give it
    int32_t height = -1;
    int32_t orientation = -1;  // EXIF orientation as stored
    bool raw = false;          // set by each RAW reader's constructor
    // DateTimeOriginal as stored, its terminating zero included.
    std::string captureDate;
    // The colour model the file's own structure names: a JPEG's frame component count and the
    // photometric interpretation of a TIFF's first directory; -1 when the file does not give it.
    int32_t components = -1;
    int32_t photometric = -1;
    // The GPS position in degrees, north and east positive; only when the file gives both
    // coordinates in full.
    bool hasLocation = false;
    double latitude = 0;
    double longitude = 0;

    // Fills the fields; true when the file was read as far as the format needs.
    virtual bool read(std::shared_ptr<ERFStream>& stream) = 0;
    // Takes the capture date from a read EXIF directory.
    virtual bool storeInfoFromExifIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);

protected:
    ERMetadata() = default;
};

} // namespace exifscan
