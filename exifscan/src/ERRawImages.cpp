/*
 * Reads three raw formats built on TIFF structures, filling a record's orientation, capture date
 * and pixel size. Each read takes IFD0 first, then the Exif directory, then the directory that
 * holds the full dimensions, and returns false at the first broken step. Offsets count from the
 * stream's baseOffset, which the RAF reader moves because its file holds two separate TIFF
 * structures.
 */
#include "exifscan/ERRawImages.h"

#include "ERTags.h"
#include "exifscan/ERFStream.h"
#include "exifscan/ERTiffHeader.h"

#include <cstring>

namespace exifscan {

namespace {

// The offset of the index-th SubIFD, when IFD0 lists that many.
bool subIFDOffset(const ERTiffImageFileDirectory& ifd0, size_t index, uint32_t& offset)
{
    // With index 1, an entry listing a single offset is refused and the output stays unwritten.
    auto entry = ifd0.entryForTag(tag::SubIFDs);
    if (!entry || entry->valueCount() <= index)
        return false;
    offset = (*entry->values)[index].longValue();
    return true;
}

// Expects the stream to stand at a TIFF header. Reading that header also sets the byte order in
// which the directory is then decoded.
DirectoryPtr readIFD0(std::shared_ptr<ERFStream>& stream, const std::vector<uint16_t>& tags)
{
    ERTiffHeader header;
    if (!header.read(stream, 42))
        return nullptr;
    return readDirectoryAt(stream, header.firstIFDOffset, tags);
}

// Sets big-endian explicitly, because a TIFF header read earlier may have left the stream
// little-endian. The position counts from the current baseOffset.
bool readOffsetAt(std::shared_ptr<ERFStream>& stream, int64_t at, uint32_t& offset)
{
    stream->byteOrder = ERBigEndian;
    stream->setOffsetInFile(at);
    return stream->readLong(offset);
}

} // namespace

// ARW

bool ERARWImage::storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeSingleValue(*directory, tag::Orientation, orientation);
}

bool ERARWImage::storeInfoFromSubIFD0(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeRequiredFullImageSize(*directory, width, height);
}

bool ERARWImage::read(std::shared_ptr<ERFStream>& stream)
{
    DirectoryPtr ifd0 = readIFD0(stream, {tag::Orientation, tag::SubIFDs, tag::ExifIFD});
    if (!ifd0 || !storeInfoFromMainIFD(ifd0))
        return false;
    // Without an Exif pointer the record holds the orientation only.
    if (!ifd0->entryForTag(tag::ExifIFD))
        return true;
    if (!readExifIFD(*this, stream, *ifd0))
        return false;
    uint32_t offset;
    // A file that lists no SubIFD keeps its record without a size, but one that is listed and
    // turns out unreadable or reduced fails the whole read.
    if (!subIFDOffset(*ifd0, 0, offset))
        return true;
    DirectoryPtr sub = readDirectoryAt(stream, offset, {tag::NewSubfileType, tag::ImageWidth, tag::ImageLength});
    return sub && storeInfoFromSubIFD0(sub);
}

// NEF

bool ERNefImage::storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    // Only an IFD0 that describes a 160 by 120 image is accepted. A missing or different dimension
    // rejects the file before the orientation is stored.
    uint32_t w, h;
    if (singleValue(*directory, tag::ImageWidth, w) != SingleValue::Found || w != 160)
        return false;
    if (singleValue(*directory, tag::ImageLength, h) != SingleValue::Found || h != 120)
        return false;
    return storeSingleValue(*directory, tag::Orientation, orientation);
}

bool ERNefImage::storeInfoFromSubIFD1(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeRequiredFullImageSize(*directory, width, height);
}

bool ERNefImage::read(std::shared_ptr<ERFStream>& stream)
{
    DirectoryPtr ifd0 = readIFD0(stream, {tag::ImageWidth, tag::ImageLength, tag::Orientation, tag::SubIFDs, tag::ExifIFD});
    if (!ifd0 || !storeInfoFromMainIFD(ifd0))
        return false;
    if (!readExifIFD(*this, stream, *ifd0))
        return false;
    uint32_t offset;
    // Index 1 is the second SubIFD. With fewer than two listed, the read still succeeds and the
    // size is left unset.
    if (!subIFDOffset(*ifd0, 1, offset))
        return true;
    DirectoryPtr sub = readDirectoryAt(stream, offset, {tag::NewSubfileType, tag::ImageWidth, tag::ImageLength});
    return sub && storeInfoFromSubIFD1(sub);
}

// RAF

bool ERRafImage::storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeSingleValue(*directory, tag::Orientation, orientation);
}

// Both sizes are optional here: an absent one leaves its field unchanged, and only an entry
// without exactly one value fails.
bool ERRafImage::storeInfoFromFujiTagsIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeSingleValue(*directory, tag::RafRawFullWidth, width)
        && storeSingleValue(*directory, tag::RafRawFullHeight, height);
}

// Relies on the caller having put baseOffset on the TIFF header and the position at 0.
bool ERRafImage::readMainIFD(std::shared_ptr<ERFStream>& stream)
{
    DirectoryPtr ifd0 = readIFD0(stream, {tag::Orientation, tag::ExifIFD});
    return ifd0 && storeInfoFromMainIFD(ifd0) && readExifIFD(*this, stream, *ifd0);
}

// This IFD0 serves only to point at the directory with the sizes. The pointer is mandatory, and
// its offset counts from the same base as the header.
bool ERRafImage::readFujiIFD(std::shared_ptr<ERFStream>& stream)
{
    DirectoryPtr pointers = readIFD0(stream, {tag::RafRawDirectory});
    if (!pointers)
        return false;
    uint32_t offset;
    if (singleValue(*pointers, tag::RafRawDirectory, offset) != SingleValue::Found)
        return false;
    DirectoryPtr sizes = readDirectoryAt(stream, offset, {tag::RafRawFullWidth, tag::RafRawFullHeight});
    return sizes && storeInfoFromFujiTagsIFD(sizes);
}

bool ERRafImage::read(std::shared_ptr<ERFStream>& stream)
{
    char signature[8];
    if (stream->readBuffer(signature, 8) != 8 || std::memcmp(signature, "FUJIFILM", 8) != 0)
        return false;
    // The 12 added to this offset below passes the JPEG start marker (2 bytes), the APP1 marker
    // (2), the segment length (2) and the Exif signature (6).
    uint32_t previewOffset;
    if (!readOffsetAt(stream, 84, previewOffset))
        return false;
    // The TIFF header of the preview's Exif block; the preview itself is never read.
    stream->baseOffset = static_cast<int64_t>(previewOffset) + 12;
    // Position 0 now means the new base: a preview offset of 148 puts the TIFF header at byte 160
    // of the file.
    stream->setOffsetInFile(0);
    if (!readMainIFD(stream))
        return false;

    // The base has to return to 0 before the next offset is read, since position 100 counts from
    // the start of the file.
    stream->baseOffset = 0;
    uint32_t rawOffset;
    if (!readOffsetAt(stream, 100, rawOffset))
        return false;
    stream->baseOffset = rawOffset;
    stream->setOffsetInFile(0);
    return readFujiIFD(stream);
}

} // namespace exifscan
