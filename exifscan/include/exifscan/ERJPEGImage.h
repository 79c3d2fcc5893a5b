#pragma once
// JPEG: a walk over the markers, the Exif APP1 block read as TIFF.
#include "exifscan/ERMetadata.h"

#include <cstdint>
#include <map>

namespace exifscan {

// Markers without a length field, and how many bytes to step over from the marker's start.
extern const std::map<uint16_t, int> markerSkipLengths;

class ERJPEGImage : public ERMetadata {
public:
    bool read(std::shared_ptr<ERFStream>& stream) override;
    // The date, then PixelXDimension and PixelYDimension as the size.
    bool storeInfoFromExifIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory) override;
    bool readExifSegment(std::shared_ptr<ERFStream>& stream);
    bool storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory);
    static bool isFrameHeader(uint16_t marker);
};

} // namespace exifscan
