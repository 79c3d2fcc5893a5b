#pragma once
// The eight-byte TIFF header: byte-order mark, magic number, offset of IFD0.
#include <cstdint>
#include <memory>

namespace exifscan {

class ERFStream;

class ERTiffHeader {
public:
    uint32_t firstIFDOffset = 0;

    // Reads at the current position and sets the stream's byte order from the mark.
    bool read(std::shared_ptr<ERFStream>& stream, uint16_t magic);
};

} // namespace exifscan
