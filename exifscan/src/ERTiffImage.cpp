/*
 * Reads a TIFF file by finding the directory that describes the full-size image and taking width
 * and height from it. IFD0 is used unless its subfile type marks it as reduced, in which case its
 * SubIFDs are searched in list order. Orientation, photometric interpretation, Exif and GPS data
 * come from IFD0 whichever directory supplies the size.
 */
#include "exifscan/ERTiffImage.h"

#include "ERTags.h"
#include "exifscan/ERFStream.h"
#include "exifscan/ERTiffHeader.h"

#include <set>

namespace exifscan {

namespace {

enum class Reduced { No, Yes, Broken };

// Only bit 0 counts: types 0 and 2 are full size, 1 and 3 are reduced. A directory without the
// entry is taken as full size.
Reduced isReducedImage(const ERTiffImageFileDirectory& directory)
{
    uint32_t subfileType;
    switch (singleValue(directory, tag::NewSubfileType, subfileType)) {
    case SingleValue::Absent: return Reduced::No;
    case SingleValue::Broken: return Reduced::Broken;
    case SingleValue::Found: return (subfileType & 1) ? Reduced::Yes : Reduced::No;
    }
    return Reduced::Broken;
}

} // namespace

bool ERTiffImage::storeInfoFromMainIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeSingleValue(*directory, tag::Orientation, orientation);
}

// Missing dimensions are tolerated and leave the fields as they were; a malformed entry fails.
bool ERTiffImage::storeInfoFromFullImageIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    return storeSingleValue(*directory, tag::ImageWidth, width)
        && storeSingleValue(*directory, tag::ImageLength, height);
}

bool ERTiffImage::read(std::shared_ptr<ERFStream>& stream)
{
    ERTiffHeader header;
    if (!header.read(stream, 42))
        return false;
    DirectoryPtr ifd0 = readDirectoryAt(stream, header.firstIFDOffset,
        {tag::NewSubfileType, tag::ImageWidth, tag::ImageLength, tag::Orientation, tag::SubIFDs, tag::ExifIFD,
         tag::PhotometricInterpretation, tag::GPSIFD});
    if (!ifd0 || !storeInfoFromMainIFD(ifd0))
        return false;
    uint32_t interpretation;
    // Unlike the orientation, a malformed value here is ignored and does not fail the read.
    if (singleValue(*ifd0, tag::PhotometricInterpretation, interpretation) == SingleValue::Found)
        photometric = static_cast<int32_t>(interpretation);

    DirectoryPtr fullImage;
    switch (isReducedImage(*ifd0)) {
    case Reduced::Broken: return false;
    case Reduced::No: fullImage = ifd0; break;
    case Reduced::Yes: {
        auto subIFDs = ifd0->entryForTag(tag::SubIFDs);
        if (!subIFDs || !subIFDs->values)
            return false;
        // Each directory is read once: a list that names one offset again and again (or IFD0
        // itself) costs no more than the distinct directories it names.
        std::set<int64_t> visited{stream->baseOffset + header.firstIFDOffset};
        for (const auto& offsetValue : *subIFDs->values) {
            const uint32_t offset = offsetValue.longValue();
            if (!visited.insert(stream->baseOffset + offset).second)
                continue;
            DirectoryPtr sub = readDirectoryAt(stream, offset,
                {tag::NewSubfileType, tag::ImageWidth, tag::ImageLength, tag::Orientation});
            if (!sub)
                return false;
            // isReducedImage would take a missing type for full size, so a SubIFD without one has
            // to be passed over before that call.
            if (!sub->entryForTag(tag::NewSubfileType))
                continue;
            const Reduced reduced = isReducedImage(*sub);
            if (reduced == Reduced::Broken)
                return false;
            if (reduced == Reduced::No) {
                fullImage = sub;
                break;
            }
        }
        // Each listed directory was reduced, had no type or had been visited already, so no size
        // can be given.
        if (!fullImage)
            return false;
        break;
    }
    }
    if (!storeInfoFromFullImageIFD(fullImage) || !readExifIFD(*this, stream, *ifd0))
        return false;
    // Comes last and reports nothing back, so bad GPS data cannot undo a read that has otherwise
    // succeeded.
    readGPSIFD(*this, stream, *ifd0);
    return true;
}

} // namespace exifscan
