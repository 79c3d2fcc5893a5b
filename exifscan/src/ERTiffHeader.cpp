/*
 * Checks the TIFF header and sets the stream's byte order from its two-letter mark, which must
 * come first because the magic number and the first directory offset are decoded in that order.
 */
#include "exifscan/ERTiffHeader.h"

#include "exifscan/ERFStream.h"

namespace exifscan {

bool ERTiffHeader::read(std::shared_ptr<ERFStream>& stream, uint16_t magic)
{
    uint8_t mark[2];
    if (stream->readBuffer(mark, 2) != 2)
        return false;
    if (mark[0] == 'I' && mark[1] == 'I')
        stream->byteOrder = ERLittleEndian;
    else if (mark[0] == 'M' && mark[1] == 'M')
        stream->byteOrder = ERBigEndian;
    else
        return false;
    uint16_t fileMagic;
    if (!stream->readShort(fileMagic) || fileMagic != magic)
        return false;
    return stream->readLong(firstIFDOffset);
}

} // namespace exifscan
