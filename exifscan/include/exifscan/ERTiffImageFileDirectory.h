#pragma once
// One image file directory, read selectively: only the wanted tags are parsed.
#include "exifscan/ERTiffImageFileDirectoryEntry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace exifscan {

class ERTiffImageFileDirectory {
public:
    using EntryMap = std::map<uint16_t, std::shared_ptr<ERTiffImageFileDirectoryEntry>>;

    uint32_t nextIFDOffset = 0;       // stored, never followed
    std::shared_ptr<EntryMap> entries;  // the wanted entries found; empty until a read succeeds

    // Reads the directory at the current position; a wanted tag that occurs twice keeps its first entry.
    bool read(std::shared_ptr<ERFStream>& stream, const std::vector<uint16_t>& wantedTags);
    std::shared_ptr<ERTiffImageFileDirectoryEntry> entryForTag(uint16_t tag) const;
};

} // namespace exifscan
