#include "CheckedRaw.h"

#include <algorithm>
#include <cstdint>

namespace vesk {

namespace {

// One block of picture data (a strip, a tile, or the whole picture).
struct Extent {
    long long offset;
    long long bytes;
};

// Every block inside the file, and enough bytes for at least a bit per eighth photosite.
bool extentsArePresent(const std::vector<Extent>& blocks, long long fileSize, long long photosites)
{
    long long total = 0;
    for (const Extent& b : blocks) {
        if (b.offset <= 0 || b.bytes < 0 || b.offset >= fileSize || b.bytes > fileSize - b.offset)
            return false;
        total += b.bytes;
    }
    return !blocks.empty() && total >= photosites / 64;
}

} // namespace

const tiff_ifd_t* CheckedRaw::pictureDirectory() const
{
    const long long dataOffset = static_cast<long long>(libraw_internal_data.unpacker_data.data_offset);
    const unsigned count = std::min<unsigned>(libraw_internal_data.identify_data.tiff_nifds, LIBRAW_IFD_MAXCOUNT);
    const tiff_ifd_t* found = nullptr;
    for (unsigned i = 0; i < count; ++i) {
        const tiff_ifd_t& d = tiff_ifd[i];
        if (d.offset <= 0 || static_cast<long long>(d.offset) != dataOffset)
            continue;
        // Of directories that share the offset, the one of the picture's own size.
        if (!found || (d.t_width == imgdata.sizes.raw_width && d.t_height == imgdata.sizes.raw_height))
            found = &d;
    }
    return found;
}

bool CheckedRaw::readLongs(long long position, int count, long long fileSize, std::vector<long long>* values)
{
    if (position <= 0 || count <= 0 || position > fileSize || 4LL * count > fileSize - position)
        return false;
    LibRaw_abstract_datastream* in = libraw_internal_data.internal_data.input;
    if (!in)
        return false;
    const INT64 saved = in->tell();
    unsigned char order[2] = {0, 0};
    std::vector<unsigned char> bytes(std::size_t(count) * 4);
    bool ok = in->seek(0, SEEK_SET) == 0 && in->read(order, 1, 2) == 2;
    const bool little = order[0] == 'I' && order[1] == 'I';
    ok = ok && (little || (order[0] == 'M' && order[1] == 'M'));
    ok = ok && in->seek(position, SEEK_SET) == 0 && in->read(bytes.data(), 1, int(bytes.size())) == int(bytes.size());
    in->seek(saved, SEEK_SET);
    if (!ok)
        return false;
    values->resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const unsigned char* b = &bytes[std::size_t(i) * 4];
        const std::uint32_t v = little ? std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24
                                       : std::uint32_t(b[3]) | std::uint32_t(b[2]) << 8 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[0]) << 24;
        (*values)[std::size_t(i)] = static_cast<long long>(v);
    }
    return true;
}

bool CheckedRaw::pictureDataIsPresent(long long fileSize)
{
    const auto& unpacker = libraw_internal_data.unpacker_data;
    const long long photosites = static_cast<long long>(imgdata.sizes.raw_width) * imgdata.sizes.raw_height;
    const long long offset = static_cast<long long>(unpacker.data_offset);
    if (offset <= 0 || offset >= fileSize)
        return false;
    if (const tiff_ifd_t* d = pictureDirectory()) {
        // Strips: LibRaw keeps every strip's place and size (its directory's `bytes` is only the first's).
        if (d->strip_offsets_count > 1 && d->strip_offsets && d->strip_byte_counts
            && d->strip_byte_counts_count == d->strip_offsets_count) {
            std::vector<Extent> strips;
            for (int i = 0; i < d->strip_offsets_count; ++i)
                strips.push_back({d->strip_offsets[i], d->strip_byte_counts[i]});
            return extentsArePresent(strips, fileSize, photosites);
        }
        // More strips than LibRaw keeps a table of: it reads them as one run from the first.
        if (d->rows_per_strip > 0 && d->rows_per_strip < d->t_height && d->strip_offsets_count <= 1)
            return extentsArePresent({{offset, fileSize - offset}}, fileSize, photosites);
        // Tiles: the directory holds where the tables of the tiles' places and sizes are.
        if (d->t_tile_width > 0 && d->t_tile_length > 0 && d->t_width > 0 && d->t_height > 0) {
            const long long across = (d->t_width + d->t_tile_width - 1) / d->t_tile_width;
            const long long down = (d->t_height + d->t_tile_length - 1) / d->t_tile_length;
            const long long tiles = across * down;
            if (tiles > 1) {
                std::vector<long long> places, sizes;
                if (tiles > (1 << 24) || !readLongs(d->offset, int(tiles), fileSize, &places)
                    || !readLongs(d->bytes, int(tiles), fileSize, &sizes))
                    return false;
                std::vector<Extent> blocks;
                for (long long i = 0; i < tiles; ++i)
                    blocks.push_back({places[std::size_t(i)], sizes[std::size_t(i)]});
                return extentsArePresent(blocks, fileSize, photosites);
            }
        }
    }
    // One block: from its start, as large as LibRaw says (or the rest of the file).
    const long long available = fileSize - offset;
    const long long claimed = unpacker.data_size > 0 ? static_cast<long long>(unpacker.data_size) : available;
    return extentsArePresent({{offset, std::min(claimed, available + 1)}}, fileSize, photosites);
}

} // namespace vesk
