/*
 * Writes three-band pixels as a flattened Photoshop document. writePsd() checks the image, builds
 * the header and the image resources in memory, renders the pixels, and only then opens the file
 * and streams the channels one after another. The put helpers append big-endian fields and all
 * rest on put16(), so the byte order of those fields is decided in one place. An empty return
 * string means success.
 */
#include "PsdWriter.h"

#include <cerrno>

#include <QFile>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace vesk {

namespace {

void put16(QByteArray& out, std::uint16_t v)
{
    out.append(char(v >> 8));
    out.append(char(v & 0xff));
}

void put32(QByteArray& out, std::uint32_t v)
{
    put16(out, std::uint16_t(v >> 16));
    put16(out, std::uint16_t(v & 0xffff));
}

// One image resource block: signature, id, empty Pascal name, length, data padded to even.
void putResource(QByteArray& out, std::uint16_t id, const QByteArray& data)
{
    out.append("8BIM", 4);
    put16(out, id);
    // One zero byte is the name's length, the other pads the name field to even.
    put16(out, 0);
    put32(out, std::uint32_t(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
}

// ResolutionInfo: horizontal and vertical 16.16 fixed pixels per inch, shown in inches.
QByteArray resolutionInfo(double dpi)
{
    QByteArray r;
    // Adding 0.5 rounds to the nearest step: 300 dpi gives 300 * 65536 = 19660800, or 0x012C0000.
    const auto fixed = std::uint32_t(dpi * 65536.0 + 0.5);
    for (int i = 0; i < 2; ++i) {
        put32(r, fixed);
        put16(r, 1);   // pixels per inch
        put16(r, 1);   // width (height) shown in inches
    }
    return r;
}

} // namespace

QString writePsd(const vips::VImage& rgb, const QString& path, double dpi, const QByteArray& iccProfile, int* systemError)
{
    // QFile leaves the errno of the write that failed.
    const auto cannotWrite = [&](const QFile& file) {
        // Taken before the message is built, since building it may change errno.
        if (systemError)
            *systemError = errno;
        return QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    };
    if (rgb.bands() != 3 || (rgb.format() != VIPS_FORMAT_UCHAR && rgb.format() != VIPS_FORMAT_USHORT))
        return QStringLiteral("A Photoshop document is written from three bands of 8 or 16 bits.");
    // The format's limit for a plain document.
    if (rgb.width() > 30000 || rgb.height() > 30000)
        return QStringLiteral("A Photoshop document holds at most 30000 pixels a side.");
    const bool deep = rgb.format() == VIPS_FORMAT_USHORT;
    const int width = rgb.width(), height = rgb.height();

    QByteArray head;
    head.append("8BPS", 4);
    put16(head, 1);                 // version
    head.append(6, '\0');           // reserved
    put16(head, 3);                 // channels
    put32(head, std::uint32_t(height));
    put32(head, std::uint32_t(width));
    put16(head, deep ? 16 : 8);
    put16(head, 3);                 // RGB
    put32(head, 0);                 // no colour mode data
    QByteArray resources;
    if (dpi > 0)
        putResource(resources, 1005, resolutionInfo(dpi));
    if (!iccProfile.isEmpty())
        putResource(resources, 1039, iccProfile);
    // The length comes before the data, so the resources are gathered in their own array first.
    put32(head, std::uint32_t(resources.size()));
    head.append(resources);
    put32(head, 0);                 // no layers
    put16(head, 0);                 // raw image data

    size_t size = 0;
    // Rendering comes before the open, which truncates: if the pixels can't be produced, an
    // existing file stays as it was.
    void* data = rgb.write_to_memory(&size);
    // The buffer comes from glib's allocator, so g_free must release it, on every return path.
    std::unique_ptr<void, decltype(&g_free)> owned(data, &g_free);
    const size_t sample = deep ? 2 : 1;
    if (size != size_t(width) * size_t(height) * 3 * sample)
        return QStringLiteral("The pixels of the Photoshop document could not be read.");

    QFile file(path);
    // Clears any stale value, so a failure that doesn't set errno isn't reported with an older
    // error.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return cannotWrite(file);
    if (file.write(head) != head.size())
        return cannotWrite(file);
    // Planar, big-endian rows: all of red, then green, then blue.
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::vector<char> row(size_t(width) * sample);
    for (int channel = 0; channel < 3; ++channel) {
        for (int y = 0; y < height; ++y) {
            const unsigned char* src = bytes + size_t(y) * size_t(width) * 3 * sample;
            for (int x = 0; x < width; ++x) {
                if (deep) {
                    std::uint16_t v = 0;
                    // memcpy reads the sample in the machine's byte order without assuming
                    // alignment; the shifts then store the high byte first. For x = 2 and channel
                    // 1 the source offset is (6 + 1) * 2 = 14.
                    std::memcpy(&v, src + (size_t(x) * 3 + size_t(channel)) * 2, 2);
                    row[size_t(x) * 2] = char(v >> 8);
                    row[size_t(x) * 2 + 1] = char(v & 0xff);
                } else {
                    row[size_t(x)] = char(src[size_t(x) * 3 + size_t(channel)]);
                }
            }
            if (file.write(row.data(), qint64(row.size())) != qint64(row.size()))
                return cannotWrite(file);
        }
    }
    // QFile buffers writes, so a full disk may show up only here.
    if (!file.flush())
        return cannotWrite(file);
    return {};
}

} // namespace vesk
