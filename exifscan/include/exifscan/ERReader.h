#pragma once
// The library's entry: reads a file at construction, choosing the format by extension.
#include "exifscan/ERMetadata.h"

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

} // namespace exifscan
