/*
 * Opens a TIFF with plain positioned reads, takes a few numbers from its first directory, and
 * answers two questions from them: whether the claimed picture can fit in the file, and whether
 * the first extra band is alpha. Both public functions go through readFirstImage, which fills a
 * FirstImage by way of File (the descriptor) and Reader (the byte order). When that read fails,
 * both answer true, so a file this code can't parse is not refused here.
 */
#include "TiffBounds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace vesk {

namespace {

// Every tile or strip has an offset and a byte count in the file and data of its own: compressed
// data of even a flat tile takes a few bytes.
constexpr std::uint64_t kMinBytesPerBlock = 16;
// Compressed data never expands beyond this (deflate's limit is about 1032; LZW's a little more).
constexpr std::uint64_t kMaxExpansion = 4096;

class File {
public:
    explicit File(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~File()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Check this before reading: a failed open leaves the descriptor at -1.
    bool ok() const { return m_fd >= 0; }
    std::uint64_t size() const
    {
        // A failed fstat gives 0, which readFirstImage then rejects, since no directory offset is
        // below 0.
        struct stat st{};
        return ::fstat(m_fd, &st) == 0 ? std::uint64_t(st.st_size) : 0;
    }
    // A short read counts as failure, so callers never use a half-filled buffer. pread keeps no
    // file position, so reads may come in any order.
    bool read(std::uint64_t at, void* into, std::size_t n) const { return ::pread(m_fd, into, n, off_t(at)) == ssize_t(n); }

private:
    int m_fd;
};

struct Reader {
    const File& file;
    bool little = true;

    std::uint64_t value(const unsigned char* p, int bytes) const
    {
        // Builds the number from its lowest byte up. The bytes 00 2A in a big-endian file: i = 0
        // takes p[1] = 2A, i = 1 adds 00 shifted by 8, giving 42.
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= std::uint64_t(p[little ? i : bytes - 1 - i]) << (8 * i);
        return v;
    }
};

// A tag that is missing or skipped leaves its default here, so 0 in a size field means it was not
// given.
struct FirstImage {
    std::uint64_t width = 0, height = 0, tileWidth = 0, tileHeight = 0, rowsPerStrip = 0;
    std::uint64_t bitsPerSample = 8, samplesPerPixel = 1, compression = 1;
    std::int64_t firstExtraSample = -1;   // ExtraSamples' first value; -1: no such tag
};

bool readFirstImage(const std::string& path, FirstImage* image, std::uint64_t* fileBytes);

} // namespace

bool tiffFirstExtraSampleIsAlpha(const std::string& path)
{
    FirstImage image;
    std::uint64_t size = 0;
    // Only a stored 0 answers false; the -1 of a missing tag counts as alpha.
    return !readFirstImage(path, &image, &size) || image.firstExtraSample != 0;
}

bool tiffWorkIsBounded(const std::string& path, QString* why)
{
    FirstImage image;
    std::uint64_t fileSize = 0;
    if (!readFirstImage(path, &image, &fileSize))
        return true;
    if (image.width == 0 || image.height == 0)
        return true;
    const bool tiled = image.tileWidth > 0 && image.tileHeight > 0;
    const std::uint64_t blockWidth = tiled ? image.tileWidth : image.width;
    // A strip is never taller than the image: 4294967295 rows per strip on 600 rows is one strip
    // of 600.
    const std::uint64_t blockHeight = tiled ? image.tileHeight : std::min(image.height, std::max<std::uint64_t>(1, image.rowsPerStrip));
    // Rounds up in both directions: 1000 × 600 in tiles of 256 is 4 × 3 = 12 blocks, which need a
    // file of at least 192 bytes.
    const std::uint64_t blocks = ((image.width + blockWidth - 1) / blockWidth) * ((image.height + blockHeight - 1) / blockHeight);
    const std::uint64_t pixelBytes = image.width * image.height * std::max<std::uint64_t>(1, image.samplesPerPixel)
                                     * std::max<std::uint64_t>(1, image.bitsPerSample) / 8;
    // Compression 1 is taken as stored pixels, which need their full size in the file; other
    // values get the expansion limit.
    const std::uint64_t holds = image.compression == 1 ? fileSize : fileSize * kMaxExpansion;
    // Either excess alone refuses the file. `why` is written only here, and must point to a
    // string.
    if (blocks > fileSize / kMinBytesPerBlock || pixelBytes > holds) {
        *why = QStringLiteral("The file claims %1 × %2 pixels in %3 tiles or strips, more than its %4 bytes can hold.")
                   .arg(image.width).arg(image.height).arg(blocks).arg(fileSize);
        return false;
    }
    return true;
}

namespace {

// The first directory's entries this reader knows; false when the file is no TIFF it can read.
bool readFirstImage(const std::string& path, FirstImage* out, std::uint64_t* fileBytes)
{
    File file(path);
    if (!file.ok())
        return false;
    unsigned char head[16];
    if (!file.read(0, head, 8))
        return false;
    // The first byte alone picks the order; the check below makes sure that the second one agrees.
    Reader r{file, head[0] == 'I'};
    if (!((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M')))
        return false;
    const std::uint64_t magic = r.value(head + 2, 2);
    const bool big = magic == 43;
    if (magic != 42 && !big)
        return false;
    // The classic header holds a 4-byte directory offset at byte 4. The big form has an 8-byte one
    // at byte 8, hence its second, longer read.
    std::uint64_t ifd = r.value(head + 4, 4);
    if (big) {
        if (!file.read(0, head, 16))
            return false;
        ifd = r.value(head + 8, 8);
    }
    const std::uint64_t fileSize = file.size();
    *fileBytes = fileSize;
    const int countBytes = big ? 8 : 2, entryBytes = big ? 20 : 12, valueBytes = big ? 8 : 4;
    unsigned char countField[8];
    if (ifd >= fileSize || !file.read(ifd, countField, std::size_t(countBytes)))
        return false;
    const std::uint64_t entries = r.value(countField, countBytes);
    // The limit keeps the table small whatever the file claims: at most 4096 × 20 = 81920 bytes.
    if (entries == 0 || entries > 4096)
        return false;
    std::vector<unsigned char> table(std::size_t(entries * entryBytes));
    if (!file.read(ifd + countBytes, table.data(), table.size()))
        return false;
    FirstImage& image = *out;
    for (std::uint64_t i = 0; i < entries; ++i) {
        const unsigned char* e = table.data() + i * entryBytes;
        const std::uint64_t tag = r.value(e, 2), type = r.value(e + 2, 2);
        const int size = type == 3 ? 2 : type == 4 ? 4 : type == 16 ? 8 : 0;   // SHORT, LONG, LONG8
        // Skips types not read here, and 8-byte values in a classic file, whose entries have only
        // 4 bytes for a value.
        if (size == 0 || size > valueBytes)
            continue;
        // The first value (of several bit depths, the first stands for all): in the entry itself
        // when all fit there, else at the offset the entry holds.
        const std::uint64_t count = r.value(e + 4, valueBytes);
        const unsigned char* field = e + 4 + valueBytes;
        unsigned char outside[8];
        if (count == 0)
            continue;
        // Dividing rather than multiplying keeps a huge count from overflowing. In a classic file
        // two SHORTs fit in the entry, so three bit depths are read from the offset.
        if (count > std::uint64_t(valueBytes / size)) {
            // An offset outside the file loses just this entry; its field keeps the default.
            if (!file.read(r.value(field, valueBytes), outside, std::size_t(size)))
                continue;
            field = outside;
        }
        const std::uint64_t v = r.value(field, size);
        switch (tag) {
        case 256: image.width = v; break;
        case 257: image.height = v; break;
        case 258: image.bitsPerSample = v; break;
        case 259: image.compression = v; break;
        case 277: image.samplesPerPixel = v; break;
        case 278: image.rowsPerStrip = v; break;
        case 322: image.tileWidth = v; break;
        case 323: image.tileHeight = v; break;
        case 338: image.firstExtraSample = std::int64_t(v); break;
        default: break;
        }
    }
    return true;
}

} // namespace

} // namespace vesk
