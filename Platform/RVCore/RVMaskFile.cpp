#include "RVCore/RVMaskFile.h"

#include <QFile>
#include <QSaveFile>

#include <cctype>

namespace {
constexpr int kMaxSide = 1 << 16;
}

bool RVMaskFile::write(const vesk::MaskBuffer& mask, const QString& path)
{
    if (mask.width <= 0 || mask.height <= 0 || mask.pixels.size() != size_t(mask.width) * size_t(mask.height))
        return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral("P5\n%1 %2\n255\n").arg(mask.width).arg(mask.height).toLatin1());
    f.write(reinterpret_cast<const char*>(mask.pixels.data()), qint64(mask.pixels.size()));
    return f.commit();
}

RVMaskBufferPtr RVMaskFile::read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = f.readAll();
    // Header: "P5", width, height, maxval, each separated by whitespace, then one whitespace byte.
    QList<QByteArray> fields;
    int pos = 0;
    while (fields.size() < 4 && pos < data.size()) {
        while (pos < data.size() && std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        int start = pos;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos])))
            ++pos;
        fields << data.mid(start, pos - start);
    }
    if (fields.size() < 4 || fields[0] != "P5" || fields[3] != "255" || pos >= data.size())
        return nullptr;
    bool okW = false, okH = false;
    const int w = fields[1].toInt(&okW), h = fields[2].toInt(&okH);
    if (!okW || !okH || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return nullptr;
    ++pos;
    const qint64 count = qint64(w) * h;
    if (data.size() - pos != count)
        return nullptr;
    auto mask = std::make_shared<vesk::MaskBuffer>();
    mask->width = w;
    mask->height = h;
    mask->pixels.assign(data.begin() + pos, data.end());
    return mask;
}
