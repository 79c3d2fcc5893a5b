/*
 * Chooses a reader by file extension alone, runs it on the file and keeps the record only if the
 * read succeeds. An extension that is not in the table leaves metadata untouched and creates no
 * stream. An Exif block already in memory has its own way in, which reuses the JPEG reader's
 * segment parsing.
 */
#include "exifscan/ERReader.h"

#include "exifscan/ERFStream.h"
#include "exifscan/ERJPEGImage.h"
#include "exifscan/ERRawImages.h"
#include "exifscan/ERTiffImage.h"

#include <cstring>
#include <utility>

namespace exifscan {

namespace {

using Factory = std::shared_ptr<ERMetadata> (*)();

template <typename T> std::shared_ptr<ERMetadata> make() { return std::make_shared<T>(); }

const std::pair<const char*, Factory> kReaderByExtension[] = {
    {"tiff", make<ERTiffImage>}, {"tif", make<ERTiffImage>}, {"dng", make<ERDNGImage>},
    {"nef", make<ERNefImage>},   {"cr2", make<ERCR2Image>},  {"raf", make<ERRafImage>},
    {"arw", make<ERARWImage>},   {"jpeg", make<ERJPEGImage>}, {"jpg", make<ERJPEGImage>},
    {"nrw", make<ERNRWImage>},   {"3fr", make<ER3FRImage>},
};

std::string lowercaseAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

ERReader::ERReader(const std::string& path)
{
    const std::string extension = lowercaseAscii(getPathExtension(path));
    for (const auto& [name, factory] : kReaderByExtension) {
        if (extension != name)
            continue;
        std::shared_ptr<ERMetadata> reader = factory();
        auto stream = std::make_shared<ERFStream>(path);
        // A reader may have filled some fields before it failed, so a failed record is dropped
        // whole.
        if (reader->read(stream))
            metadata = std::move(reader);
        return;
    }
}

ERReader::~ERReader() = default;

std::shared_ptr<ERMetadata> readExifBlock(const uint8_t* data, uint64_t size)
{
    if (!data)
        return nullptr;
    auto stream = std::make_shared<ERFStream>(data, size);
    // The signature is optional: the TIFF header is expected at byte 6 with it and at byte 0
    // without it. readExifSegment takes the position set here as the base for offsets.
    if (size >= 6 && std::memcmp(data, "Exif\0\0", 6) == 0)
        stream->setOffsetInFile(6);
    auto record = std::make_shared<ERJPEGImage>();
    if (!record->readExifSegment(stream))
        return nullptr;
    return record;
}

std::string ERReader::getPathExtension(const std::string& path) const
{
    // A path without a dot comes back whole, so a file called just "jpg" still matches the table.
    const auto point = path.rfind('.');
    return point == std::string::npos ? path : path.substr(point + 1);
}

} // namespace exifscan
