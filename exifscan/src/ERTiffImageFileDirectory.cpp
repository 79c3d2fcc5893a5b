#include "exifscan/ERTiffImageFileDirectory.h"

#include "exifscan/ERFStream.h"

#include <algorithm>

namespace exifscan {

namespace {
constexpr int64_t kEntrySize = 12;
} // namespace

bool ERTiffImageFileDirectory::read(std::shared_ptr<ERFStream>& stream, const std::vector<uint16_t>& wantedTags)
{
    uint16_t count;
    if (!stream->readShort(count))
        return false;
    if (wantedTags.empty())
        return true;
    const int64_t start = stream->offsetInFile();
    // The entries and the next-directory link must lie inside the file, or the read fails at
    // the link anyway; checking first spares walking a directory the file cannot hold.
    if (!stream->canSupply(static_cast<uint64_t>(kEntrySize) * count + 4))
        return false;

    // The wanted tags still to find, one bit each: a directory costs no copy of the list.
    const size_t wanted = std::min<size_t>(wantedTags.size(), 64);
    uint64_t remaining = wanted == 64 ? ~uint64_t(0) : (uint64_t(1) << wanted) - 1;
    auto found = std::make_shared<EntryMap>();
    for (int64_t i = 0; i < count && remaining != 0; ++i) {
        stream->setOffsetInFile(start + kEntrySize * i);
        uint16_t tag;
        if (!stream->readShort(tag))
            return false;
        size_t j = 0;
        while (j < wanted && !(wantedTags[j] == tag && (remaining >> j & 1)))
            ++j;
        if (j == wanted)
            continue;
        auto entry = std::make_shared<ERTiffImageFileDirectoryEntry>();
        if (!entry->read(stream))
            return false;
        remaining &= ~(uint64_t(1) << j);
        found->emplace(tag, std::move(entry));
    }
    stream->setOffsetInFile(start + kEntrySize * count);
    if (!stream->readLong(nextIFDOffset))
        return false;
    entries = std::move(found);
    return true;
}

std::shared_ptr<ERTiffImageFileDirectoryEntry> ERTiffImageFileDirectory::entryForTag(uint16_t tag) const
{
    if (!entries)
        return {};
    auto it = entries->find(tag);
    return it == entries->end() ? nullptr : it->second;
}

} // namespace exifscan
