#include "exifscan/ERJPEGImage.h"

#include "ERTags.h"
#include "exifscan/ERFStream.h"
#include "exifscan/ERTiffHeader.h"

#include <algorithm>
#include <cstring>

namespace exifscan {

const std::map<uint16_t, int> markerSkipLengths = {
    {0xFFD8, 2}, {0xFFD0, 2}, {0xFFD1, 2}, {0xFFD2, 2}, {0xFFD3, 2}, {0xFFD4, 2},
    {0xFFD5, 2}, {0xFFD6, 2}, {0xFFD7, 2}, {0xFFD9, 2}, {0xFFDD, 4},
};

namespace {
constexpr uint16_t kSOI = 0xFFD8;
constexpr uint16_t kAPP1 = 0xFFE1;
constexpr uint16_t kSOF0 = 0xFFC0;
constexpr uint16_t kSOS = 0xFFDA;
constexpr uint16_t kEOI = 0xFFD9;
} // namespace

bool ERJPEGImage::storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeSingleValue(*directory, tag::Orientation, orientation);
}

bool ERJPEGImage::storeInfoFromExifIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return ERMetadata::storeInfoFromExifIFD(directory)
        && storeSingleValue(*directory, tag::PixelXDimension, width)
        && storeSingleValue(*directory, tag::PixelYDimension, height);
}

bool ERJPEGImage::readExifSegment(std::shared_ptr<ERFStream>& stream)
{
    // TIFF offsets inside the block count from its header.
    stream->baseOffset += stream->offsetInFile();
    ERTiffHeader header;
    if (!header.read(stream, 42))
        return false;
    DirectoryPtr ifd0 = readDirectoryAt(stream, header.firstIFDOffset, {tag::Orientation, tag::ExifIFD, tag::GPSIFD});
    if (!ifd0 || !storeInfoFromMainIFD(ifd0) || !readExifIFD(*this, stream, *ifd0, {tag::PixelXDimension, tag::PixelYDimension}))
        return false;
    readGPSIFD(*this, stream, *ifd0);
    return true;
}

bool ERJPEGImage::isFrameHeader(uint16_t marker)
{
    // SOF0 to SOF15; C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding) are not frames.
    return marker >= 0xFFC0 && marker <= 0xFFCF && marker != 0xFFC4 && marker != 0xFFC8 && marker != 0xFFCC;
}

bool ERJPEGImage::read(std::shared_ptr<ERFStream>& stream)
{
    stream->byteOrder = ERBigEndian;
    uint16_t marker;
    if (!stream->readShort(marker) || marker != kSOI)
        return false;

    uint16_t widthMax = 0, heightMax = 0;
    // Once the EXIF block has given the size the answer stands: a fault further on only ends the walk.
    const auto sizeKnown = [this] { return width > 0 && height > 0; };
    bool more = stream->readShort(marker);
    // The frame header precedes the scan, so the walk ends at the start of scan (or the end of
    // the image): the entropy-coded data and anything appended after it are never read. It ends
    // at the frame header when the EXIF block, which comes before it, has given the size.
    while (more && marker != kSOS && marker != kEOI) {
        const int64_t markerEnd = stream->offsetInFile();
        if (marker == kAPP1) {
            uint16_t length;
            if (!stream->readShort(length))
                return sizeKnown();
            const int64_t payload = stream->offsetInFile();
            const int64_t savedBase = stream->baseOffset;
            char signature[4];
            if (stream->readBuffer(signature, 4) != 4)
                return sizeKnown();
            if (!sizeKnown() && std::memcmp(signature, "Exif", 4) == 0) {
                char pad[2];
                if (stream->readBuffer(pad, 2) != 2 || !readExifSegment(stream))
                    return false;
            }
            stream->baseOffset = savedBase;
            stream->setOffsetInFile(payload + length - 2);
        } else if (isFrameHeader(marker)) {
            uint16_t length, lines, samplesPerLine;
            uint8_t precision, frameComponents;
            if (!stream->readShort(length))
                return sizeKnown();
            const int64_t payload = stream->offsetInFile();
            if (!stream->readByte(precision) || !stream->readShort(lines) || !stream->readShort(samplesPerLine)
                || !stream->readByte(frameComponents))
                return sizeKnown();
            if (components < 0)
                components = frameComponents;
            if (marker == kSOF0) {
                heightMax = std::max(heightMax, lines);
                widthMax = std::max(widthMax, samplesPerLine);
            }
            if (sizeKnown())
                break;
            stream->setOffsetInFile(payload + length - 2);
        } else if (auto skip = markerSkipLengths.find(marker); skip != markerSkipLengths.end()) {
            stream->setOffsetInFile(markerEnd + skip->second);
        } else {
            uint16_t length;
            if (!stream->readShort(length))
                return sizeKnown();
            stream->setOffsetInFile(stream->offsetInFile() + length - 2);
        }
        stream->byteOrder = ERBigEndian;
        more = stream->readShort(marker);
    }

    if ((width < 0 || height < 0) && widthMax != 0 && heightMax != 0) {
        width = widthMax;
        height = heightMax;
    }
    return true;
}

} // namespace exifscan
