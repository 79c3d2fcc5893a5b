#include "RVBoundedFile.h"

#include "RVPropertyList.h"

#include <QFile>

#include <algorithm>

namespace RVBoundedFile {

qint64 maxBytes(RVFileKind kind)
{
    switch (kind) {
    case RVFileKind::Settings:
        return RVPropertyList::maxBytes(RVPropertyListKind::Settings);
    case RVFileKind::DocumentInfo:
        return RVPropertyList::maxBytes(RVPropertyListKind::DocumentInfo);
    case RVFileKind::PluginPreset:
        return qint64(1) << 30;
    case RVFileKind::Photo:
        return qint64(512) << 20;
    }
    return 0;
}

bool read(const QString& path, RVFileKind kind, QByteArray* data, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const qint64 bound = maxBytes(kind);
    const auto tooLarge = [&](qint64 size) {
        return fail(QStringLiteral("too large (%1 bytes, at most %2)").arg(size).arg(bound));
    };
    if (file.size() > bound)
        return tooLarge(file.size());
    // In pieces up to one byte past the bound, which tells a file that grew after its size was
    // looked at (a read of the whole bound at once would allocate it).
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()));
    for (;;) {
        const QByteArray piece = file.read(std::min(kPiece, bound + 1 - qint64(bytes.size())));
        if (piece.isEmpty())
            break;
        bytes += piece;
        if (bytes.size() > bound)
            return tooLarge(bytes.size());
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (data)
        *data = std::move(bytes);
    return true;
}

} // namespace RVBoundedFile
