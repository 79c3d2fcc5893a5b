/*
 * Stores a mask as a binary greyscale PGM file ("P5", one byte per pixel) and reads it back into
 * tiles. Both directions work through a band of kTileSide rows, so memory beyond the mask itself
 * stays at one band. read() checks the header and the exact file size before it allocates the
 * mask.
 */
#include "RVCore/RVMaskFile.h"

#include "RVCore/RVPictureBound.h"

#include <QFile>
#include <QSaveFile>

#include <cctype>
#include <cstring>
#include <vector>

namespace {
constexpr int kTileSide = vesk::MaskBuffer::kTileSide;
}

bool RVMaskFile::write(const vesk::MaskBuffer& mask, const QString& path)
{
    if (mask.isEmpty())
        return false;
    // QSaveFile replaces the target only in commit(), so any earlier return leaves an existing
    // file as it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("P5\n%1 %2\n255\n").arg(mask.width()).arg(mask.height()).toLatin1());
    // A band of rows at a time: the whole mask is never copied.
    std::vector<unsigned char> band(size_t(mask.width()) * kTileSide);
    for (int y0 = 0; y0 < mask.height(); y0 += kTileSide) {
        // The last band may be shorter than a tile.
        const int rows = std::min(kTileSide, mask.height() - y0);
        for (int y = 0; y < rows; ++y)
            mask.readRow(0, y0 + y, mask.width(), band.data() + size_t(y) * size_t(mask.width()));
        if (f.write(reinterpret_cast<const char*>(band.data()), qint64(rows) * mask.width()) != qint64(rows) * mask.width())
            return false;
    }
    return f.commit();
}

// Returns null on any mismatch or short read, never a partly filled mask. Header comments starting
// with "#" are not understood, so such files are refused.
RVMaskBufferPtr RVMaskFile::read(const QString& path, const QSize& picture)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    // Header: "P5", width, height, maxval, each separated by whitespace, then one whitespace byte.
    const QByteArray head = f.peek(256);
    QList<QByteArray> fields;
    qint64 pos = 0;
    while (fields.size() < 4 && pos < head.size()) {
        while (pos < head.size() && std::isspace(static_cast<unsigned char>(head[pos])))
            ++pos;
        const qint64 start = pos;
        while (pos < head.size() && !std::isspace(static_cast<unsigned char>(head[pos])))
            ++pos;
        fields << head.mid(start, pos - start);
    }
    if (fields.size() < 4 || fields[0] != "P5" || fields[3] != "255" || pos >= head.size())
        return nullptr;
    bool okW = false, okH = false;
    // Parsed as 64-bit and checked against the picture before the narrowing to int below.
    const qint64 w64 = fields[1].toLongLong(&okW), h64 = fields[2].toLongLong(&okH);
    if (!okW || !okH || w64 <= 0 || h64 <= 0 || !RVPictureBound::fitsWithin(w64, h64, picture))
        return nullptr;
    const int w = int(w64), h = int(h64);
    ++pos;
    // The header "P5\n4 3\n255\n" takes 11 bytes, so a 4 x 3 mask must be 23 bytes long. peek()
    // did not move the file, hence the seek.
    if (f.size() - pos != qint64(w) * h || !f.seek(pos))
        return nullptr;
    // A band of rows at a time into tiles.
    auto mask = std::make_shared<vesk::MaskBuffer>(w, h);
    std::vector<unsigned char> band(size_t(w) * kTileSide);
    for (int row = 0; row < mask->rows(); ++row) {
        const int rows = std::min(kTileSide, h - row * kTileSide);
        if (f.read(reinterpret_cast<char*>(band.data()), qint64(rows) * w) != qint64(rows) * w)
            return nullptr;
        for (int column = 0; column < mask->columns(); ++column) {
            // Rows lie kTileSide bytes apart in the tile but w apart in the band, so each is
            // copied on its own, and only as wide as the tile's rectangle.
            const QRect r = mask->tileRect(column, row);
            auto tile = vesk::MaskTile::make();
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(tile->pixels + size_t(y) * kTileSide, band.data() + size_t(y) * w + size_t(r.x()), size_t(r.width()));
            mask->setTile(column, row, {std::move(tile), 0});
        }
    }
    return mask;
}
