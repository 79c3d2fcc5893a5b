#pragma once
// One 12-byte directory entry: its type, count and values (or, for UNDEFINED data, its bytes or
// where they lie).
#include "exifscan/ERTiffImageFileDirectoryEntryValue.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace exifscan {

class ERTiffImageFileDirectoryEntry {
public:
    // The values in file order; empty pointer for an UNDEFINED entry. Held by value: one
    // allocation per entry, bounded by the bytes the file holds.
    std::shared_ptr<std::vector<ERTiffImageFileDirectoryEntryValue>> values;
    std::shared_ptr<std::vector<uint8_t>> undefinedBytes;  // UNDEFINED data of at most 4 bytes
    uint32_t undefinedOffset = 0;                          // where longer UNDEFINED data lies (not read)
    uint32_t undefinedCount = 0;

    // The stream stands just after the entry's tag.
    bool read(std::shared_ptr<ERFStream>& stream);

    // Number of values; an UNDEFINED entry counts as none.
    size_t valueCount() const { return values ? values->size() : 0; }
};

} // namespace exifscan
