/*
 * Reads the flattened composite of a Photoshop file into an interleaved libvips image.
 * decodePsdComposite() walks the sections in file order and steps over the ones it doesn't need by
 * their stored lengths, because the composite's position follows only from those. Reader carries
 * the position and a sticky failure flag through that walk, unpackBits() expands compressed rows
 * and iccResource() finds the colour profile. Each refusal sets *error and returns an empty image.
 */
#include "DecodedSource.h"
#include "PictureClaims.h"

#include <QFile>

#include <cstdint>
#include <vector>

namespace vesk {

using vips::VImage;

namespace {

// A bounds-checked big-endian reader over the whole file.
struct Reader {
    const unsigned char* data;
    size_t size;
    size_t pos = 0;
    bool ok = true;

    // Compares n with the bytes left instead of adding it to pos, so a huge length from the file
    // can't wrap around. After one failure every later request fails too.
    bool has(size_t n) const { return ok && pos <= size && size - pos >= n; }
    uint64_t be(int bytes)
    {
        // A failed read yields 0 and leaves pos alone, so callers can read several fields and test
        // ok once.
        if (!has(size_t(bytes))) {
            ok = false;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | data[pos++];
        return v;
    }
    void skip(uint64_t n)
    {
        if (!has(n))
            ok = false;
        else
            pos += size_t(n);
    }
};

// PackBits: one row of `rowBytes` from `in`, false when the data runs short or over.
bool unpackBits(Reader& in, size_t packed, unsigned char* out, size_t rowBytes)
{
    if (!in.has(packed))
        return false;
    const unsigned char* p = in.data + in.pos;
    const unsigned char* end = p + packed;
    size_t n = 0;
    while (p < end && n < rowBytes) {
        // A header of 0 to 127 is followed by header + 1 literal bytes. A negative one repeats the
        // next byte 1 - header times, so -3 gives 4 copies, except that -128 does nothing.
        const int header = static_cast<signed char>(*p++);
        if (header >= 0) {
            const size_t count = size_t(header) + 1;
            if (size_t(end - p) < count || rowBytes - n < count)
                return false;
            std::copy(p, p + count, out + n);
            p += count;
            n += count;
        } else if (header != -128) {
            const size_t count = size_t(1 - header);
            if (p >= end || rowBytes - n < count)
                return false;
            std::fill(out + n, out + n + count, *p++);
            n += count;
        }
    }
    // Moves past the whole packed row, even if the output filled up earlier, so the next row
    // starts where the count table puts it.
    in.pos += packed;
    return n == rowBytes;
}

// The ICC profile among the image resources (resource 1039), empty when there is none.
QByteArray iccResource(const unsigned char* data, size_t size)
{
    Reader r{data, size};
    // 12 bytes are the smallest block: signature 4, id 2, empty name with padding 2, length 4.
    while (r.has(12)) {
        if (r.be(4) != 0x3842494d)   // "8BIM"
            return {};
        const uint64_t id = r.be(2);
        const uint64_t nameLength = r.be(1);
        // A name of 4 skips 5 bytes, making 6 with the length byte; a name of 5 skips 5, also
        // making 6.
        r.skip(nameLength + ((nameLength + 1) % 2));   // the name and its length byte pad to even
        const uint64_t length = r.be(4);
        if (!r.has(length))
            return {};
        if (id == 1039)
            return QByteArray(reinterpret_cast<const char*>(r.data + r.pos), qsizetype(length));
        r.skip(length + length % 2);
    }
    return {};
}

} // namespace

VImage decodePsdComposite(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read \"%1\".").arg(path);
        return {};
    }
    // The whole file is read: a document beyond what the large format holds in practice is refused.
    if (file.size() > kMaxPsdBytes) {
        *error = QStringLiteral("\"%1\" is larger than %2 bytes.").arg(path).arg(kMaxPsdBytes);
        return {};
    }
    const QByteArray bytes = file.read(file.size());
    Reader r{reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size())};
    const auto fail = [&](const char* why) {
        *error = QStringLiteral("Cannot read the Photoshop file: %1.").arg(QString::fromLatin1(why));
        return VImage();
    };
    if (r.be(4) != 0x38425053)
        return fail("not a Photoshop file");
    const int version = int(r.be(2));
    r.skip(6);
    const int channels = int(r.be(2));
    const uint64_t height = r.be(4);
    const uint64_t width = r.be(4);
    const int depth = int(r.be(2));
    const int mode = int(r.be(2));
    if (!r.ok || (version != 1 && version != 2))
        return fail("unknown version");
    if ((depth != 8 && depth != 16) || (mode != 1 && mode != 3))
        return fail("only 8 and 16-bit RGB and grey composites are supported");
    const int wanted = mode == 3 ? 3 : 1;
    // Extra channels such as alpha are accepted but not decoded. The size bound also keeps both
    // sides within int for the later casts.
    if (channels < wanted || width == 0 || height == 0 || width > 300000 || height > 300000)
        return fail("bad dimensions");
    if (const std::string why = implausibleClaim(width, height, std::uint64_t(bytes.size()), "psd"); !why.empty())
        return fail(why.c_str());
    r.skip(r.be(4));                          // colour mode data
    const uint64_t resourcesSize = r.be(4);
    // iccResource() gets a reader of its own, so the section's length must be checked against the
    // file first. A length that is too long gives no profile here, and the skip below then turns
    // ok false.
    const QByteArray icc = r.has(resourcesSize) ? iccResource(r.data + r.pos, size_t(resourcesSize)) : QByteArray();
    r.skip(resourcesSize);                    // image resources
    r.skip(r.be(version == 2 ? 8 : 4));       // layers: the composite follows them
    const int compression = int(r.be(2));
    if (!r.ok)
        return fail("the file is truncated");
    const size_t rowBytes = size_t(width) * size_t(depth / 8);
    const size_t plane = rowBytes * size_t(height);
    if (plane > (size_t(1) << 34))
        return fail("the image is too large");
    std::vector<unsigned char> planar(plane * size_t(wanted));
    if (compression == 0) {
        if (!r.has(plane * size_t(wanted)))
            return fail("the file is truncated");
        std::copy(r.data + r.pos, r.data + r.pos + planar.size(), planar.begin());
    } else if (compression == 1) {
        const int countBytes = version == 2 ? 4 : 2;
        // The table lists every channel's rows before any pixel data, so the counts of unused
        // channels must be read too to reach the first row.
        std::vector<size_t> counts(size_t(channels) * size_t(height));
        for (size_t& c : counts)
            c = size_t(r.be(countBytes));
        // A short table leaves zeros in counts, which only ok reveals.
        if (!r.ok)
            return fail("the file is truncated");
        for (int c = 0; c < wanted; ++c)
            for (uint64_t y = 0; y < height; ++y)
                if (!unpackBits(r, counts[size_t(c) * height + y], planar.data() + size_t(c) * plane + y * rowBytes, rowBytes))
                    return fail("the composite image is damaged");
    } else {
        return fail("unsupported compression");
    }
    // Planar channels become one interleaved image.
    const VipsBandFormat format = depth == 16 ? VIPS_FORMAT_USHORT : VIPS_FORMAT_UCHAR;
    std::vector<VImage> bands;
    for (int c = 0; c < wanted; ++c) {
        VImage band = px::fromMemoryCopy(planar.data() + size_t(c) * plane, plane, int(width), int(height), 1, format);
        if (depth == 16)
            band = band.byteswap();   // Photoshop stores big-endian samples
        bands.push_back(band);
    }
    VImage joined = wanted == 3 ? VImage::bandjoin(std::vector<VImage>{bands[0], bands[1], bands[2]}) : bands[0];
    VipsInterpretation interp = wanted == 3 ? (depth == 16 ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB)
                                            : (depth == 16 ? VIPS_INTERPRETATION_GREY16 : VIPS_INTERPRETATION_B_W);
    // libvips evaluates lazily: copy_memory runs the swap, join and relabelling now, and the
    // profile is then attached to the finished image.
    VImage composite = joined.copy(VImage::option()->set("interpretation", interp)).copy_memory();
    if (!icc.isEmpty())
        vips_image_set_blob_copy(composite.get_image(), VIPS_META_ICC_NAME, icc.constData(), size_t(icc.size()));
    return composite;
}

} // namespace vesk
