/*
 * Decodes one directory entry from the point just after its tag: type code, count, then the
 * values, inline when they fit in 4 bytes and at an offset otherwise. Undefined data takes its own
 * path and fills separate fields; a block over 4 bytes is recorded by offset and count without
 * being read. The stream can be left anywhere, so the directory reader repositions it for each
 * entry.
 */
#include "exifscan/ERTiffImageFileDirectoryEntry.h"

#include "exifscan/ERFStream.h"

namespace exifscan {

namespace {
constexpr uint16_t kUndefinedTypeCode = 7;
constexpr uint16_t kLastTypeCode = 13;
} // namespace

bool ERTiffImageFileDirectoryEntry::read(std::shared_ptr<ERFStream>& stream)
{
    uint16_t code;
    // The range check also bounds the index for the type table below.
    if (!stream->readShort(code) || code < 1 || code > kLastTypeCode)
        return false;
    uint32_t count;
    if (!stream->readLong(count))
        return false;

    if (code == kUndefinedTypeCode) {
        if (count <= 4) {
            undefinedBytes = std::make_shared<std::vector<uint8_t>>(count);
            return stream->readBuffer(undefinedBytes->data(), count) == static_cast<int64_t>(count);
        }
        if (!stream->readLong(undefinedOffset))
            return false;
        undefinedCount = count;
        return true;
    }

    const EntryValueType type = tiffTypeToEntryValueType[code];
    const int size = ERTiffImageFileDirectoryEntryValue::sizeOfValueOfType(type);
    if (size == 0)
        return false;
    // Widened before multiplying, since 8 times a large 32-bit count would wrap. Two shorts make 4
    // bytes and stay inline; three make 6 and sit behind an offset.
    const uint64_t total = static_cast<uint64_t>(size) * count;
    if (total > 4) {
        uint32_t offset;
        if (!stream->readLong(offset))
            return false;
        stream->setOffsetInFile(offset);
    }
    // A count the file cannot hold fails before anything is allocated for it.
    if (!stream->canSupply(total))
        return false;

    auto read = std::make_shared<std::vector<ERTiffImageFileDirectoryEntryValue>>();
    read->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ERTiffImageFileDirectoryEntryValue v;
        v.type = type;
        if (!v.read(stream))
            return false;
        read->push_back(v);
    }
    // Assigned only once the whole list has been read, so a failure midway leaves no partial list.
    values = std::move(read);
    return true;
}

} // namespace exifscan
