/*
 * Finds the pixel size and colour model a file's header states, without decoding the image.
 * batchFactsOfFile asks the EXIF reader first and turns its component count or photometric value
 * into a model; when it has neither, colourModelOfFile opens the file again and picks a JPEG, TIFF
 * or PSD parser by its first bytes. The parsers share one HeaderReader, which keeps the first
 * block in memory and owns the descriptor. Any failed read or unexpected byte ends the search with
 * Other, so a damaged header looks the same as an RGB one.
 */
#include "RVBatchColourModel.h"

#include "exifscan/exifscan.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads stay inside the file and the buffer: a read that the file cannot fill in full fails.
// Unbuffered: a header needs a few small reads, and the input list reads thousands of them.
class HeaderReader {
public:
    explicit HeaderReader(const QString& path)
    {
        // Non-blocking, so that a FIFO cannot hold the open.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // A failed read counts as an empty block, after which each request for one byte or more is
        // refused.
        if (m_fd >= 0)
            m_headLength = std::max<std::int64_t>(0, read(m_head, sizeof m_head, 0));
    }
    ~HeaderReader()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // A block shorter than 4096 bytes already holds the file's end, so nothing further is read: in
    // a 100-byte file, 4 bytes at 98 would end at 102 and are refused.
    bool bytes(std::int64_t at, std::int64_t count, unsigned char* out)
    {
        if (m_fd < 0 || at < 0 || count < 0)
            return false;
        if (at + count <= m_headLength) {   // most headers lie in the first block
            std::memcpy(out, m_head + at, size_t(count));
            return true;
        }
        // Beyond the first block: a read past the end comes back short.
        return m_headLength == std::int64_t(sizeof m_head) && read(out, count, at) == count;
    }

private:
    std::int64_t read(unsigned char* out, std::int64_t count, std::int64_t at) const
    {
        ssize_t got;
        do {
            got = ::pread(m_fd, out, size_t(count), at);
        } while (got < 0 && errno == EINTR);
        return got;
    }

    int m_fd = -1;
    unsigned char m_head[4096];
    std::int64_t m_headLength = 0;
};

std::uint32_t big16(const unsigned char* p) { return std::uint32_t(p[0]) << 8 | p[1]; }

RVBatchColourModel modelOfFrameComponents(std::uint32_t components)
{
    // YCCK frames have four components too and count as CMYK.
    return components == 4 ? RVBatchColourModel::CMYK : RVBatchColourModel::Other;
}

RVBatchColourModel modelOfPhotometric(std::uint32_t photometric)
{
    if (photometric == 5)
        return RVBatchColourModel::CMYK;
    if (photometric == 8 || photometric == 9 || photometric == 10)   // CIE, ICC and ITU Lab
        return RVBatchColourModel::Lab;
    return RVBatchColourModel::Other;
}

RVBatchColourModel jpegModel(HeaderReader& r)
{
    // Walk the markers to the first frame header; its component count names the model.
    std::int64_t at = 2;
    // Bounds the walk over a file made of endless small segments; fill bytes use up rounds as
    // well.
    for (int guard = 0; guard < 4096; ++guard) {
        unsigned char m[4];
        if (!r.bytes(at, 2, m))
            return RVBatchColourModel::Other;
        if (m[0] != 0xFF)
            return RVBatchColourModel::Other;
        if (m[1] == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        const unsigned char marker = m[1];
        // These markers stand alone: no length follows them, so the step is the two marker bytes.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            return RVBatchColourModel::Other;   // scan or end before any frame
        if (!r.bytes(at + 2, 2, m))
            return RVBatchColourModel::Other;
        const std::uint32_t length = big16(m);
        // C4, C8 and CC lie within the range but are not frame headers: Huffman tables, a reserved
        // code and arithmetic conditioning.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            unsigned char components;
            // After the marker come length (2), precision (1), height (2) and width (2), which
            // puts the count at offset 9; a segment that reaches it is at least 8 long.
            if (length < 8 || !r.bytes(at + 2 + 7, 1, &components))
                return RVBatchColourModel::Other;
            return modelOfFrameComponents(components);
        }
        if (length < 2)
            return RVBatchColourModel::Other;
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // is followed by the next marker at 20.
        at += 2 + length;
    }
    return RVBatchColourModel::Other;
}

RVBatchColourModel tiffModel(HeaderReader& r, bool little)
{
    auto u16 = [little](const unsigned char* p) { return little ? std::uint32_t(p[1]) << 8 | p[0] : big16(p); };
    auto u32 = [little](const unsigned char* p) {
        return little ? std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]
                      : std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    };
    unsigned char b[12];
    if (!r.bytes(4, 4, b))
        return RVBatchColourModel::Other;
    // Held in 64 bits, so that adding entry offsets to a 32-bit directory offset cannot wrap.
    const std::int64_t ifd = u32(b);
    if (!r.bytes(ifd, 2, b))
        return RVBatchColourModel::Other;
    const std::uint32_t entries = u16(b);
    for (std::uint32_t i = 0; i < entries && i < 4096; ++i) {
        if (!r.bytes(ifd + 2 + 12 * std::int64_t(i), 12, b))
            return RVBatchColourModel::Other;
        if (u16(b) != 262)   // PhotometricInterpretation
            continue;
        // A SHORT fills only the first two bytes of the value field. Read as 32 bits, a big-endian
        // 5 (00 05 00 00) would come out as 327680.
        return modelOfPhotometric(u16(b + 2) == 3 ? u16(b + 8) : u32(b + 8));
    }
    return RVBatchColourModel::Other;
}

RVBatchColourModel psdModel(HeaderReader& r)
{
    unsigned char mode[2];
    if (!r.bytes(24, 2, mode))
        return RVBatchColourModel::Other;
    switch (big16(mode)) {
    case 4:
        return RVBatchColourModel::CMYK;
    case 9:
        return RVBatchColourModel::Lab;
    default:
        return RVBatchColourModel::Other;
    }
}

} // namespace

RVBatchColourModel colourModelOfFile(const QString& path)
{
    HeaderReader r(path);
    unsigned char magic[4];
    if (!r.isOpen() || !r.bytes(0, 4, magic))
        return RVBatchColourModel::Other;
    if (magic[0] == 0xFF && magic[1] == 0xD8)
        return jpegModel(r);
    // Only the byte order letters are checked, not the number after them, so RAW relatives with a
    // number of their own get through.
    if ((magic[0] == 'I' && magic[1] == 'I') || (magic[0] == 'M' && magic[1] == 'M'))
        return tiffModel(r, magic[0] == 'I');
    if (magic[0] == '8' && magic[1] == 'B' && magic[2] == 'P' && magic[3] == 'S')
        return psdModel(r);
    return RVBatchColourModel::Other;
}

RVBatchFileFacts batchFactsOfFile(const QString& path)
{
    RVBatchFileFacts facts;
    if (path.isEmpty())
        return facts;
    const exifscan::ERReader reader(QFile::encodeName(path).toStdString());
    const auto& record = reader.metadata;
    // A missing orientation makes the size unknown too, even though orientation is not copied into
    // the facts.
    if (record && record->width != -1 && record->height != -1 && record->orientation != -1) {
        facts.sizeKnown = true;
        facts.width = record->width;
        facts.height = record->height;
    }
    if (record && record->components >= 0)
        facts.colourModel = modelOfFrameComponents(std::uint32_t(record->components));
    else if (record && record->photometric >= 0)
        facts.colourModel = modelOfPhotometric(std::uint32_t(record->photometric));
    else
        facts.colourModel = colourModelOfFile(path);
    return facts;
}
