/*
 * Provides the default handling of an Exif directory: the original date is appended to captureDate
 * character by character, and a missing date is no failure.
 */
#include "exifscan/ERMetadata.h"

#include "ERTags.h"

namespace exifscan {

ERMetadata::~ERMetadata() = default;

bool ERMetadata::storeInfoFromExifIFD(std::shared_ptr<ERTiffImageFileDirectory>& directory)
{
    if (auto date = directory->entryForTag(tag::DateTimeOriginal); date && date->values) {
        for (const auto& v : *date->values)
            captureDate.push_back(v.charValue());
    }
    return true;
}

} // namespace exifscan
