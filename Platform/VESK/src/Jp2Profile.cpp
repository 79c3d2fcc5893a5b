/*
 * Swaps the colour box inside a finished JPEG 2000 file. The whole file is read into memory, the
 * "jp2h" box is found at the top level and "colr" among its children, and a new file is put
 * together around the replacement. Because the new box differs in size, the length of the
 * enclosing box is rewritten too.
 */
#include "Jp2Profile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdint>

namespace vesk {

namespace {

uint32_t read32(const QByteArray& b, qsizetype at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

QByteArray be32(uint32_t v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (24 - 8 * i)) & 0xff);
    return b;
}

// A negative start means that no box was found.
struct Box {
    qsizetype at = -1;     // start of its header
    qsizetype size = 0;    // header and contents
};

// The box of type `type` among the boxes from `from` to `end`, each with a plain 32-bit length.
Box findBox(const QByteArray& b, qsizetype from, qsizetype end, const char* type)
{
    qsizetype at = from;
    while (at + 8 <= end) {
        const qsizetype size = read32(b, at);
        // Lengths 0 (to the end of the file) and 1 (a 64-bit length follows) fall under 8 too, so
        // the search ends there instead of looping or misreading.
        if (size < 8 || at + size > end)
            return {};
        if (b.mid(at + 4, 4) == type)
            return {at, size};
        at += size;
    }
    return {};
}

} // namespace

bool putJp2Profile(const QString& path, const QByteArray& icc, QString* error, int* systemError)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *systemError = errno;
        *error = QStringLiteral("Export failed: cannot read the written file back: %1").arg(in.errorString());
        return false;
    }
    const QByteArray file = in.readAll();
    in.close();
    const Box header = findBox(file, 0, file.size(), "jp2h");
    // The children start after the 8 bytes of length and type.
    const Box colour = header.at < 0 ? Box{} : findBox(file, header.at + 8, header.at + header.size, "colr");
    // No system call failed here, so systemError stays as the caller set it.
    if (colour.at < 0) {
        *error = QStringLiteral("Export failed: the JPEG 2000 file has no colour box for its profile.");
        return false;
    }
    // Method 2 (restricted ICC), no precedence, approximation unspecified.
    const QByteArray body = QByteArray("colr", 4) + QByteArray("\x02\x00\x00", 3) + icc;
    // The body already starts with the type, so only the 4 length bytes are added.
    const QByteArray box = be32(uint32_t(4 + body.size())) + body;
    // Replacing a 15-byte colour box with a 487-byte one makes the header 472 bytes longer.
    const qsizetype headerSize = header.size - colour.size + box.size();
    QByteArray out;
    out.reserve(file.size() - colour.size + box.size());
    out.append(file.constData(), header.at);
    out.append(be32(uint32_t(headerSize)));
    // Copies from the header's type field up to the old colour box, skipping the 4 length bytes
    // just replaced.
    out.append(file.constData() + header.at + 4, colour.at - header.at - 4);
    out.append(box);
    out.append(file.constData() + colour.at + colour.size, file.size() - colour.at - colour.size);
    QSaveFile save(path);
    if (!save.open(QIODevice::WriteOnly) || save.write(out) != out.size() || !save.commit()) {
        *systemError = errno;
        *error = QStringLiteral("Export failed: cannot write the file: %1").arg(save.errorString());
        return false;
    }
    return true;
}

} // namespace vesk
